// Editing in the grids of the main window with the keyboard, as a person does it: the lines of the
// "Wystaw" tab and the numbering schemes of the Administracja tab, on real databases.

#include "data/test_engine_fixture.h"
#include "editor/TabWystaw.h"
#include "support/Zakladki.h"

#include "app/OknoGlowne.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/DataGridModel.h"
#include "shell/MainFaktury.h"
#include "shell/TabAdministracja.h"
#include "support/ScriptedMessages.h"
#include "support/Zakladki.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

// Drives one real main window with simulated keys and clicks, then checks the grids, the tables
// behind them and the database. The window, scratch databases and scripted message boxes are built
// once and shared by the suite, so the per-test setup returns the tabs, two check boxes and the
// document to a known start. Typing goes to whichever widget has the focus at that moment, which
// is how letters sent to a grid pass into the cell editor they open. After a test, Qt must have
// logged no warning about failed editing. PrintTo lets failed comparisons show a QString as
// readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Collects Qt's warnings about cell editors for the life of the guard.
class OstrzezeniaQt
{
public:
    // Qt's handler is a plain function pointer with no user data, so the previous handler and the
    // list have to be static. That allows one guard at a time: a second one would save zapisz
    // itself as the previous handler, and a warning would then call it without end.
    OstrzezeniaQt() { s_poprzedni = qInstallMessageHandler(&OstrzezeniaQt::zapisz); }
    ~OstrzezeniaQt() { qInstallMessageHandler(s_poprzedni); }
    static QStringList& lista()
    {
        // A function-local static outlives the guard, so texts stay until someone clears them;
        // SetUp does that before a test starts.
        static QStringList l;
        return l;
    }

private:
    static void zapisz(QtMsgType typ, const QMessageLogContext& kontekst, const QString& tekst)
    {
        if (typ == QtWarningMsg || typ == QtCriticalMsg)
            lista() << tekst;
        // Passes the message on, so warnings still reach the normal log while they are being
        // collected.
        if (s_poprzedni)
            s_poprzedni(typ, kontekst, tekst);
    }
    static inline QtMessageHandler s_poprzedni = nullptr;
};

