// A new user's first invoices on the "Wystaw" tab of a new installation, driven by keys and clicks: a
// euro invoice without any downloaded rate table, the keys that save, start and print, Enter in the goods
// box, what the status bar says after a save, and the delete question that a stray Enter answers "Nie".

#include "editor/TabWystaw.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "reference/Waluty.h"
#include "reference/modalne.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using k7::MessageButton;

class PierwszyDzien : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        oknotest::kopiujBazy(folder);
        if (HasFatalFailure())
            return;
        // Nothing downloaded yet: no rate table beside the program.
        QFile::remove(folder.filePath(QStringLiteral("waluty.ini")));
        okno = std::make_unique<oknotest::Okno>();
        o = okno->okno;
        o->show();
        ASSERT_NE(o->Engine, nullptr);
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, ID_NUMERACJI) VALUES ('FIRMA', 'Firma', "
             "'Kraków', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY) VALUES ('KLIENT', 'Klient', 0)");
        exec("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, MAGAZYN, MINIMUM) VALUES ('USL', "
             "'Usługa', 100, '23', 123, 'szt.', 0, 0)");
        for (k7::db::Table* t : {o->Engine->Sprzedawcy, o->Engine->Kontrahenci, o->Engine->Towary})
            t->refresh();
        Zakladka<TTabWystaw>(*o).WczytajTowary(Zakladka<TTabWystaw>(*o).CB_Towary);
        o->PageControl1->setCurrentIndex(0);
        Zakladka<TTabWystaw>(*o).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
        Zakladka<TTabWystaw>(*o).checkCzysc->setChecked(false);
        o->activateWindow();
        QApplication::setActiveWindow(o);
        ASSERT_TRUE(QTest::qWaitForWindowActive(o));
    }

    void exec(const char* sql) { o->Engine->DB->execSql(QString::fromUtf8(sql)); }
    QVariant val(const char* sql) { return o->Engine->DB->selectValue(QString::fromUtf8(sql)); }
    int linie() { return o->Engine->pozycje->recordCount(); }
    // Types the goods ident into the goods box and presses Enter there.
    void towarEnterem()
    {
        Zakladka<TTabWystaw>(*o).CB_Towary->setFocus();
        Zakladka<TTabWystaw>(*o).CB_Towary->setEditText(QString());
        QTest::keyClicks(Zakladka<TTabWystaw>(*o).CB_Towary, QStringLiteral("USL"));
        QTest::keyClick(Zakladka<TTabWystaw>(*o).CB_Towary, Qt::Key_Return);
    }
    static void ctrl(QWidget* w, Qt::Key k) { QTest::keyClick(w, k, Qt::ControlModifier); }

    k7test::ScriptedMessages boxes; // before the window: its start-up box is recorded
    std::unique_ptr<oknotest::Okno> okno;
    TForm_MainFaktury* o = nullptr;
};

TEST_F(PierwszyDzien, EuroInvoiceOfflineWithATypedRate)
{
    // The start says once that there is no rate table; the usual currencies are offered all the same.
    EXPECT_EQ(boxes->texts(),
              QStringList{"Brak danych o kursach walut, proszę wpisac kurs ręcznie lub pobrać z internetu"});
    QStringList waluty;
    for (int i = 0; i < Zakladka<TTabWystaw>(*o).CB_Waluta->count(); ++i)
        waluty << Zakladka<TTabWystaw>(*o).CB_Waluta->itemText(i);
    EXPECT_EQ(waluty, (QStringList{"PLN", "EUR", "USD", "GBP", "CHF"}));
    boxes->clear();

    towarEnterem();
    ASSERT_EQ(linie(), 1) << boxes->texts().join(" | ").toStdString();
    Zakladka<TTabWystaw>(*o).CB_Waluta->setCurrentIndex(
        Zakladka<TTabWystaw>(*o).CB_Waluta->findText(QStringLiteral("EUR")));
    emit Zakladka<TTabWystaw>(*o).CB_Waluta->activated(Zakladka<TTabWystaw>(*o).CB_Waluta->currentIndex());
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_Kurs->text(), QString()) << "no made-up rate";
    Zakladka<TTabWystaw>(*o).ED_Kurs->setFocus();
    QTest::keyClicks(Zakladka<TTabWystaw>(*o).ED_Kurs, QStringLiteral("4,3"));
    QTest::keyClick(Zakladka<TTabWystaw>(*o).ED_Kurs, Qt::Key_Return);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("waluty.ini"))))
        << "the typed rate is the document's, not a rate table";
    auto& s = *o->Engine->stawkiVAT;
    s.first();
    EXPECT_NEAR(s.fieldByName("BRUTTOPL")->asFloat(), 123 * 4.3, 1e-6) << "the home-currency amounts follow";

    const QString numer = Zakladka<TTabWystaw>(*o).ED_NrFaktury->text();
    ctrl(Zakladka<TTabWystaw>(*o).ED_Kurs, Qt::Key_S);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(val("SELECT WALUTA FROM FAKTURY").toString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(val("SELECT KURS FROM FAKTURY").toDouble(), 4.3);
    EXPECT_EQ(o->StatusPanel(2), QStringLiteral("Zapisano: faktura VAT nr %1").arg(numer));

    // The rate dialog closed with its own button reloads the list without the start's box again.
    k7test::wDialogu<TDlg_Waluty>([](TDlg_Waluty* d) { d->btnZamknij->click(); });
    Zakladka<TTabWystaw>(*o).btnKursy->click();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_GE(Zakladka<TTabWystaw>(*o).CB_Waluta->findText(QStringLiteral("CHF")), 0);
}

TEST_F(PierwszyDzien, KeysSaveStartAndPrintAndAStrayEnterDeletesNothing)
{
    boxes->clear();
    towarEnterem();
    ASSERT_EQ(linie(), 1);

    // Delete asks with "Nie" as the default: Enter on the question keeps the line.
    Zakladka<TTabWystaw>(*o).btnUsunPoz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Czy na pewno usunąć wybraną pozycję?"));
    EXPECT_EQ(boxes->messages()[0].defaultButton, MessageButton::No);
    EXPECT_EQ(linie(), 1);
    boxes->clear();

    // Ctrl+P prints: without a chosen printer the print handler says so.
    ctrl(Zakladka<TTabWystaw>(*o).ED_Uwagi, Qt::Key_P);
    EXPECT_EQ(boxes->texts(), QStringList{"Proszę wybrać domyślną drukarkę w panelu Administracja"});
    boxes->clear();

    const QString numer = Zakladka<TTabWystaw>(*o).ED_NrFaktury->text();
    ctrl(Zakladka<TTabWystaw>(*o).ED_Uwagi, Qt::Key_S);
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), 1);
    EXPECT_EQ(o->StatusPanel(2), QStringLiteral("Zapisano: faktura VAT nr %1").arg(numer));

    // Ctrl+N: a new, empty document with the next number.
    ctrl(Zakladka<TTabWystaw>(*o).ED_Uwagi, Qt::Key_N);
    EXPECT_EQ(linie(), 0);
    EXPECT_NE(Zakladka<TTabWystaw>(*o).ED_NrFaktury->text(), numer);
}

} // namespace
