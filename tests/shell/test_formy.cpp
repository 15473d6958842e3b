// Every tab of the main window and the dialogs a working day opens, at their opening size and, where they
// can be resized, at a small and a large window: no control lies over another one, none is cut off at the
// edge of what holds it, none is squashed below the height it needs or narrowed past reading. With K7_FORMY
// set, a picture of each goes into that folder (docs/formy/ and the manual are made from them).

#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "documents/archnksg.h"
#include "documents/dokumenty_fixture.h"
#include "documents/nksg.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/TabWystaw.h"
#include "register/TabFaktury.h"
#include "support/Zakladki.h"

#include "editor/WbrFktZaliczkowa.h"
#include "platform/report/PreviewWindow.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumns.h"
#include "reference/Dlg_Find.h"
#include "reference/Dlg_Przywroc.h"
#include "reference/Grupy.h"
#include "reference/TabKartoteki.h"
#include "reference/Waluty.h"
#include "reference/modalne.h"
#include "register/Dlg_Find_Faktury.h"
#include "reports/TabRejestry.h"
#include "support/Zakladki.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// Widgets whose children are parts of one control, not controls laid out beside each other.
bool zlozona(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QStatusBar*>(w) || qobject_cast<const QSplitterHandle*>(w);
}

// The controls laid side by side in a container: its visible children, less the pages a tab widget or
// stack keeps behind the current one and the parts of composite controls.
QList<QWidget*> dzieci(QWidget* w)
{
    QList<QWidget*> l;
    for (QWidget* d : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (d->isVisible() && !d->isWindow())
            l << d;
    return l;
}

// Overlaps of sibling controls, controls cut off by what holds them, and controls squashed below their
// minimum height, as readable lines.
void sprawdzUklad(QWidget* w, const QString& sciezka, QStringList& bledy)
{
    if (zlozona(w))
        return;
    const QList<QWidget*> l = dzieci(w);
    const QRect wnetrze = w->rect();
    const bool stos =
        qobject_cast<QStackedWidget*>(w) || qobject_cast<QTabWidget*>(w) || qobject_cast<QSplitter*>(w);
    const auto nazwa = [](const QWidget* d) {
        QString n =
            d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName();
        if (auto* lab = qobject_cast<const QLabel*>(d))
            n += QStringLiteral(" \"%1\"").arg(lab->text());
        else if (auto* b = qobject_cast<const QAbstractButton*>(d))
            n += QStringLiteral(" \"%1\"").arg(b->text());
        else if (auto* g = qobject_cast<const QGroupBox*>(d))
            n += QStringLiteral(" \"%1\"").arg(g->title());
        return n;
    };
    for (int i = 0; i < l.size(); ++i) {
        QWidget* a = l[i];
        if (!wnetrze.contains(a->geometry().adjusted(1, 1, -1, -1)))
            bledy << QStringLiteral("%1: %2 cut off (%3,%4 %5x%6 in %7x%8)")
                         .arg(sciezka, nazwa(a))
                         .arg(a->x())
                         .arg(a->y())
                         .arg(a->width())
                         .arg(a->height())
                         .arg(w->width())
                         .arg(w->height());
        const bool wiersz = qobject_cast<QAbstractButton*>(a) || qobject_cast<QLineEdit*>(a) ||
                            qobject_cast<QComboBox*>(a) || qobject_cast<QAbstractSpinBox*>(a);
        if (wiersz && a->height() + 2 < a->minimumSizeHint().height())
            bledy << QStringLiteral("%1: %2 squashed to %3 px").arg(sciezka, nazwa(a)).arg(a->height());
        // A text box narrowed below a few characters shows nothing readable.
        auto* pole = qobject_cast<QLineEdit*>(a);
        if (pole && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractSpinBox*>(w) &&
            pole->width() < 5 * pole->fontMetrics().averageCharWidth())
            bledy << QStringLiteral("%1: %2 narrowed to %3 px").arg(sciezka, nazwa(a)).arg(a->width());
        if (!stos)
            for (int j = i + 1; j < l.size(); ++j)
                if (a->geometry().adjusted(1, 1, -1, -1).intersects(l[j]->geometry().adjusted(1, 1, -1, -1)))
                    bledy << QStringLiteral("%1: %2 overlaps %3").arg(sciezka, nazwa(a), nazwa(l[j]));
        sprawdzUklad(a, sciezka + QLatin1Char('/') + nazwa(a), bledy);
    }
}

QStringList uklad(QWidget* w)
{
    QApplication::processEvents();
    QStringList bledy;
    sprawdzUklad(w, w->windowTitle(), bledy);
    return bledy;
}

void obraz(QWidget* w, const QString& nazwa)
{
    if (!qEnvironmentVariableIsSet("K7_FORMY"))
        return;
    QApplication::processEvents();
    w->grab().save(qEnvironmentVariable("K7_FORMY") + QLatin1Char('/') + nazwa + QStringLiteral(".png"));
}

class Formy : public dokumenty::Dokumenty
{
protected:
    // The window at its opening size and, when it can be resized, at a small and a large one.
    void sprawdz(QWidget* w, const QString& nazwa)
    {
        const QStringList bledy = uklad(w);
        EXPECT_TRUE(bledy.isEmpty()) << nazwa.toStdString() << "\n"
                                     << bledy.join(QLatin1Char('\n')).toStdString();
        obraz(w, nazwa);
        if (w->minimumSize() == w->maximumSize())
            return;
        const QSize start = w->size();
        const QSize maly = w->minimumSize().expandedTo(QSize(640, 480)).boundedTo(w->maximumSize());
        for (const auto& [rozmiar, dopisek] :
             {std::pair{maly, "-maly"}, std::pair{QSize(1400, 950), "-duzy"}}) {
            w->resize(rozmiar.expandedTo(w->minimumSize()));
            const QStringList zle = uklad(w);
            EXPECT_TRUE(zle.isEmpty()) << (nazwa + QLatin1String(dopisek)).toStdString() << "\n"
                                       << zle.join(QLatin1Char('\n')).toStdString();
            obraz(w, nazwa + QLatin1String(dopisek));
        }
        w->resize(start);
    }
    // Presses what opens a modal dialog; the dialog is looked at as it opens, then closed.
    void dialog(QAbstractButton* b, const QString& nazwa, const std::function<void(QDialog*)>& przygotuj = {})
    {
        bool byl = false;
        k7test::wDialogu<QDialog>([&](QDialog* d) {
            byl = true;
            if (przygotuj)
                przygotuj(d);
            sprawdz(d, nazwa);
            d->reject();
        });
        b->click();
        EXPECT_TRUE(byl) << nazwa.toStdString();
    }
};

TEST_F(Formy, TabsOfTheMainWindow)
{
    const char* nazwy[] = {"wystaw", "faktury", "sprzedawcy",   "kontrahenci",
                           "towary", "pkpir",   "administracja"};
    for (int i = 0; i < okno->PageControl1->count(); ++i) {
        okno->PageControl1->setCurrentIndex(i);
        sprawdz(okno, QStringLiteral("okno-") + QLatin1String(nazwy[i]));
    }
}

// Alt and a letter press a button of the reference and book tabs: every captioned button carries one, and no
// two buttons of a tab share it (Qt would only move the focus between them).
TEST_F(Formy, ButtonsOfTheReferenceAndBookTabsCarryTheirOwnAltLetters)
{
    for (int i = 2; i <= 5; ++i) {
        okno->PageControl1->setCurrentIndex(i);
        QWidget* strona = okno->PageControl1->currentWidget();
        QMap<QChar, QString> litery;
        for (QAbstractButton* b : strona->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(strona) || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                continue;
            const QString t = b->text();
            if (!std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); }))
                continue; // the arrows of the navigation rows
            const qsizetype amp = t.indexOf(QLatin1Char('&'));
            ASSERT_GE(amp, 0) << "tab " << i << ": " << t.toStdString();
            const QChar litera = t.at(amp + 1).toLower();
            EXPECT_FALSE(litery.contains(litera))
                << "tab " << i << ": " << t.toStdString() << " and " << litery.value(litera).toStdString();
            litery.insert(litera, t);
        }
        EXPECT_GE(litery.size(), 5) << "tab " << i;
    }
}

