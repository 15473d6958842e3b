// The window of the upgrade of an older database, on the real start: it is on screen from the pass's first
// step to its end, with the step it is at and the documents the renewal brought up to date.

#include "data/schema_fixture.h"
#include "shell/test_mainform_support.h"

#include "app/Start.h"
#include "shell/OknoAktualizacji.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>

#include <map>

namespace {

// The upgrade's window as the screen has it; none when it is not shown.
TOknoAktualizacji* oknoAktualizacji()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<TOknoAktualizacji*>(w); o && o->isVisible())
            return o;
    return nullptr;
}

// Counts the upgrade windows shown while it lives.
struct PokazaniaOkna : QObject
{
    int ile = 0;
    PokazaniaOkna() { qApp->installEventFilter(this); }
    ~PokazaniaOkna() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<TOknoAktualizacji*>(o))
            ++ile;
        return false;
    }
};

class OknoAktualizacji : public k7test::ProgramFolderTest
{
protected:
    k7test::ScriptedMessages boxes;
};

TEST_F(OknoAktualizacji, ShowsEachStepOfAnUpgradeInOrderAndTheDocumentsRenewed)
{
    oknotest::kopiujBazy(folder);
    ASSERT_FALSE(HasFatalFailure());
    // A database of the release at version 40, with an invoice, its two corrections, an advance and its
    // final settlement.
    k7test::kopiujBazy(k7test::WzorceBaz::instance().wersja40(), folder.path());
    oknotest::ustawienia(folder).writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 40);

    struct Widok
    {
        QString krok, tekst, odnowione;
    };
    std::vector<Widok> widoki;            // what the screen showed as each step started
    std::map<QString, QString> policzone; // the count on screen as each step ended
    int bezOkna = 0;
    UstawPunktKrokow([&](const QString& krok, bool koniec) {
        TOknoAktualizacji* o = oknoAktualizacji();
        if (!o)
            ++bezOkna;
        else if (koniec)
            policzone[krok] = o->lblOdnowione->text();
        else
            widoki.push_back({krok, o->lblKrok->text(), o->lblOdnowione->text()});
    });
    {
        PokazaniaOkna pokazania;
        oknotest::Okno okno;
        okno.pokaz();
        EXPECT_EQ(okno->licznik_polaczen, 1);
        EXPECT_EQ(pokazania.ile, 1) << "one window for the whole pass";
        EXPECT_EQ(oknoAktualizacji(), nullptr) << "the window goes when the pass ends";
        EXPECT_EQ(
            oknotest::ustawienia(folder).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 0),
            AktualnaWersjaBazy);
    }
    EXPECT_EQ(bezOkna, 0) << "every step runs with the window on screen";
    ASSERT_FALSE(widoki.empty());
    // The steps in order: "Krok n z N: z wersji v do v+1", n never going back, from the first to the last.
    const int kroki = AktualnaWersjaBazy - 40;
    const QRegularExpression wzor(QStringLiteral("^Krok (\\d+) z %1: z wersji (\\d+) do (\\d+)$").arg(kroki));
    int poprzedni = 0;
    for (const Widok& w : widoki) {
        const QRegularExpressionMatch m = wzor.match(w.tekst);
        ASSERT_TRUE(m.hasMatch()) << w.krok.toStdString() << ": " << w.tekst.toStdString();
        EXPECT_GE(m.captured(1).toInt(), poprzedni) << w.krok.toStdString();
        EXPECT_EQ(m.captured(2).toInt(), 39 + m.captured(1).toInt()) << w.krok.toStdString();
        poprzedni = m.captured(1).toInt();
    }
    EXPECT_EQ(widoki.front().tekst, QStringLiteral("Krok 1 z %1: z wersji 40 do 41").arg(kroki));
    EXPECT_EQ(widoki.back().tekst, QStringLiteral("Krok %1 z %1: z wersji %2 do %3")
                                       .arg(kroki)
                                       .arg(AktualnaWersjaBazy - 1)
                                       .arg(AktualnaWersjaBazy));
    // Each step that renews documents counts them: the rate tables of the invoice, the advance and its final
    // settlement, then the chains, the corrections with them. A step starts with no count.
    EXPECT_EQ(policzone[QStringLiteral("UPDATEBAZ_42")], QStringLiteral("Odnowione dokumenty: 3"));
    EXPECT_EQ(policzone[QStringLiteral("UPDATEBAZ_43")], QStringLiteral("Odnowione dokumenty: 5"));
    EXPECT_EQ(policzone[QStringLiteral("UPDATEBAZ_44")], QString());
    for (const Widok& w : widoki)
        EXPECT_TRUE(w.odnowione.isEmpty()) << w.krok.toStdString();

    // A start with nothing to upgrade shows no such window, not even for a moment.
    UstawPunktKrokow({});
    PokazaniaOkna pokazania;
    {
        oknotest::Okno okno;
        okno.pokaz();
        EXPECT_EQ(okno->licznik_polaczen, 1);
    }
    EXPECT_EQ(pokazania.ile, 0);
}