// Fixture whose static members carry the window and its data from test to test. A test that
// changes something SetUp does not reset has to put it back itself.
class SiatkiEdycja : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The order matters here: the seller row and the ini entry naming it are written before
        // the main window is created, so they are already in place when it starts.
        s_folder = new k7test::FolderZBazami();
        s_folder->naBazieGlownej([](k7::db::Connection& db) {
            db.execSql(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, ID_NUMERACJI) "
                                      "VALUES ('Firma', 'Firma Sp. z o.o.', 'Łódź', 1)"));
        });
        k7::IniFile(s_folder->sciezka(QStringLiteral("Kalvento7.ini")))
            .writeString("MainForm", "Id_sprzed", "Firma");
        s_boxes = new k7test::ScriptedMessages();
        s_okno = UtworzOknoGlowne();
        s_okno->show();
        // Keys go to the focused control of the active window.
        s_okno->activateWindow();
        // Focus is tracked only in an active window; without this wait Fokus() could still be null
        // when the first test types.
        EXPECT_TRUE(QTest::qWaitForWindowActive(s_okno));
    }
    static void TearDownTestSuite()
    {
        // Torn down in reverse order of creation: the window goes while its message boxes and
        // database folder still exist.
        delete s_okno;
        delete s_boxes;
        delete s_folder;
    }
    void SetUp() override
    {
        OstrzezeniaQt::lista().clear();
        W().PageControl1->setCurrentIndex(0);
        // click() toggles the box, so it is sent only when the state is wrong. Here the default
        // rate is switched off; the next lines switch net-based calculation on in the same way.
        if (Zakladka<TTabAdministracja>(W()).chbVat->isChecked())
            Zakladka<TTabAdministracja>(W()).chbVat->click();
        if (!Zakladka<TTabWystaw>(W()).checkLiczOdNetto->isChecked())
            Zakladka<TTabWystaw>(W()).checkLiczOdNetto->click();
        // A fresh document, whatever the test before left unsaved.
        Zakladka<TTabWystaw>(W()).btnNowaClick(Zakladka<TTabWystaw>(W()).btnNowa);
        (*s_boxes)->clear();
    }
    void TearDown() override
    {
        // Only two kinds of text fail the test: an editor committing to a view it does not belong
        // to, and a cell that could not be opened for editing. Other collected warnings are merely
        // printed along with the failure.
        EXPECT_TRUE(OstrzezeniaQt::lista()
                        .filter(QRegularExpression(QStringLiteral("commitData|editing failed")))
                        .isEmpty())
            << OstrzezeniaQt::lista().join(QLatin1Char('\n')).toStdString();
    }

    static TForm_MainFaktury& W() { return *s_okno; }
    static k7::DataGrid* Linie() { return Zakladka<TTabWystaw>(W()).DBGrid_Pozycje; }
    // The table of the document's lines that the grid shows. Pole() reads its current record, so
    // the result depends on which line the cursor stands on.
    static k7::db::Table& Pozycje() { return *W().Engine->pozycje; }
    static QWidget* Fokus() { return QApplication::focusWidget(); }
    // The text of the open cell editor; empty when none is open.
    static QString TekstEdytora()
    {
        // Cells are edited either in a line edit or in a combo box, and the focused widget tells
        // which. A focused grid matches neither and gives the empty text.
        if (auto* e = qobject_cast<QLineEdit*>(Fokus()))
            return e->text();
        if (auto* c = qobject_cast<QComboBox*>(Fokus()))
            return c->currentText();
        return QString();
    }
    static QString Pole(const char* nazwa) { return Pozycje().fieldByName(QLatin1String(nazwa))->asString(); }
    static QString PoleKolumny(k7::DataGrid* g)
    {
        // Naming the current column by its field lets the navigation tests state the expected path
        // in field names instead of positions.
        return g->gridModel()->columns().value(g->currentIndex().column()).fieldName;
    }
    // Types into the focused control letter by letter, Polish letters included (QTest's own typing
    // knows none).
    static void Pisz(const QString& tekst)
    {
        // Fokus() is asked again for every letter. With "Druga" sent to a grid, "D" opens the
        // editor and takes the focus there, and "ruga" lands in that editor.
        for (const QChar c : tekst)
            QTest::sendKeyEvent(QTest::Click, Fokus(), Qt::Key_unknown, QString(c), {});
    }
    // Types into the open cell editor, replacing its text.
    static void Wpisz(const QString& tekst)
    {
        // Ctrl+A selects the old text, so the first letter typed replaces it; without it "3" could
        // be added to the figure already there.
        QTest::keyClick(Fokus(), Qt::Key_A, Qt::ControlModifier);
        Pisz(tekst);
    }

    static inline k7test::FolderZBazami* s_folder = nullptr;
    static inline k7test::ScriptedMessages* s_boxes = nullptr;
    static inline TForm_MainFaktury* s_okno = nullptr;
    // Being a member, the guard is installed before SetUp runs and removed after TearDown, so it
    // covers the whole test body.
    OstrzezeniaQt m_ostrzezenia;
};

TEST_F(SiatkiEdycja, TheAddLineButtonLeavesTheNewLinesNameReadyForTyping)
{
    // The goods box gets the focus first on purpose: if the button left it there, the letters
    // typed below would change its text, which is compared at the end.
    Zakladka<TTabWystaw>(W()).CB_Towary->setFocus();
    const QString towar = Zakladka<TTabWystaw>(W()).CB_Towary->currentText();
    QTest::mouseClick(Zakladka<TTabWystaw>(W()).btnDodajPoz, Qt::LeftButton);
    k7::DataGrid* g = Linie();
    ASSERT_EQ(Pozycje().state(), k7::db::DataSetState::Insert);
    EXPECT_EQ(Fokus(), g);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("NAZWA"));
    // The first letter goes to the grid by QTest's own typing; the rest holds "ż" and needs Pisz,
    // which by then finds the opened editor focused.
    QTest::keyClicks(g, QStringLiteral("M"));
    Pisz(QStringLiteral("ontaż"));
    QTest::keyClick(Fokus(), Qt::Key_Return);
    // Lets events queued by closing the editor run before the stored name is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Pole("NAZWA"), QStringLiteral("Montaż"));
    EXPECT_EQ(Zakladka<TTabWystaw>(W()).CB_Towary->currentText(), towar)
        << "nothing typed into the goods box";
}