TEST_F(Formy, BookPreviewIsTitledWithItsPolishName)
{
    okno->PageControl1->setCurrentIndex(5);
    Zakladka<TTabRejestry>(*okno).cbbPKPiRSprzedawca->setEditText(QStringLiteral("FIRMA"));
    QString tytul;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        tytul = w.windowTitle();
        obraz(&w, QStringLiteral("podglad-pkpir"));
    });
    Zakladka<TTabRejestry>(*okno).btnPKPiR->click();
    // The book's name, then its period.
    EXPECT_TRUE(tytul.contains(QStringLiteral("– Podatkowa księga przychodów i rozchodów 2000-01-01 – ")))
        << tytul.toStdString();
}

TEST_F(Formy, DialogsOfTheInvoiceList)
{
    dialog(Zakladka<TTabFaktury>(*okno).btnKasa, QStringLiteral("kasa"));
    dialog(Zakladka<TTabFaktury>(*okno).btnWezwanie, QStringLiteral("wezwanie"));
    dialog(Zakladka<TTabFaktury>(*okno).btnRejestr, QStringLiteral("rejestr-vat"));
    dialog(Zakladka<TTabFaktury>(*okno).btnZnajdzF, QStringLiteral("wyszukiwanie-faktur"), [](QDialog* d) {
        auto* s = dynamic_cast<TDlg_Find_Faktury*>(d);
        ASSERT_NE(s, nullptr);
        QTest::keyClicks(s->edSzukanyCiagZnakow, QStringLiteral("06"));
        // The hits under the list's own titles, not the columns' raw names.
        QStringList tytuly;
        for (const k7::GridColumn& k : s->DBGrid_Find->columns())
            tytuly << k.title;
        EXPECT_EQ(tytuly.value(0), QStringLiteral("Nr faktury"));
        EXPECT_FALSE(tytuly.contains(QStringLiteral("NR_FAKTURY")) ||
                     tytuly.contains(QStringLiteral("RODZAJ")))
            << tytuly.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(s->btnWczytaj->isVisible());
    });
}