// The start announces a pass only when this workstation's copy of the version is older and it connects at
// once (local mode, or a server with AutoConnect); the window it gets is its own to hand on or drop.
TEST_F(OknoAktualizacji, TheStartAnnouncesAPassOnlyWhenItConnectsAtOnceToAnOlderDatabase)
{
    const struct
    {
        int wersja;
        bool serwer, autoConnect, okno;
    } przypadki[] = {
        {AktualnaWersjaBazy, false, true, false},
        {40, false, false, true},
        {40, true, true, true},
        {40, true, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.wersja << " server " << p.serwer << " auto " << p.autoConnect);
        auto ini = oknotest::ustawienia(folder);
        ini.writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), p.wersja);
        ini.writeBool(QStringLiteral("Connection"), QStringLiteral("AutoConnect"), p.autoConnect);
        std::unique_ptr<TOknoAktualizacji> okno = ZapowiedzAktualizacji(p.serwer);
        EXPECT_EQ(okno != nullptr, p.okno);
        EXPECT_EQ(oknoAktualizacji() != nullptr, p.okno) << "shown at once";
        okno.reset();
        EXPECT_EQ(oknoAktualizacji(), nullptr) << "dropped, it goes";
    }
}

// The program's own start on a database of version 40: the upgrade's window is on screen before the start
// makes its main window (the checks of the database and the forms take a while before the pass can report),
// and it is the pass's window too: one window from the start to the pass's end.
TEST_F(OknoAktualizacji, TheStartShowsTheWindowBeforeItsMainWindowAndTheOneWindowStaysForThePass)
{
    oknotest::kopiujBazy(folder);
    ASSERT_FALSE(HasFatalFailure());
    k7test::kopiujBazy(k7test::WzorceBaz::instance().wersja40(), folder.path());
    oknotest::ustawienia(folder).writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 40);

    // At the window's first show: no main window yet.
    struct PierwszePokazanie : QObject
    {
        int ile = 0;
        bool oknoGlowne = false;
        PierwszePokazanie() { qApp->installEventFilter(this); }
        ~PierwszePokazanie() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() != QEvent::Show || !qobject_cast<TOknoAktualizacji*>(o) || ++ile > 1)
                return false;
            for (QWidget* w : QApplication::topLevelWidgets())
                oknoGlowne = oknoGlowne || qobject_cast<TForm_MainFaktury*>(w);
            return false;
        }
    } pokazania;
    bool oknoWKrokach = true;
    UstawPunktKrokow([&](const QString&, bool) { oknoWKrokach = oknoWKrokach && oknoAktualizacji(); });
    const auto bezPunktu = qScopeGuard([] { UstawPunktKrokow({}); });
    {
        TUruchomienie program;
        ASSERT_EQ(program.StartProgramu(folder.path()), -1) << boxes->texts().join('\n').toStdString();
        EXPECT_NE(oknoAktualizacji(), nullptr) << "the window stays until the pass";
        program.OknoGlowne()->show();
        EXPECT_EQ(program.OknoGlowne()->licznik_polaczen, 1);
        EXPECT_EQ(oknoAktualizacji(), nullptr) << "the window goes when the pass ends";
        program.OknoGlowne()->close();
        program.KoniecProgramu();
    }
    EXPECT_EQ(pokazania.ile, 1) << "one window from the start to the pass's end";
    EXPECT_FALSE(pokazania.oknoGlowne);
    EXPECT_TRUE(oknoWKrokach);
    EXPECT_EQ(oknotest::ustawienia(folder).readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 0),
              AktualnaWersjaBazy);
}

} // namespace
