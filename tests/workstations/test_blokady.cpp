// Another desk's transaction stalls holding rows (a client the server has not yet found dead). Every write
// of this desk that meets one of them, however it is started, waits the lock timeout once, says in Polish
// what was not done, changes nothing and keeps what was typed; once the other desk lets go, the same action
// goes through.

#include "documents/Wydanie.h"
#include "reference/Grupy.h"
#include "reference/TabKartoteki.h"
#include "reference/modalne.h"
#include "reference/n_kontr.h"
#include "reference/ufrDodajTowar.h"
#include "register/TabFaktury.h"
#include "shell/TabAdministracja.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "platform/report/Report.h"
#include "platform/system/Printers.h"
#include "platform/widgets/DataCheckBox.h"
#include "platform/widgets/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs eight write actions of the main window against rows that a second connection keeps locked,
// then runs the same eight again after that connection rolls back. The fixture seeds the database
// through the second connection and reopens the first one's tables on it, and the test opens the
// windows and builds a table of actions before the locks are taken. In the refused round it checks
// duration, message texts, kept input and the absence of an open transaction. Stored values are
// read through the second connection, so they show what was committed and not what a window still
// holds.
class StanowiskoUtknelo : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        oknotest::PokazaneOkno::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so without this
        // test the code below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        e = okno->Engine;
        // The timeout is in seconds. The message prefix with "1 s" and the 950 to 4000 ms bounds
        // in the test rest on this value, so change them together.
        e->DB->setLockTimeout(1);
        inny = std::make_unique<k7::db::Connection>(folder.filePath(PlikBazyGlownej));
        inny->open();
        // Invoice 13/03/2024 gets no ZAPLACONA, so it starts as NULL, while the purchase invoice
        // starts at 1. The expected values "-1" and "1" in the test come from here.
        for (const char* sql :
             {"INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('FIRMA', 'Firma', 1)",
              "INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('KLIENT', 'Klient')",
              "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
              "BRUTTO, "
              "DATA_WYST, LICZOD) VALUES ('12/03/2024', 'FIRMA', 'KLIENT', 0, 200, 46, 246, '2024-03-05', "
              "'netto')",
              "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
              "BRUTTO, "
              "DATA_WYST, LICZOD) VALUES ('13/03/2024', 'FIRMA', 'KLIENT', 0, 10, 2.3, 12.3, '2024-03-06', "
              "'netto')",
              "INSERT INTO TOWARY (IDENT, NAZWA, JM, VAT, NETTO, BRUTTO) VALUES ('SRUBA', 'Śruba M8', "
              "'szt.', "
              "'23', 1, 1.23)",
              "INSERT INTO GRUPYK (IDENT, OPIS) VALUES ('G1', 'Hurtownie')",
              "INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, DATA_WYST, ZAPLACONA) "
              "VALUES ('Z/1/2024', 'FIRMA', 'KLIENT', 10, '2024-03-05', 1)"})
            inny->execSql(QString::fromUtf8(sql));
        // Two lines, so that the goods issue starts with two ticks and a completed issue marks two
        // rows.
        for (int lp : {1, 2})
            oknotest::WstawLinie(*inny, "WYST_POZYCJE", "NR_FAKTURY", "12/03/2024", lp,
                                 lp == 1 ? "Śruba M8" : "Nakrętka", 10, 100);
        // The rows came in through another connection, so tables already open must be refreshed to
        // show them and closed ones opened.
        for (k7::db::DataSet* t : std::initializer_list<k7::db::DataSet*>{
                 e->Numeracje, e->Sprzedawcy, e->Kontrahenci, e->Faktury, e->Towary, e->GrupyK})
            t->isActive() ? t->refresh() : t->open();
        // Messages shown while the window started must not count in the comparisons of texts.
        boxes->clear();
    }
    // A failed ASSERT leaves the test before its rollback, so the second connection is let go here
    // whatever happened.
    void TearDown() override { inny.reset(); }

    // The stalled desk: one transaction holding a row of each path, never ended until rolled back.
    void utknij()
    {
        inny->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        // Setting a column to itself still locks the row in Firebird until the transaction ends,
        // yet alters no value, so the comparisons after the rollback see just what the tested desk
        // did.
        for (const char* sql : {"UPDATE FAKTURY SET NETTO = NETTO WHERE NR_FAKTURY = '13/03/2024'",
                                "UPDATE WYST_POZYCJE SET NAZWA = NAZWA WHERE NR_FAKTURY = '12/03/2024'",
                                "UPDATE KONTRAHENCI SET FIRMA = FIRMA WHERE IDENT = 'KLIENT'",
                                "UPDATE TOWARY SET NAZWA = NAZWA WHERE IDENT = 'SRUBA'",
                                "UPDATE GRUPYK SET OPIS = OPIS WHERE IDENT = 'G1'",
                                "UPDATE ZAKUPOWE SET NETTO = NETTO WHERE NR_FAKTURY = 'Z/1/2024'",
                                "UPDATE NUMERACJE SET FORMAT = FORMAT WHERE ID_NUMERACJI = 1"})
            inny->execSql(QString::fromLatin1(sql));
    }
    QString val(const QString& sql) { return inny->selectValue(sql).toString(); }

    TForm_Engine_FireBird* e = nullptr;
    std::unique_ptr<k7::db::Connection> inny;
};