TEST_F(Formy, DocumentsMadeFromAnInvoice)
{
    wybierz("1/06/2024");
    dialog(Zakladka<TTabFaktury>(*okno).btnWydanie, QStringLiteral("wydanie"), [](QDialog* d) {
        auto* linie = d->findChild<QTableWidget*>();
        ASSERT_NE(linie, nullptr);
        EXPECT_TRUE(linie->isVisible());
        EXPECT_EQ(linie->rowCount(), 3);
    });
    dialog(okno->SpeedButton6, QStringLiteral("koperty"));
}

TEST_F(Formy, DialogsOfTheEditor)
{
    okno->PageControl1->setCurrentIndex(0);
    TfrDlgWbrFktZaliczkowa zal(&Zakladka<TTabWystaw>(*okno));
    zal.show();
    sprawdz(&zal, QStringLiteral("zaliczkowa"));
    zal.rgRodzajFakturyZal->setItemIndex(2);
    sprawdz(&zal, QStringLiteral("zaliczkowa-koncowa"));
    zal.hide();
    // A document that continues an advance chain shows what the chain paid beside its own payment.
    Zakladka<TTabWystaw>(*okno).ED_Wplacono2->setVisible(true);
    sprawdz(okno, QStringLiteral("okno-wystaw-rozliczenie"));
    Zakladka<TTabWystaw>(*okno).ED_Wplacono2->setVisible(false);

    dialog(Zakladka<TTabWystaw>(*okno).btnKursy, QStringLiteral("kursy-walut"), [](QDialog* d) {
        // As while a download runs.
        auto* k = dynamic_cast<TDlg_Waluty*>(d);
        ASSERT_NE(k, nullptr);
        k->Label1->show();
    });
}

TEST_F(Formy, EditorsOfTheReferenceTabs)
{
    okno->PageControl1->setCurrentIndex(2);
    dialog(Zakladka<TTabKartoteki>(*okno).pnDodajSprzedawce, QStringLiteral("sprzedawca"));
    okno->PageControl1->setCurrentIndex(3);
    dialog(Zakladka<TTabKartoteki>(*okno).pnDodajKontrahenta, QStringLiteral("kontrahent"));
    okno->PageControl1->setCurrentIndex(4);
    dialog(Zakladka<TTabKartoteki>(*okno).pnDodajTowar, QStringLiteral("towar"));
}

TEST_F(Formy, ToolbarDialogs)
{
    dialog(okno->SpeedButton11, QStringLiteral("info"));
    dialog(okno->SpeedButton12, QStringLiteral("terminarz"));
    dialog(okno->SpeedButton13, QStringLiteral("kalkulacje"));
    dialog(okno->SpeedButton5, QStringLiteral("polaczenie"));
}

// The editors and dialogs that open without a modal loop (the corrective and export editors, the notes)
// or from a menu: each is shown without a modal loop, as the program shows the editors.
TEST_F(Formy, FormsShownWithoutAModalLoop)
{
    TForm_MainFaktury* o = okno;
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> formy[] = {
        {"korekta", [o] { return std::make_unique<TForm_Faktury_Koryg>(nullptr, o->Engine); }},
        {"nota-korygujaca", [o] { return std::make_unique<TForm_Nota>(*o); }},
        {"faktura-eksportowa", [o] { return std::make_unique<TForm_Faktury_Expo>(*o); }},
        {"nota-ksiegowa", [o] { return std::make_unique<Tnotaksg>(o); }},
        {"noty-ksiegowe", [o] { return std::make_unique<Tarch_nksg>(o); }},
        {"grupy", [o] { return std::make_unique<TForm_Grupy_Arch>(o, Rodzina::Kontrahenci); }},
        {"grupa", [o] { return std::make_unique<TDlg_Grupa>(o, Rodzina::Kontrahenci); }},
        {"grupy-przydziel", [o] { return std::make_unique<TForm_Grupy_Przydziel>(o, Rodzina::Kontrahenci); }},
        {"szukaj-towaru",
         [o] { return std::make_unique<TDlg_Find>(Zakladka<TTabKartoteki>(*o), TDlg_Find::Rodzaj::Towary); }},
        {"szukaj-kontrahenta",
         [o] {
             return std::make_unique<TDlg_Find>(Zakladka<TTabKartoteki>(*o), TDlg_Find::Rodzaj::Kontrahenci);
         }},
        {"przywroc-kontrahentow", [o] { return std::make_unique<TDlg_Przywroc>(o); }},
    };
    for (const auto& [nazwa, utworz] : formy) {
        std::unique_ptr<QWidget> w = utworz();
        w->show();
        sprawdz(w.get(), QLatin1String(nazwa));
        w->hide();
    }
}

} // namespace
