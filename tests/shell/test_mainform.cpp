// The main window as a person meets it: the start of work on a local database, its tabs, the history
// buttons and the mouse wheel on the lists.

#include "editor/TabWystaw.h"
#include "register/TabFaktury.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/WheelKeyFilter.h"
#include "reference/TabKartoteki.h"
#include "support/ScriptedMessages.h"
#include "support/Zakladki.h"

#include <QApplication>
#include <QTabBar>
#include <QWheelEvent>

namespace {

// Runs the whole main window over fresh database copies and reads its state through public
// members: the current tab, the headlines, the status panels and the engine's tables. Creating an
// Okno leaves the window hidden, and pokaz() triggers the connect and the opening of the tables,
// so most tests call it first. The flag dialog_szukania is shared by several tests: tab changes
// set it, and the mouse wheel obeys it. The closing tests let the window go and then look into the
// scratch database through a connection of their own.
class MainForm : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override { oknotest::kopiujBazy(folder); }
    k7test::ScriptedMessages boxes;
};

TEST_F(MainForm, StartOfWorkConnectsOnceAndShowsTheEditor)
{
    oknotest::Okno okno;
    // The title is set at creation, before the window is shown.
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Kalvento 7.40"));
    EXPECT_EQ(okno->licznik_polaczen, 0) << "the data module's own first connect runs no after-connect start";
    okno.pokaz();

    EXPECT_EQ(okno->licznik_polaczen, 1);
    EXPECT_TRUE(okno->Engine->DB->isConnected());
    EXPECT_TRUE(okno->Engine->DB2->isConnected());
    EXPECT_EQ(okno->Engine->DB->database(), folder.filePath(QStringLiteral("db/Kalvento7.fdb")));
    // Panel 0 carries the connection state; after a disconnect its text changes to "Status: brak
    // połączenia".
    EXPECT_EQ(okno->StatusPanel(0), QStringLiteral("Status połączenia: ok"));
    EXPECT_EQ(okno->StatusPanel(1), QStringLiteral("Kalvento 8 - nowa wersja już dostępna"));
    EXPECT_EQ(okno->StatusPanel(3), QStringLiteral("7.40"));
    // Every table of the data module is open after the start.
    for (k7::db::Table* t : okno->Engine->Tabele())
        EXPECT_TRUE(t->isActive()) << t->name().toStdString();
    EXPECT_EQ(okno->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(okno->txtWystaw->isVisible());
    // A start without trouble asks and reports nothing; the texts are printed if a box did appear.
    EXPECT_TRUE(boxes->records().isEmpty()) << boxes->texts().join(" | ").toStdString();
    // The editor grid shows the data module's working lines, not the window's own table.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).DataSource4->dataSet(), okno->Engine->pozycje);
}

TEST_F(MainForm, SevenTabsAndEightListsWithTheirTitles)
{
    oknotest::Okno okno;
    const QStringList karty{"Wystaw", "Faktury", "Sprzedawcy",   "Kontrahenci",
                            "Towary", "PKPiR",   "Administracja"};
    // An ASSERT, because the loops below index the tabs by position.
    ASSERT_EQ(okno->PageControl1->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(okno->PageControl1->tabText(i), karty[i]);
    // The sheets' numbers do not follow their positions: TabSheet10 is at index 5 and TabSheet6 at
    // index 6. Code that switches tabs by index relies on this order.
    const QList<QWidget*> arkusze{okno->TabSheet1, okno->TabSheet2,  okno->TabSheet3, okno->TabSheet4,
                                  okno->TabSheet5, okno->TabSheet10, okno->TabSheet6};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(okno->PageControl1->widget(i), arkusze[i]) << i;

    const QStringList listy{"Faktury Podstawowe", "Faktury Pro-Forma",  "Faktury Eksportowe",
                            "Faktury Zaliczkowe", "Faktury Korygujące", "Faktury Zakupowe",
                            "Noty Korygujące",    "Wpłaty KP"};
    ASSERT_EQ(Zakladka<TTabFaktury>(*okno.okno).pgcFaktury->count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno.okno).pgcFaktury->tabText(i), listy[i]);

    // The stored kind is the index of the hidden list; the visible list has another order.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Rodzaj->itemText(10), QStringLiteral("faktura VAT z przelewem"));
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Rodzaj->itemText(9), QStringLiteral("VAT RR fundusz"));
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Rodzaj_Tmp->itemText(1),
              QStringLiteral("faktura VAT z przelewem"));
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Rodzaj_Tmp->itemText(7), QStringLiteral("VAT RR fundusz"));
    // The window has not been shown, so isVisible() would be false for any of its children.
    // isVisibleTo() asks whether the list would appear once the window does.
    EXPECT_FALSE(Zakladka<TTabWystaw>(*okno).CB_Rodzaj->isVisibleTo(okno.okno));
}