// Follows one line through its columns by Tab and Shift+Tab, then crosses to a second line and
// back. It pins three things together: where the focus goes, whether an editor opens there, and
// when typed values reach the table.
TEST_F(SiatkiEdycja, TabWalksTheCellsOfALineKeepingWhatWasTyped)
{
    k7::DataGrid* g = Linie();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Insert);
    ASSERT_EQ(Pozycje().state(), k7::db::DataSetState::Insert);
    // Home brings the current cell to the first column, so the following Tabs start from a known
    // place.
    QTest::keyClick(g, Qt::Key_Home);
    ASSERT_EQ(PoleKolumny(g), QStringLiteral("LP"));
    // No editor is open yet, so this Tab only moves the current cell; from an open editor, as
    // further down, it also opens the next one.
    QTest::keyClick(g, Qt::Key_Tab);
    ASSERT_EQ(PoleKolumny(g), QStringLiteral("NAZWA"));
    // Typing opens the cell editor with the first letter.
    QTest::keyClicks(g, QStringLiteral("U"));
    ASSERT_TRUE(g->editorOpen());
    Pisz(QStringLiteral("sługa"));
    QTest::keyClick(Fokus(), Qt::Key_Tab);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("PKWIU"));
    EXPECT_TRUE(g->editorOpen()) << "Tab from an editor opens the next cell's editor";
    QTest::keyClick(Fokus(), Qt::Key_Tab);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("ILOSC"));
    Wpisz(QStringLiteral("3"));
    QTest::keyClick(Fokus(), Qt::Key_Tab);
    // This is the unit column, JM, lying between the quantity and the net unit price; its value is
    // checked after the line is confirmed.
    Wpisz(QStringLiteral("szt."));
    QTest::keyClick(Fokus(), Qt::Key_Tab);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("NETTO_JEDN"));
    Wpisz(QStringLiteral("10"));
    QTest::keyClick(Fokus(), Qt::Key_Tab);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("NETTO"));
    // The line was confirmed on leaving the column: its amounts are computed.
    EXPECT_EQ(TekstEdytora(), QStringLiteral("30"));
    QTest::keyClick(Fokus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("NETTO_JEDN"));
    EXPECT_EQ(TekstEdytora(), QStringLiteral("10"));
    // Return closes the editor without moving on to another cell, unlike Tab. The record count
    // then shows that walking the cells stored a single line.
    QTest::keyClick(Fokus(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(g->editorOpen());
    EXPECT_EQ(Pozycje().recordCount(), 1);
    EXPECT_EQ(Pole("NAZWA"), QStringLiteral("Usługa"));
    EXPECT_EQ(Pole("JM"), QStringLiteral("szt."));
    EXPECT_DOUBLE_EQ(Pozycje().fieldByName("ILOSC")->asFloat(), 3);
    EXPECT_DOUBLE_EQ(Pozycje().fieldByName("NETTO")->asFloat(), 30);

    // A second line; then from the first line's net amount through the rate and discount lists
    // (combo box editors) on to the second line and back.
    QTest::keyClick(g, Qt::Key_Insert);
    QTest::keyClick(g, Qt::Key_Home);
    QTest::keyClick(g, Qt::Key_Tab);
    Pisz(QStringLiteral("Druga"));
    QTest::keyClick(Fokus(), Qt::Key_Return);
    ASSERT_EQ(Pozycje().recordCount(), 2);
    // The first line's net cell is addressed by row 0 and field name, then clicked at its centre,
    // since the cursor still stands on the second line.
    const QModelIndex netto = g->gridModel()->index(0, g->columnOfField(QStringLiteral("NETTO")));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(netto).center());
    QTest::keyClick(g, Qt::Key_F2);
    // The expected column order after NETTO. The row check in the loop makes sure that no Tab
    // jumps to the next line before KLASA, the last column.
    for (const char* pole : {"VAT", "KWOTAVAT", "BRUTTO_JEDN", "BRUTTO", "RABATPR", "KLASA"}) {
        QTest::keyClick(Fokus(), Qt::Key_Tab);
        EXPECT_EQ(PoleKolumny(g), QLatin1String(pole));
        EXPECT_EQ(g->currentIndex().row(), 0) << pole;
        EXPECT_TRUE(g->editorOpen()) << pole;
        if (QLatin1String(pole) == QLatin1String("VAT"))
            Wpisz(QStringLiteral("23"));
    }
    // Tab from the last column wraps to LP of the next row. The table's cursor has to follow the
    // grid, which is why Pole() now reads "Druga".
    QTest::keyClick(Fokus(), Qt::Key_Tab);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("LP"));
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(Pole("NAZWA"), QStringLiteral("Druga"));
    EXPECT_TRUE(g->editorOpen());
    QTest::keyClick(Fokus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("KLASA"));
    EXPECT_EQ(g->currentIndex().row(), 0);
    // Escape drops only the editor just opened in KLASA. The rate typed earlier was kept when its
    // cell was left, so it still reads 23 below.
    QTest::keyClick(Fokus(), Qt::Key_Escape);
    EXPECT_FALSE(g->editorOpen());
    EXPECT_EQ(Pole("NAZWA"), QStringLiteral("Usługa"));
    EXPECT_EQ(Pole("VAT"), QStringLiteral("23"));
    // 3 × 10 gives 30 net, and 23% of it is 6.90, so the gross is 36.90. The second line has no
    // price and adds nothing to the document's total.
    EXPECT_DOUBLE_EQ(Pozycje().fieldByName("BRUTTO")->asFloat(), 36.9);
    EXPECT_EQ(Zakladka<TTabWystaw>(W()).ED_Brutto->text(), QStringLiteral("36,90"));
}