TEST_F(StanowiskoUtknelo, EveryWriteWaitsTheLockTimeoutOnceSaysWhatWasNotDoneAndKeepsWhatWasTyped)
{
    // The first half of every refusal; the action's own sentence is appended to it within the same
    // box.
    const QString wstep = QStringLiteral(
        "Inne stanowisko zapisuje w tej chwili dokumenty i nie zakończyło zapisu w ciągu 1 s. ");

    // The register: invoice 13/03/2024 chosen for deletion.
    TTabFaktury& rejestr = Zakladka<TTabFaktury>(*okno);
    // In Qt setChecked emits toggled but not clicked, so the click handler is called by hand on
    // the next line.
    rejestr.chkFiltruj->setChecked(false);
    rejestr.chkFiltrujClick(rejestr.chkFiltruj);
    // The goods issue of invoice 12/03/2024, both lines ticked, printed on the PDF printer.
    k7::report::Report::setJobHook(nullptr);
    auto& admin = Zakladka<TTabAdministracja>(*okno);
    // With the PDF printer chosen, printing asks for a file path, which the goods issue action
    // answers in advance.
    admin.ComboBox2->setCurrentIndex(admin.ComboBox2->findText(k7::Printers::pdfName()));
    ASSERT_TRUE(e->Faktury->locate("NR_FAKTURY", "12/03/2024"));
    // One window serves both rounds: the ticks that survive the refusal are the ones printed
    // afterwards, and its result is read at the very end.
    auto wydanie = std::make_unique<TForm_Wydanie>(*okno, okno);
    wydanie->show();
    const auto zaznaczone = [&] {
        int n = 0;
        for (int r = 0; r < wydanie->DBCtrlGrid1->rowCount(); ++r)
            n += wydanie->DBCtrlGrid1->item(r, 3)->checkState() == Qt::Checked;
        return n;
    };
    ASSERT_EQ(zaznaczone(), 2);
    TForm_Grupy_Arch grupy(okno, Rodzina::Kontrahenci);
    TTabKartoteki& kartoteki = Zakladka<TTabKartoteki>(*okno);
    k7::DataGrid* liczniki = admin.DBGrid_Numeracje;

    // One action and what it must leave behind. The same wykonaj runs while the rows are held and
    // again once they are free, so it has to cope with a window that stayed open and with one that
    // closed itself.
    struct Sciezka
    {
        const char* nazwa;
        std::function<void(bool& wpisane)> wykonaj; // wpisane: what was typed is still there after a refusal
        QStringList pytania;                        // the questions asked before the write
        // The sentence saying what was not done, without the common prefix.
        QString skutek;
        QString zapisane;  // what is stored, read by the other desk
        QString przed, po; // before the write, after it went through
        QStringList poOdmowie{}; // asked when the window holding the kept work is closed
    };
    // The order matters in the second round: the payment mark of 13/03/2024 has to be changed
    // before the next but one action deletes that invoice. An ASSERT inside a lambda leaves just
    // the lambda, with wpisane still false, which the refused round then reports. The counter's
    // starting value is read while this table is built, before the rows are locked.
    const std::vector<Sciezka> sciezki{
        {"znacznik zapłaty na liście",
         [&](bool& wpisane) {
             rejestr.pgcFakturyChange(rejestr.pgcFaktury); // the basic list's pane on its list
             ASSERT_TRUE(e->L_Faktury->locate("NR_FAKTURY", "13/03/2024"));
             rejestr.DB_Zaplacona->click();
             // Refused, the pane shows the mark as stored.
             wpisane = !rejestr.DB_Zaplacona->isChecked();
         },
         {},
         "Znacznik zapłaty faktury 13/03/2024 nie został zmieniony; odśwież listę i spróbuj ponownie.",
         "SELECT COALESCE(ZAPLACONA, -1) FROM FAKTURY WHERE NR_FAKTURY = '13/03/2024'",
         "-1",
         "0"},
        {"znacznik zapłaty na liście zakupów",
         [&](bool& wpisane) {
             rejestr.pgcFaktury->setCurrentIndex(5);
             ASSERT_TRUE(e->Q_Zakupowe->locate("NR_FAKTURY", "Z/1/2024"));
             rejestr.DBCheckBox1->click();
             // A ticked box is stored as 0 and an unticked one as 1: the seeded 1 shows unticked,
             // and the click that goes through stores 0. After a refusal the box must therefore be
             // unticked again.
             wpisane = !rejestr.DBCheckBox1->isChecked();
             // Back to the first pane, which the deletion that follows works on.
             rejestr.pgcFaktury->setCurrentIndex(0);
         },
         {},
         "Znacznik zapłaty faktury zakupowej Z/1/2024 nie został zmieniony; odśwież listę i spróbuj "
         "ponownie.",
         "SELECT COALESCE(ZAPLACONA, -1) FROM ZAKUPOWE WHERE NR_FAKTURY = 'Z/1/2024'",
         "1",
         "0"},
        {"usunięcie faktury z rejestru",
         [&](bool& wpisane) {
             ASSERT_TRUE(e->L_Faktury->locate("NR_FAKTURY", "13/03/2024"));
             // With no rows left selected, the deletion concerns the current row, the one just
             // located.
             rejestr.dbgrdFaktury0->clearSelectedRows();
             // The answer is queued before the click, because the question is asked while the
             // handler is running.
             boxes->answer(k7::MessageButton::Yes);
             rejestr.btnNav05Click(rejestr.btnNav05);
             // Nothing is typed on this path, so there is nothing to lose.
             wpisane = true;
         },
         {"Czy na pewno usunąć wybraną pozycję ?"},
         "Dokument 13/03/2024 nie został usunięty; spróbuj ponownie za chwilę.",
         "SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '13/03/2024'",
         "1",
         "0"},
        {"wydanie towaru",
         [&](bool& wpisane) {
             ASSERT_TRUE(e->Faktury->locate("NR_FAKTURY", "12/03/2024"));
             const QString pdf = folder.filePath(QStringLiteral("wydanie.pdf"));
             QFile::remove(pdf);
             boxes->answerPath(pdf);
             wydanie->btnDrukuj->click();
             // A refused issue must neither close the window as accepted nor clear a tick.
             wpisane = wydanie->result() != QDialog::Accepted && zaznaczone() == 2;
         },
         {},
         "Specyfikacja nie została wydrukowana, a towary nie zostały oznaczone jako wydane; spróbuj "
         "ponownie za chwilę.",
         "SELECT COUNT(*) FROM WYST_POZYCJE WHERE WYDANO = 1",
         "0",
         "2"},
        {"karta kontrahenta",
         [&](bool& wpisane) {
             ASSERT_TRUE(e->Kontrahenci->locate("IDENT", "KLIENT"));
             // The steps for the window are handed over before the click that opens it.
             k7test::wDialogu<Tn_kontr>([&wpisane, this](Tn_kontr* d) {
                 d->DB_Ulica->setText(QStringLiteral("Długa 1"));
                 // This button saves the card: once the rows are free, the street typed above is
                 // expected in the database after it.
                 d->btnPrzywroc->click();
                 wpisane = d->isVisible() && d->DB_Ulica->text() == QStringLiteral("Długa 1");
                 // Still visible means the save was refused. After a successful save the window
                 // has closed, so no answer is queued and no closing question is expected.
                 if (d->isVisible()) {
                     // Closing the window after the refusal asks about the kept work: dropped here.
                     boxes->answer(k7::MessageButton::No);
                     d->reject();
                 }
             });
             kartoteki.pnEdytujKontrahenta->click();
         },
         {},
         "Dane kontrahenta nie zostały zapisane i pozostają w oknie; spróbuj zapisać je ponownie za chwilę.",
         "SELECT COALESCE(ULICA, '') FROM KONTRAHENCI WHERE IDENT = 'KLIENT'",
         "",
         "Długa 1",
         {QStringLiteral("Zapisać zmiany w dokumencie?")}},
        {"karta towaru",
         [&](bool& wpisane) {
             ASSERT_TRUE(e->Towary->locate("IDENT", "SRUBA"));
             k7test::wDialogu<TfrDodajTowar>([&wpisane, this](TfrDodajTowar* d) {
                 d->edtOpis->setText(QStringLiteral("ocynkowana"));
                 d->pnlbtnOk->click();
                 wpisane = d->isVisible() && d->edtOpis->text() == QStringLiteral("ocynkowana");
                 if (d->isVisible()) {
                     // Closing the window after the refusal asks about the kept work: dropped here.
                     boxes->answer(k7::MessageButton::No);
                     d->reject();
                 }
             });
             kartoteki.pnEdytujTowary->click();
         },
         {},
         "Towar nie został zapisany i pozostaje w oknie; spróbuj zapisać go ponownie za chwilę.",
         "SELECT COALESCE(OPIS, '') FROM TOWARY WHERE IDENT = 'SRUBA'",
         "",
         "ocynkowana",
         {QStringLiteral("Zapisać zmiany w dokumencie?")}},
        {"grupa",
         [&](bool& wpisane) {
             ASSERT_TRUE(e->GrupyK->locate("IDENT", "G1"));
             k7test::wDialogu<TDlg_Grupa>([&wpisane](TDlg_Grupa* d) {
                 d->DB_Opis->setText(QStringLiteral("Stali klienci"));
                 d->btnOKClick();
                 wpisane = d->isVisible() && d->DB_Opis->text() == QStringLiteral("Stali klienci");
                 // Unlike the two cards above, this window closes without a question, so no answer
                 // is queued and poOdmowie stays empty.
                 if (d->isVisible())
                     d->reject();
             });
             grupy.btnNav07Click();
         },
         {},
         "Grupa nie została zapisana i pozostaje w oknie; spróbuj zapisać ją ponownie za chwilę.",
         "SELECT OPIS FROM GRUPYK WHERE IDENT = 'G1'",
         "Hurtownie",
         "Stali klienci"},
        {"licznik numeracji",
         [&](bool& wpisane) {
             k7::db::Table& n = *e->Numeracje;
             ASSERT_TRUE(n.locate("ID_NUMERACJI", 1));
             // A row already in edit is left as it is; editing starts from browsing alone.
             if (n.state() == k7::db::DataSetState::Browse)
                 n.edit();
             n.fieldByName("NR_KP")->setAsInteger(9);
             // Emitting the grid's signal stands for the user confirming the cell, and this is
             // what sets off the save.
             emit liczniki->cellCommitted();
             // A refused save leaves the row in edit with the typed 9 still in its field.
             wpisane = n.state() == k7::db::DataSetState::Edit && n.fieldByName("NR_KP")->asInteger() == 9;
         },
         {},
         "Licznik numeracji nie został zapisany i pozostaje w tabeli; zatwierdź go ponownie za chwilę.",
         "SELECT NR_KP FROM NUMERACJE WHERE ID_NUMERACJI = 1",
         val("SELECT NR_KP FROM NUMERACJE"),
         "9"},
    };

    // Taken only now, since the windows and the expected values above had to be prepared with the
    // rows free.
    utknij();
    for (const Sciezka& s : sciezki) {
        SCOPED_TRACE(s.nazwa);
        boxes->clear();
        bool wpisane = false;
        QElapsedTimer czas;
        czas.start();
        s.wykonaj(wpisane);
        // The clock covers the whole action, opening and closing of windows included; 950 instead
        // of 1000 leaves 50 ms of tolerance.
        EXPECT_GE(czas.elapsed(), 950) << "it waited for the other desk, the timeout of 1 s";
        EXPECT_LT(czas.elapsed(), 4000) << "once, for the timeout";
        // The texts must match in number and order. Deleting gives its question and then the
        // refusal, the customer card gives the refusal and then the closing question, and a
        // payment mark gives the refusal alone.
        EXPECT_EQ(boxes->texts(), s.pytania + QStringList{wstep + s.skutek} + s.poOdmowie)
            << boxes->texts().join('|').toStdString();
        EXPECT_TRUE(wpisane);
        // A transaction left open by a refusal would make this desk the one that holds rows.
        EXPECT_FALSE(e->DB->inTransaction());
    }
    inny->rollback();
    // The counter typed stays pending in its row until confirmed again: not posted by a refresh meanwhile.
    e->Numeracje->cancel();
    for (const Sciezka& s : sciezki)
        EXPECT_EQ(val(s.zapisane), s.przed) << s.nazwa;

    // The other desk is gone: each goes through.
    for (const Sciezka& s : sciezki) {
        SCOPED_TRACE(s.nazwa);
        boxes->clear();
        bool wpisane = false;
        s.wykonaj(wpisane);
        // Just the questions remain: no refusal, and no closing question, as the windows close by
        // themselves.
        EXPECT_EQ(boxes->texts(), s.pytania) << boxes->texts().join('|').toStdString();
        // Read straight after its own action, because a later one may remove the row: the mark of
        // 13/03/2024 can be read as "0" only until the deletion.
        EXPECT_EQ(val(s.zapisane), s.po);
    }
    // The second round does not check wpisane, so this confirms that the issue refused earlier was
    // completed in the same window.
    EXPECT_EQ(wydanie->result(), QDialog::Accepted);
}

} // namespace