TEST_F(MainForm, HeadlineAndWheelSwitchFollowTheTabs)
{
    oknotest::Okno okno;
    okno.pokaz();
    struct Przypadek
    {
        int zakladka;
        QLabel* naglowek;
        bool kolko;
    };
    // Administracja turns the wheel off, PKPiR leaves it as it was, the list tabs turn it on.
    const QList<Przypadek> przypadki{{6, okno->txtAdministracja, false}, {5, okno->txtPKWiU, false},
                                     {4, okno->txtTowary, true},         {5, okno->txtPKWiU, true},
                                     {3, okno->txtKontrahenci, true},    {6, okno->txtAdministracja, false},
                                     {2, okno->txtSprzedawcy, true},     {1, okno->txtFaktury, true},
                                     {0, okno->txtWystaw, true}};
    for (const Przypadek& p : przypadki) {
        // Switching through the tab bar runs the window's tab-change handling, which sets the
        // headline and the flag.
        okno->PageControl1->tabBar()->setCurrentIndex(p.zakladka);
        EXPECT_EQ(okno->dialog_szukania, p.kolko) << p.zakladka;
        int widoczne = 0;
        for (QLabel* l : {okno->txtWystaw, okno->txtFaktury, okno->txtSprzedawcy, okno->txtKontrahenci,
                          okno->txtTowary, okno->txtPKWiU, okno->txtAdministracja})
            widoczne += l->isVisible() ? 1 : 0;
        // Exactly one headline is visible. Together with the next check this means that the other
        // six are hidden.
        EXPECT_EQ(widoczne, 1);
        EXPECT_TRUE(p.naglowek->isVisible()) << p.zakladka;
    }
}

TEST_F(MainForm, BackAndForwardWalkTheOneStepHistoryWithoutRefreshing)
{
    oknotest::Okno okno;
    okno.pokaz();
    // Right after the start "Wstecz" shows "Wystaw" and the first list.
    Zakladka<TTabFaktury>(*okno.okno).pgcFaktury->setCurrentIndex(3);
    // No tab has been changed yet, so the step back leads to the starting state: tab 0, and list 3
    // returns to list 0.
    okno->SpeedButton59->click();
    EXPECT_EQ(okno->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno.okno).pgcFaktury->currentIndex(), 0);

    okno->PageControl1->setCurrentIndex(1); // Faktury, by a click
    okno->PageControl1->setCurrentIndex(4); // Towary
    // The flag serves as a witness: a normal switch to "Faktury" turns it on, so finding it still
    // false after "Wstecz" shows that the refresh was skipped.
    okno->dialog_szukania = false;          // a refresh would set it again
    okno->SpeedButton59->click();           // Wstecz
    EXPECT_EQ(okno->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(okno->txtFaktury->isVisible());
    EXPECT_FALSE(okno->txtTowary->isVisible());
    EXPECT_FALSE(okno->dialog_szukania) << "Wstecz switches without the tab's refresh";
    okno->SpeedButton60->click(); // Dalej
    // The history now holds the pair 1 and 4: back went from 4 to 1, and forward returns to 4.
    EXPECT_EQ(okno->PageControl1->currentIndex(), 4);
    EXPECT_TRUE(okno->txtTowary->isVisible());
    // The window's own record of the current tab has to follow the history buttons too.
    EXPECT_EQ(okno->AktZakladka, 4);
}