// Number cells are checked as they are left. A readable text is stored as a number; an unreadable
// one raises a single box and reopens the cell, leaving the stored figure alone.
TEST_F(SiatkiEdycja, ANumberCellOfALineReadsTypedAmountsAndRefusesOthersByItsTitle)
{
    k7::DataGrid* g = Linie();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Insert);
    QTest::keyClick(g, Qt::Key_Home);
    QTest::keyClick(g, Qt::Key_Tab);
    Pisz(QStringLiteral("Usługa"));
    QTest::keyClick(Fokus(), Qt::Key_Return);
    ASSERT_EQ(Pozycje().recordCount(), 1);
    // Opens the given column of the only line with F2 and reports whether an editor appeared, so
    // the caller can stop before typing into the wrong widget.
    const auto komorka = [g](const char* pole) {
        g->setCurrentIndex(g->gridModel()->index(0, g->columnOfField(QLatin1String(pole))));
        QTest::keyClick(g, Qt::Key_F2);
        return g->editorOpen();
    };
    struct P
    {
        const char* pole;
        const char* tekst;
        double wartosc;
    };
    // Accepted forms: a comma or a point as the decimal mark, a plain or non-breaking space
    // between thousands, and blanks around the number. "1 847,35" and "1847.35" both give 1847.35.
    for (const P& p :
         {P{"ILOSC", "1 847,35", 1847.35}, P{"ILOSC", "2.5", 2.5}, P{"NETTO_JEDN", "1847.35", 1847.35},
          P{"NETTO_JEDN", "1\u00a0000,5", 1000.5}, P{"RABATPR", " 7 ", 7}}) {
        ASSERT_TRUE(komorka(p.pole)) << p.pole;
        Wpisz(QString::fromUtf8(p.tekst));
        QTest::keyClick(Fokus(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(Pozycje().fieldByName(QLatin1String(p.pole))->asFloat(), p.wartosc)
            << p.pole << " " << p.tekst;
    }
    EXPECT_TRUE((*s_boxes)->texts().isEmpty()) << (*s_boxes)->texts().join(" / ").toStdString();

    // A quantity, a price or a discount that is no number (the discount a whole one): the box names the
    // column, the line keeps its figure and the cell opens again on what was typed.
    struct Z
    {
        const char* pole;
        const char* tekst;
        const char* jaka;
    };
    // Refused forms: a unit after the number, a comma and a point used together, and a fraction in
    // the whole-number discount. "7.5" is therefore asked for as "liczbą całkowitą", though "2.5"
    // passed as a quantity.
    for (const Z& z : {Z{"ILOSC", "2,5 szt", "liczbą"}, Z{"NETTO_JEDN", "1,847.35", "liczbą"},
                       Z{"RABATPR", "7.5", "liczbą całkowitą"}}) {
        // The figure left by the accepted entries, for example 2.5 for the quantity, is what has
        // to survive the refusal.
        const double przed = Pozycje().fieldByName(QLatin1String(z.pole))->asFloat();
        (*s_boxes)->clear();
        ASSERT_TRUE(komorka(z.pole)) << z.pole;
        Wpisz(QString::fromUtf8(z.tekst));
        QTest::keyClick(Fokus(), Qt::Key_Return);
        QCoreApplication::processEvents();
        const QString tytul =
            g->gridModel()->headerData(g->columnOfField(QLatin1String(z.pole)), Qt::Horizontal).toString();
        // Stops the test unless exactly one box came up, which also keeps the access to its text
        // below within range.
        ASSERT_EQ((*s_boxes)->texts().size(), 1) << z.pole << (*s_boxes)->texts().join(" / ").toStdString();
        // Only the first line of the box is compared; whatever follows the line break is left
        // open.
        EXPECT_EQ((*s_boxes)->texts()[0].section(QLatin1Char('\n'), 0, 0),
                  QStringLiteral("Pole \"%1\": \"%2\" nie jest %3.")
                      .arg(tytul, QString::fromUtf8(z.tekst), QString::fromUtf8(z.jaka)));
        EXPECT_DOUBLE_EQ(Pozycje().fieldByName(QLatin1String(z.pole))->asFloat(), przed) << z.pole;
        EXPECT_TRUE(g->editorOpen()) << z.pole;
        EXPECT_EQ(PoleKolumny(g), QLatin1String(z.pole));
        EXPECT_EQ(TekstEdytora(), QString::fromUtf8(z.tekst));
        // Drops the refused text, so the next case does not start with this editor still open.
        QTest::keyClick(Fokus(), Qt::Key_Escape);
    }
    // The expected messages above take their titles from the grid itself, so the titles are pinned
    // here as literal texts too.
    EXPECT_EQ(
        QStringList({"Ilość/Zakres", "Netto jedn.", "Rabat %"}),
        QStringList({g->gridModel()->headerData(g->columnOfField("ILOSC"), Qt::Horizontal).toString(),
                     g->gridModel()->headerData(g->columnOfField("NETTO_JEDN"), Qt::Horizontal).toString(),
                     g->gridModel()->headerData(g->columnOfField("RABATPR"), Qt::Horizontal).toString()}));
}

// A line's rate is one of the program's list (or of earlier years): another text is refused by the column's
// name when the line is confirmed, and the line keeps its editing (a rate read as 0 would make its gross
// equal its net).
TEST_F(SiatkiEdycja, ALinesRateOutsideTheProgramsListIsRefusedByName)
{
    k7::DataGrid* g = Linie();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Insert);
    QTest::keyClick(g, Qt::Key_Home);
    QTest::keyClick(g, Qt::Key_Tab);
    Pisz(QStringLiteral("Usługa"));
    QTest::keyClick(Fokus(), Qt::Key_Return);
    ASSERT_EQ(Pozycje().recordCount(), 1);
    // Types a rate into the only line and confirms it with Return. It does not check the outcome,
    // because the same steps serve refused and accepted rates.
    const auto stawka = [g](const QString& tekst) {
        g->setCurrentIndex(g->gridModel()->index(0, g->columnOfField(QStringLiteral("VAT"))));
        QTest::keyClick(g, Qt::Key_F2);
        EXPECT_TRUE(g->editorOpen());
        Wpisz(tekst);
        QTest::keyClick(Fokus(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // A word, a fraction and a number with a percent sign. Even "5%" is refused, since the whole
    // text has to match a listed code rather than merely start with a number.
    for (const char* zla : {"pię", "7,5", "5%"}) {
        (*s_boxes)->clear();
        stawka(QString::fromUtf8(zla));
        // More than one box is tolerated here, unlike in the number cells; the first must be the
        // one naming the column.
        ASSERT_FALSE((*s_boxes)->texts().isEmpty()) << zla;
        EXPECT_EQ((*s_boxes)->texts()[0].section(QLatin1Char('\n'), 0, 0),
                  QStringLiteral("Pole \"VAT\": \"%1\" nie jest stawką VAT.").arg(QString::fromUtf8(zla)));
        EXPECT_NE(Pozycje().state(), k7::db::DataSetState::Browse) << zla << ": the line is not stored";
        // The editor may or may not be open after the refusal. It is closed first, then cancel()
        // returns the line to its stored state for the next rate.
        if (g->editorOpen())
            QTest::keyClick(Fokus(), Qt::Key_Escape);
        Pozycje().cancel();
    }
    (*s_boxes)->clear();
    stawka(QStringLiteral("8"));
    // Rereads the line, so the rate compared below is the stored one and not just what the grid
    // holds.
    Pozycje().refresh();
    EXPECT_TRUE((*s_boxes)->texts().isEmpty()) << (*s_boxes)->texts().join(" / ").toStdString();
    EXPECT_EQ(Pole("VAT"), QStringLiteral("8"));
}

TEST_F(SiatkiEdycja, ANewLineTakesTheDefaultVatOnlyWhenTheBoxIsTicked)
{
    TForm_MainFaktury& w = W();
    const struct
    {
        bool zaznaczony;
        const char* stawka;
        // The third case keeps "8" chosen in the list but leaves the box unticked, proving that
        // the tick decides and not the choice: the new line's rate stays empty.
        const char* oczekiwany;
    } przypadki[] = {{true, "zw.", "zw."}, {true, "8", "8"}, {false, "8", ""}};
    for (const auto& p : przypadki) {
        // Each case starts a new document, so the line added below is its only one and totals do
        // not carry over.
        Zakladka<TTabWystaw>(w).btnNowaClick(Zakladka<TTabWystaw>(w).btnNowa);
        w.PageControl1->setCurrentIndex(6);
        // Clicks only when the box differs from the wanted state, because a click on a matching
        // box would reverse it.
        if (Zakladka<TTabAdministracja>(w).chbVat->isChecked() != p.zaznaczony)
            Zakladka<TTabAdministracja>(w).chbVat->click();
        Zakladka<TTabAdministracja>(w).cbVat->setCurrentIndex(
            Zakladka<TTabAdministracja>(w).cbVat->findText(QLatin1String(p.stawka)));
        w.PageControl1->setCurrentIndex(0);
        Linie()->setFocus();
        QTest::keyClick(Linie(), Qt::Key_Insert);
        ASSERT_EQ(Pozycje().state(), k7::db::DataSetState::Insert) << p.stawka;
        // The line is still being inserted, so its rate is read through the grid's current row,
        // before anything is typed or confirmed.
        const QModelIndex vat = Linie()->gridModel()->index(Linie()->currentIndex().row(),
                                                            Linie()->columnOfField(QStringLiteral("VAT")));
        EXPECT_EQ(vat.data().toString(), QLatin1String(p.oczekiwany)) << p.stawka;
        // The name and the unit price typed in, the line confirmed: the rate is the line's.
        Linie()->setCurrentIndex(Linie()->gridModel()->index(vat.row(), 1));
        Linie()->setFocus();
        Pisz(QStringLiteral("Usługa"));
        // Four Tabs lead from NAZWA through PKWIU, ILOSC and JM to NETTO_JEDN, where the price is
        // typed.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(Fokus(), Qt::Key_Tab);
        Wpisz(QStringLiteral("100"));
        QTest::keyClick(Fokus(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(Pole("VAT"), QLatin1String(p.oczekiwany)) << p.stawka;
        EXPECT_EQ(Pole("NAZWA"), QStringLiteral("Usługa")) << p.stawka;
        // No quantity is typed, so a price of 100 giving 100 net shows that the line counts as one
        // piece.
        EXPECT_DOUBLE_EQ(Pozycje().fieldByName("NETTO")->asFloat(), 100) << p.stawka;
    }
    // The last case left the rate empty, so no VAT is added and the gross equals the net.
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Brutto->text(), QStringLiteral("100,00"));
}

TEST_F(SiatkiEdycja, ANewFormatTypedInTheNumberingGridRenumbersTheDocument)
{
    TForm_MainFaktury& w = W();
    const QDate data = Zakladka<TTabWystaw>(w).DateTimePicker1->date();
    const QString rok = QString::number(data.year());
    // The starting point is counter 1 in the pattern "#N/#MM/#YYYY"; a document dated May 2024
    // would show "1/05/2024". The later expectations build on this counter.
    ASSERT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(),
              QStringLiteral("1/") + data.toString(QStringLiteral("MM/yyyy")));
    w.PageControl1->setCurrentIndex(6);
    k7::DataGrid* g = Zakladka<TTabAdministracja>(w).DBGrid_Numeracje;
    k7::db::Table& N = *w.Engine->Numeracje;
    ASSERT_TRUE(N.locate(QStringLiteral("ID_NUMERACJI"), 1));
    auto komorka = [&](const char* pole) {
        // recNo() counts from 1 and grid rows from 0, hence the subtraction. The row follows the
        // table's cursor, which locate() has just put on scheme 1.
        return g->gridModel()->index(N.recNo() - 1, g->columnOfField(QLatin1String(pole)));
    };
    auto zapisany = [&] {
        // Asks the database directly instead of the table, so an edit that is merely shown in the
        // grid does not pass for a stored one.
        return w.Engine->DB
            ->selectValue(QStringLiteral("SELECT FORMAT FROM NUMERACJE WHERE ID_NUMERACJI = 1"))
            .toString();
    };

    // Double-click opens the cell; Escape drops what was typed.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(komorka("FORMAT")).center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(komorka("FORMAT")).center());
    ASSERT_TRUE(g->editorOpen());
    EXPECT_EQ(TekstEdytora(), QStringLiteral("#N/#MM/#YYYY"));
    Wpisz(QStringLiteral("X#N"));
    QTest::keyClick(Fokus(), Qt::Key_Escape);
    EXPECT_FALSE(g->editorOpen());
    // Escape must also end the record's editing; a table left in edit state could still write the
    // dropped format later.
    EXPECT_EQ(N.state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(zapisany(), QStringLiteral("#N/#MM/#YYYY"));

    // F2 and Enter: stored at once, and "Wystaw" numbers with it.
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->editorOpen());
    Wpisz(QStringLiteral("#N/FV/#YYYY"));
    QTest::keyClick(Fokus(), Qt::Key_Return);
    EXPECT_FALSE(g->editorOpen());
    EXPECT_EQ(zapisany(), QStringLiteral("#N/FV/#YYYY"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(), QStringLiteral("1/FV/") + rok);

    // Typing over the counter and Tab on to the next column.
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("AKTUALNY_NUMER"));
    QTest::keyClicks(g, QStringLiteral("5"));
    ASSERT_TRUE(g->editorOpen());
    QTest::keyClick(Fokus(), Qt::Key_Tab);
    EXPECT_EQ(PoleKolumny(g), QStringLiteral("NRFAKTURYPR"));
    EXPECT_TRUE(g->editorOpen());
    // Leaving the counter's cell is enough to renumber the document: 5 in "#N/FV/#YYYY" gives
    // "5/FV/" and the year.
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(), QStringLiteral("5/FV/") + rok);
    QTest::keyClick(Fokus(), Qt::Key_Escape);

    // A format left by going back to "Wystaw" counts as well.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(komorka("FORMAT")).center());
    ASSERT_TRUE(g->editorOpen());
    Wpisz(QStringLiteral("FV #NNN"));
    QTabBar* zakladki = w.PageControl1->tabBar();
    // Clicks the tab itself rather than calling setCurrentIndex, so the open editor loses the
    // focus as it does for a person and must save its text on the way.
    QTest::mouseClick(zakladki, Qt::LeftButton, {}, zakladki->tabRect(0).center());
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(zapisany(), QStringLiteral("FV #NNN"));
    // Three N's pad the counter to three digits, so 5 becomes "005".
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(), QStringLiteral("FV 005"));

    // Back to the pattern the other tests expect.
    N.edit();
    N.fieldByName(QStringLiteral("FORMAT"))->setAsString(QStringLiteral("#N/#MM/#YYYY"));
    // The counter was raised to 5 above and the database is shared, so it goes back to 1 along
    // with the format.
    N.fieldByName(QStringLiteral("AKTUALNY_NUMER"))->setAsInteger(1);
    N.post();
}

} // namespace