TEST_F(MainForm, WheelMovesTheContractorRowOnTheListTabOnly)
{
    oknotest::Okno okno;
    okno.pokaz();
    auto* E = okno->Engine;
    for (const char* ident : {"ALFA", "BETA", "GAMMA"})
        E->DB->execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (:I, :F)"),
                       {{QStringLiteral("I"), QString::fromLatin1(ident)},
                        {QStringLiteral("F"), QStringLiteral("Firma ") + QString::fromLatin1(ident)}});
    // The rows were inserted by SQL, past the open table, so it is reopened to load them and then
    // put on row 1.
    E->L_Kontrahenci->close();
    E->L_Kontrahenci->open();
    E->L_Kontrahenci->first();

    // Entering this list tab also turns the wheel switch on.
    okno->PageControl1->setCurrentIndex(3);
    okno->activateWindow();
    Zakladka<TTabKartoteki>(*okno.okno).DBGrid_Kontrahenci->setFocus();
    // Focus changes may still be waiting in the event queue. The wheel is turned into keys, so the
    // grid must really have the focus.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Zakladka<TTabKartoteki>(*okno.okno).DBGrid_Kontrahenci);
    ASSERT_EQ(E->L_Kontrahenci->recNo(), 1);

    // Sends one wheel step to the grid's viewport; 120 units are one notch. Events are processed
    // afterwards so that queued work is done before recNo() is read.
    auto kolko = [&](int delta) {
        const QPointF p(20, 40);
        QWheelEvent e(p, Zakladka<TTabKartoteki>(*okno.okno).DBGrid_Kontrahenci->viewport()->mapToGlobal(p),
                      QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Zakladka<TTabKartoteki>(*okno.okno).DBGrid_Kontrahenci->viewport(), &e);
        QApplication::processEvents();
    };
    kolko(-120); // toward the user: one row down
    EXPECT_EQ(E->L_Kontrahenci->recNo(), 2);
    kolko(-120);
    EXPECT_EQ(E->L_Kontrahenci->recNo(), 3);
    kolko(120); // away: one row up
    EXPECT_EQ(E->L_Kontrahenci->recNo(), 2);

    // With the wheel switch off (as on "Administracja") the wheel is not turned into keys.
    okno->dialog_szukania = false;
    kolko(-120);
    // Row 2 of 3 leaves room below, so an unchanged number means that the wheel was ignored and
    // not that the list had ended.
    EXPECT_EQ(E->L_Kontrahenci->recNo(), 2);
    // While a preview is open the list does not move either.
    okno->dialog_szukania = true;
    // The switch is on again, so the open preview alone must hold the row at 2.
    okno->podglad_otwarty = true;
    kolko(-120);
    EXPECT_EQ(E->L_Kontrahenci->recNo(), 2);
}

TEST_F(MainForm, DisconnectEmptiesTheEditorsPartiesAndStatus)
{
    oknotest::Okno okno;
    okno.pokaz();
    // These values are put in by hand; on empty boxes the checks below could pass without the
    // disconnect clearing anything.
    Zakladka<TTabWystaw>(*okno).ED_NrFaktury->setText(QStringLiteral("1/12/2026"));
    Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->addItem(QStringLiteral("FIRMA"));
    Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setToolTip(QStringLiteral("Firma sp. z o.o."));
    Zakladka<TTabWystaw>(*okno).CB_Towary->addItem(QStringLiteral("T1"));
    okno->Logowanie().Rozlacz();
    EXPECT_FALSE(okno->Engine->DB->isConnected());
    EXPECT_FALSE(okno->Engine->DB2->isConnected());
    EXPECT_EQ(okno->StatusPanel(0), QStringLiteral("Status: brak połączenia"));
    EXPECT_TRUE(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text().isEmpty());
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->count(), 0);
    EXPECT_TRUE(Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->currentText().isEmpty());
    // The tooltip holds the full company name and must go with the list, or it would describe a
    // seller no longer chosen.
    EXPECT_TRUE(Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->toolTip().isEmpty());
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Towary->count(), 0);
}

TEST_F(MainForm, ClosingWithOnlyTheScratchConnectionOpenDeletesTheLeftoverLines)
{
    {
        oknotest::Okno okno;
        okno.pokaz();
        auto* E = okno->Engine;
        E->DB2->execSql(QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA) VALUES (1, :N)"),
                        {{QStringLiteral("N"), QStringLiteral("Śruba")}});
        // The row went in by SQL through DB2, so the table has to reread before it can count it.
        E->pozycje->refresh();
        ASSERT_EQ(E->pozycje->recordCount(), 1);
        // The main connection closed by itself (server mode never connected): the scratch one stays open.
        E->DB->close();
        // Closing frees the data module, and E dangles from here on; the next line therefore reads
        // okno->Engine.
        okno.zamknij();
        EXPECT_EQ(okno->Engine, nullptr) << "the data module is freed after the lines are gone";
    }
    // The inner block has destroyed the window by now. A fresh connection reads what is really
    // stored in the file, not what a table object remembers.
    k7::db::Connection scratch(folder.filePath(QStringLiteral("db/Kalvento7tmp.fdb")));
    scratch.open();
    EXPECT_EQ(scratch.selectValue(QStringLiteral("SELECT COUNT(*) FROM POZYCJE")).toInt(), 0);
}

TEST_F(MainForm, ClosingWithTheMainConnectionKeepsTheWorkingLines)
{
    {
        oknotest::Okno okno;
        okno.pokaz();
        okno->Engine->DB2->execSql(QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA) VALUES (1, 'X')"));
        // DB is still connected here, unlike in the test above, and that alone decides that the
        // row is kept. The destructor calls zamknij() again, which does nothing on a hidden
        // window.
        okno.zamknij();
    }
    k7::db::Connection scratch(folder.filePath(QStringLiteral("db/Kalvento7tmp.fdb")));
    scratch.open();
    EXPECT_EQ(scratch.selectValue(QStringLiteral("SELECT COUNT(*) FROM POZYCJE")).toInt(), 1);
}

} // namespace
