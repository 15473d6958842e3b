// The corrective note editor and its printout as a person uses them on real databases: the numbering of
// new notes, number and date changes, the copy buttons' exact lines, saving all or nothing, the two
// printed copies and the PDF.

#include "platform/widgets/MessageService.h"
#include "shell/test_mainform_support.h"

#include "common/NumerDokumentu.h"
#include "corrections/Form_Nota.h"
#include "corrections/QR_Nota.h"
#include "corrections/pokoj_korekt.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/Table.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/system/Exception.h"
#include "platform/system/Printers.h"
#include "platform/widgets/DataEdit.h"
#include "platform/widgets/DataMemo.h"
#include "register/TabFaktury.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/TabAdministracja.h"
#include "support/InneStanowisko.h"
#include "support/RunProgram.h"
#include "support/Zakladki.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace {

// Has to stay equal to the FORMAT that SetUp writes to NUMERACJE: the program builds numbers from
// the stored format, while numer() builds the expected ones from this constant.
const QString Wzor = QStringLiteral("#N/#MM/#YYYY");

// Gives a test its own program folder with a shown office window and a small database: two
// sellers, two contractors, and two invoices that pair them. The tests act through the editor's
// controls and check the outcome with SQL, so an assertion covers what was really stored and not
// just what the form shows.
class Nota : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // A null result ends the setup here, because everything below goes through the window's
        // engine and database connection.
        okno = oknotest::pokazaneOknoBiura(folder);
        if (!okno)
            return;
        o = okno->okno;
        db = o->Engine->DB;
        // The counter starts at 5, so the first note begun in a test gets numer(5) unless that
        // number is taken. Both sellers use numbering 1, so invoices of either one draw on this
        // same counter.
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', NRNOTYKOR = 5 WHERE ID_NUMERACJI = 1");
        // This seller has NIP and REGON but no phone, e-mail or bank, while DRUGA below has the
        // reverse. Together they exercise the optional lines of the copied address block both
        // filled and empty.
        exec(
            "INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, REGON, ID_NUMERACJI) VALUES "
            "('FIRMA', 'Żuraw Sp. z o.o.', 'ul. Łąkowa 7', '30-001', 'Kraków', '677-000-11-22', '123456785', "
            "1)");
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, TELEFON, FAKS, EMAIL, BANK, "
             "NR_RKU2, "
             "NR_RKU3, ID_NUMERACJI) VALUES ('DRUGA', 'Gęś i Syn', 'Długa 1', '31-147', 'Kraków', '12 345', "
             "'12 346', 'biuro@ges.pl', 'Bank Śląski', '10500000', '1000009031214452', 1)");
        // The account is split over three columns. Joined, 12, 10200000 and 0000123456789012 give
        // 12102000000000123456789012, the string the copy and PDF tests look for.
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, BANK, NR_RKU1, NR_RKU2, "
             "NR_RKU3) VALUES ('KLIENT', 'Klient Źródło', 'Polna 2', '00-950', 'Warszawa', '525-111-22-33', "
             "'PKO', '12', '10200000', '0000123456789012')");
        // A contractor with nothing but a name, used to check that the printout leaves the bank
        // block empty.
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('INNY', 'Inny Odbiorca')");
        exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, DATA_SP, "
             "MIEJSCE_WYST) "
             "VALUES ('FV/1', 'FIRMA', 'KLIENT', '2024-03-05', '2024-03-04', 'Kraków')");
        exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, DATA_SP, "
             "MIEJSCE_WYST) "
             "VALUES ('FV/2', 'DRUGA', 'INNY', '2024-04-10', '2024-04-09', 'Gdańsk')");
        // LP runs 1, 2, 3 in the order of the names. The copy test expects the item names back in
        // this same order.
        int lp = 0;
        for (const char* n : {"Śruba M8", "Nakrętka", "Podkładka"})
            exec("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) VALUES ('FV/1', :LP, :N)",
                 {{"LP", ++lp}, {"N", QString::fromUtf8(n)}});
        // The rows above were written by plain SQL, past the program's open tables. Without the
        // refresh the editor could not look up the invoice or its parties there.
        for (k7::db::Table* t : {e()->Numeracje, e()->Sprzedawcy, e()->Kontrahenci, e()->Faktury})
            t->refresh();
        // Drops whatever was recorded while the window opened, since the tests compare the
        // complete list of message texts.
        boxes->clear();
    }
    void TearDown() override
    {
        // The window goes first, and o and db must not be used after this. The printers and hooks
        // are static settings that would otherwise carry over into the next test, and the hooks
        // set in the test bodies capture locals by reference, which no longer exist by now.
        okno.reset();
        k7::Printers::setFakeSystemPrinters(std::nullopt);
        k7::report::Report::setJobHook(nullptr);
        k7::report::Report::setPreviewHook(nullptr);
    }

    TForm_Engine_FireBird* e() const { return o->Engine; }
    // The form is fetched anew through the corrections module on each call, so the fixture holds
    // no reference that could outlive the window.
    TForm_Nota& n() const { return Korekty(*o).FormaNoty(); }
    TQR_Nota& wydruk() const { return Korekty(*o).WydrukNoty(); }
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    // Reads through the program's own connection, the same one exec() writes with. What another
    // desk does in these tests runs through InneStanowisko instead.
    QVariant val(const char* sql, const QVariantMap& p = {})
    {
        return db->selectValue(QString::fromUtf8(sql), p);
    }
    int licznik() { return val("SELECT NRNOTYKOR FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt(); }
    int noty() { return val("SELECT COUNT(*) FROM FAKTURY_NOTY").toInt(); }
    // The expected number for a note dated today, which is the date a new note starts with. A test
    // that changes the date has to call numer_faktury with that date instead.
    static QString numer(int licznik) { return numer_faktury(licznik, QDate::currentDate(), Wzor); }

    // Starts a new note for the invoice and shows the editor, as the list's button does.
    void nowa(const QString& faktura = QStringLiteral("FV/1"))
    {
        // A failed ASSERT in a helper leaves the helper alone, not the calling test, so the lines
        // after a failed nowa() still run.
        ASSERT_TRUE(n().btnNewClick(faktura));
        n().show();
    }
    // Opens a stored note, as the list's load does.
    void otworz(const QString& numerNoty)
    {
        // The form is given no note number: the row on which the shared table stands tells it what
        // to open. The table must therefore be positioned, and the new-note flag cleared, before
        // show().
        ASSERT_TRUE(e()->Faktury_Noty->locate(QStringLiteral("NR_NOTY"), numerNoty));
        n().nowa_nota = false;
        n().show();
    }
    void wpiszNumer(const QString& tekst)
    {
        // setText() does not emit editingFinished, which Qt sends when a person presses Enter or
        // leaves the box. It is emitted by hand so that the editor's check of the typed number
        // runs.
        n().edt_Nr_noty->setText(tekst);
        emit n().edt_Nr_noty->editingFinished();
    }
    // Empty parts are kept, so blank lines count in the comparisons, including one after a
    // trailing line break: "a\n" gives "a" and "".
    QStringList linie(k7::DataMemo* m) const { return m->toPlainText().split(QLatin1Char('\n')); }

    // Built together with the fixture, before SetUp opens the window. An answer has to be queued
    // before the click that raises the question, because the click returns only after the box is
    // dealt with.
    k7test::ScriptedMessages boxes;
    // Owns the window; o and db are plain pointers into it and become invalid with okno.reset().
    std::unique_ptr<oknotest::Okno> okno;
    TForm_MainFaktury* o = nullptr;
    k7::db::Connection* db = nullptr;
};

TEST_F(Nota, NewNoteTakesTheFirstFreeNumberAndSavingAdvancesTheCounter)
{
    // Numbers 5 and 6 are taken while the counter still says 5, so the search has to step 5, 6, 7
    // and settle on 7.
    exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY) VALUES (:A, 'FV/1')", {{"A", numer(5)}});
    exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY) VALUES (:A, 'FV/1')", {{"A", numer(6)}});
    e()->Faktury_Noty->refresh();
    nowa();
    EXPECT_EQ(n().edt_Nr_noty->text(), numer(7));
    EXPECT_EQ(n().DB_Nr_faktury->text(), "FV/1");
    EXPECT_TRUE(n().Label7->isVisible());
    EXPECT_EQ(licznik(), 7) << "the counter of the number taken is stored at once";

    n().DBMemo2->setPlainText(QStringLiteral("Ilość 10 szt."));
    n().DBMemo1->setPlainText(QStringLiteral("Ilość 12 szt."));
    n().btnZapisz->click();
    EXPECT_FALSE(n().isVisible());
    EXPECT_EQ(o->StatusPanel(2), "Zapisano: nota korygująca nr " + numer(7));
    // Starting the note wrote 7 to the counter, and saving moves it one past the number used, to
    // 8.
    EXPECT_EQ(licznik(), 8);
    EXPECT_EQ(
        val("SELECT NR_FAKTURY || '|' || TRESCPRZED || '|' || TRESCPO FROM FAKTURY_NOTY WHERE NR_NOTY = :N",
            {{"N", numer(7)}})
            .toString(),
        QStringLiteral("FV/1|Ilość 10 szt.|Ilość 12 szt."));
    EXPECT_EQ(val("SELECT DATA_WYST FROM FAKTURY_NOTY WHERE NR_NOTY = :N", {{"N", numer(7)}}).toDate(),
              QDate::currentDate());

    // Started and cancelled: no row, the counter keeps what the start wrote.
    nowa();
    EXPECT_EQ(n().edt_Nr_noty->text(), numer(8));
    n().DBMemo2->setPlainText(QStringLiteral("porzucona"));
    // Answers the question about saving changes with No; queued first because the click on the
    // next line asks it.
    boxes->answer(k7::MessageButton::No);
    n().btnZamknij->click();
    EXPECT_FALSE(n().isVisible());
    // Three rows are the two seeded ones and the note saved above; the abandoned one added none.
    EXPECT_EQ(noty(), 3);
    EXPECT_EQ(licznik(), 8);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Zapisać zmiany w dokumencie?")});
}

// The note being typed is the window's own: turning the register to "Noty" and pressing "Odśwież" there
// stores nothing of it, and "Zapisz" then stores it whole with its counter raised.
TEST_F(Nota, TheNotesListTurnedToAndRefreshedStoresNothingOfTheNoteBeingTyped)
{
    nowa();
    // Kept now because the editor closes on saving, and the stored row is looked up by this number
    // afterwards.
    const QString numer5 = n().edt_Nr_noty->text();
    n().DBMemo2->setPlainText(QStringLiteral("Ilość 10"));
    TTabFaktury& rejestr = Zakladka<TTabFaktury>(*o);
    // Page 6 is the notes list. Leaving for page 0 and coming back below enters it a second time,
    // so opening the page and refreshing it are both tried against the pending note.
    rejestr.pgcFaktury->setCurrentIndex(6);
    rejestr.SpeedButton33->click();
    rejestr.pgcFaktury->setCurrentIndex(0);
    rejestr.pgcFaktury->setCurrentIndex(6);
    EXPECT_EQ(noty(), 0);
    EXPECT_EQ(licznik(), 5);
    // The list's own table must not hold the pending row either, or the refresh could post it or
    // lose it.
    EXPECT_EQ(e()->Faktury_Noty->recordCount(), 0);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();

    n().DBMemo2->setPlainText(QStringLiteral("Ilość 10 szt."));
    n().DBMemo1->setPlainText(QStringLiteral("Ilość 12 szt."));
    n().btnZapisz->click();
    EXPECT_FALSE(n().isVisible());
    EXPECT_EQ(licznik(), 6);
    EXPECT_EQ(val("SELECT TRESCPRZED || '|' || TRESCPO FROM FAKTURY_NOTY WHERE NR_NOTY = :N", {{"N", numer5}})
                  .toString(),
              QStringLiteral("Ilość 10 szt.|Ilość 12 szt."));
    EXPECT_TRUE(e()->Faktury_Noty->locate(QStringLiteral("NR_NOTY"), numer5))
        << "the list shows the stored note";
}

// A commit that fails after the note's row was written keeps nothing: the note stays pending with what was
// typed, a second "Zapisz" stores it once and moves the counter once, and only then the editor closes. The
// commit is refused once by the engine itself (a trigger on the transaction's commit).
TEST_F(Nota, ACommitFailingBehindTheWrittenNoteLeavesItUnsavedUntilItIsStored)
{
    // The trigger refuses a commit when a note row exists and the session variable ODMOWA is still
    // unset. It sets the variable before raising the exception, and a USER_SESSION variable
    // outlives the rollback, so the first save fails and the second passes. The variable belongs
    // to the connection, so both saves must use the same one.
    exec("CREATE EXCEPTION TEST_ODMOWA 'commit refused'");
    exec("CREATE TRIGGER TEST_ZATWIERDZENIE ON TRANSACTION COMMIT AS BEGIN "
         "IF (RDB$GET_CONTEXT('USER_SESSION', 'ODMOWA') IS NULL AND EXISTS (SELECT 1 FROM FAKTURY_NOTY)) THEN "
         "BEGIN RDB$SET_CONTEXT('USER_SESSION', 'ODMOWA', '1'); EXCEPTION TEST_ODMOWA; END END");
    nowa();
    const QString numer7 = n().edt_Nr_noty->text();
    n().DBMemo1->setPlainText(QStringLiteral("Ilość 12 szt."));
    n().btnZapisz->click();
    // After the refused commit both halves of the save must be undone together: no note row, and
    // the counter back at 5. A counter left at 6 would skip a number.
    EXPECT_TRUE(n().isVisible());
    EXPECT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(noty(), 0);
    EXPECT_EQ(licznik(), 5);
    EXPECT_EQ(n().Nota().state(), k7::db::DataSetState::Insert) << "the note is pending again";
    EXPECT_EQ(n().DBMemo1->toPlainText(), QStringLiteral("Ilość 12 szt."));

    // Nothing is retyped before this second click, so what gets stored can come only from the row
    // restored to its pending state.
    n().btnZapisz->click();
    EXPECT_FALSE(n().isVisible());
    EXPECT_EQ(noty(), 1);
    EXPECT_EQ(licznik(), 6);
    EXPECT_EQ(val("SELECT TRESCPO FROM FAKTURY_NOTY WHERE NR_NOTY = :N", {{"N", numer7}}).toString(),
              QStringLiteral("Ilość 12 szt."));
}

TEST_F(Nota, AnInvoiceWithoutItsPartiesStartsNoNote)
{
    // Two ways to fail are covered: FV/1 still exists but has lost its contractor, and BRAK is no
    // invoice at all. Both give the same message, hence the list of two equal texts.
    exec("DELETE FROM KONTRAHENCI WHERE IDENT = 'KLIENT'");
    e()->Kontrahenci->refresh();
    // Called directly and not through nowa(), because that helper asserts success.
    EXPECT_FALSE(n().btnNewClick(QStringLiteral("FV/1")));
    EXPECT_FALSE(n().btnNewClick(QStringLiteral("BRAK")));
    EXPECT_EQ(boxes->texts(),
              QStringList(2, QStringLiteral(
                                 "Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej noty !")));
    EXPECT_EQ(licznik(), 5);
    // A refused start must not leave a half-begun row behind, which a later save could store.
    EXPECT_NE(n().Nota().state(), k7::db::DataSetState::Insert);
}

TEST_F(Nota, TypedNumbersAndDateChanges)
{
    exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST) VALUES ('N/1', 'FV/2', '2024-04-11')");
    e()->Faktury_Noty->refresh();
    nowa();
    // A new note's proposed number follows the date, and the box shows it.
    n().CB_Data->setDate(QDate(2024, 2, 20));
    // The counter part stays 5 and the month and year come from the new date, so changing the date
    // uses up no number.
    const QString luty = numer_faktury(5, QDate(2024, 2, 20), Wzor);
    EXPECT_EQ(n().edt_Nr_noty->text(), luty);
    EXPECT_EQ(n().Nota().fieldByName("NR_NOTY")->asString(), luty);

    // N/1 belongs to the note seeded for the other invoice; numbers are unique across all notes,
    // not per invoice.
    wpiszNumer(QStringLiteral("N/1"));
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Nota korygująca o numerze N/1 już istnieje!")});
    EXPECT_EQ(n().Nota().fieldByName("NR_NOTY")->asString(), luty) << "the note keeps its number";

    wpiszNumer(QStringLiteral("N/2"));
    // The date has to differ from the one already set, since QDateEdit signals only a real change.
    // A rebuilt number would be counter 5 in the pattern, so it could not pass for N/2.
    n().CB_Data->setDate(QDate(2024, 2, 21));
    EXPECT_EQ(n().edt_Nr_noty->text(), "N/2") << "a typed number is not rebuilt by the date";
    n().btnZapisz->click();
    EXPECT_EQ(val("SELECT DATA_WYST FROM FAKTURY_NOTY WHERE NR_NOTY = 'N/2'").toDate(), QDate(2024, 2, 21));
    // The counter moves from 5 to 6 although the note was stored under a typed number that did not
    // come from it.
    EXPECT_EQ(licznik(), 6);

    // A stored note keeps its number when its date changes, and may take a free one.
    otworz(QStringLiteral("N/1"));
    EXPECT_EQ(n().edt_Nr_noty->text(), "N/1");
    // The label is shown for a new note, as the first test checks, and hidden for a stored one.
    EXPECT_FALSE(n().Label7->isVisible());
    n().CB_Data->setDate(QDate(2025, 1, 2));
    // N/2 was stored a few steps earlier, so this raises the second message and the note stays
    // N/1. The save that follows proves it by finding the new date under N/1.
    wpiszNumer(QStringLiteral("N/2"));
    EXPECT_EQ(boxes->texts().size(), 2);
    n().btnZapisz->click();
    EXPECT_EQ(val("SELECT DATA_WYST FROM FAKTURY_NOTY WHERE NR_NOTY = 'N/1'").toDate(), QDate(2025, 1, 2));
    // Opened again because saving closed the editor. N/1a is free, so this time the number change
    // goes through.
    otworz(QStringLiteral("N/1"));
    wpiszNumer(QStringLiteral("N/1a"));
    n().btnZapisz->click();
    // The names are joined into one string to check the whole table at once: N/1 is gone, so the
    // note was renamed in place and not stored a second time.
    EXPECT_EQ(
        val("SELECT LIST(NR_NOTY, ',') FROM (SELECT NR_NOTY FROM FAKTURY_NOTY ORDER BY NR_NOTY)").toString(),
        "N/1a,N/2");
    // Two saves of a stored note leave the counter at 6; it moves when a new note is saved.
    EXPECT_EQ(licznik(), 6);
}

TEST_F(Nota, APatternWithoutACounterEndsTheSearchAtTheTakenNumber)
{
    // Without a counter in the pattern, each counter value gives the same text NOTA. Stepping the
    // counter could never reach a free number, so the search has to stop and report instead of
    // looping.
    exec("UPDATE NUMERACJE SET FORMAT = 'NOTA' WHERE ID_NUMERACJI = 1");
    exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY) VALUES ('NOTA', 'FV/1')");
    for (k7::db::Table* t : {e()->Numeracje, e()->Faktury_Noty})
        t->refresh();
    nowa();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Nota korygująca o numerze NOTA już istnieje!")});
    // The note was started in spite of the message, so typing a free number is enough to make it
    // storable.
    wpiszNumer(QStringLiteral("NOTA-2"));
    n().btnZapisz->click();
    EXPECT_EQ(noty(), 2);
}

TEST_F(Nota, CopyButtonsAppendTheExactLines)
{
    nowa();
    // The text has no line break at its end, so the button has to add one itself. The other memo
    // is empty and must get no blank line in front.
    n().DBMemo2->setPlainText(QStringLiteral("Było:"));
    n().BitBtn1->click();
    // The last two entries are the phone and e-mail lines, which stay as blank lines when the
    // seller has none. The bank lines, by contrast, are left out entirely when there is no bank.
    const QStringList sprzedawca{"Żuraw Sp. z o.o.", "ul. Łąkowa 7, 30-001 Kraków",
                                 "NIP: 677-000-11-22 \u2022 REGON: 123456785", "", ""};
    EXPECT_EQ(linie(n().DBMemo2), QStringList{"Było:"} + sprzedawca);
    EXPECT_EQ(linie(n().DBMemo1), sprzedawca);

    n().DBMemo1->clear();
    n().DBMemo2->clear();
    n().BitBtn2->click();
    const QStringList kontrahent{"Klient Źródło",
                                 "Polna 2, 00-950 Warszawa",
                                 "NIP: 525-111-22-33",
                                 "",
                                 "",
                                 "Bank: PKO",
                                 "Nr rachunku:12102000000000123456789012"};
    // The contractor's account appears here as one run of digits, unlike the seller's, whose two
    // parts are joined by a dash in the stored-note test below.
    EXPECT_EQ(linie(n().DBMemo2), kontrahent);
    EXPECT_EQ(linie(n().DBMemo1), kontrahent);

    n().DBMemo1->clear();
    n().DBMemo2->clear();
    n().BitBtn3->click();
    EXPECT_EQ(linie(n().DBMemo2), (QStringList{"Śruba M8", "Nakrętka", "Podkładka"}));
    EXPECT_EQ(linie(n().DBMemo1), (QStringList{"Śruba M8", "Nakrętka", "Podkładka"}));
    EXPECT_EQ(noty(), 0) << "the buttons store nothing before Zapisz";
    boxes->answer(k7::MessageButton::No);
    n().btnZamknij->click();
    EXPECT_EQ(noty(), 0);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Zapisać zmiany w dokumencie?")});
}

TEST_F(Nota, AStoredNoteCopiesAndPrintsItsOwnInvoiceAndParties)
{
    exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST, TRESCPRZED) VALUES ('N/7', 'FV/2', "
         "'2024-04-11', 'Gdańsk')");
    e()->Faktury_Noty->refresh();
    // The invoice table is put on the wrong invoice on purpose. If copying used the current row
    // and not the note's own FV/2, the lines would show the seller FIRMA.
    ASSERT_TRUE(e()->Faktury->locate("NR_FAKTURY", QStringLiteral("FV/1")));
    otworz(QStringLiteral("N/7"));
    n().DBMemo1->clear();
    n().BitBtn1->click();
    EXPECT_EQ(
        linie(n().DBMemo1),
        (QStringList{"Gęś i Syn", "Długa 1, 31-147 Kraków", "", "tel. 12 345 \u2022 fax: 12 346",
                     "e-mail: biuro@ges.pl", "Bank: Bank Śląski", "Nr rachunku:10500000-1000009031214452"}));
    EXPECT_EQ(linie(n().DBMemo2).mid(6),
              (QStringList{"Bank:Bank Śląski", "Nr rachunku:10500000-1000009031214452"}));

    // The preview of the note as it stands in the editor: its invoice, its parties, its texts.
    QString tytul;
    // Runs while the preview is open and notes the title the report has at that moment.
    k7::report::Report::setPreviewHook(
        [&](k7::report::PreviewWindow&) { tytul = wydruk().QuickRep1.reportTitle(); });
    // Moved to the wrong invoice again, as copying may have moved the table, so that the printout
    // too must find the note's own invoice.
    ASSERT_TRUE(e()->Faktury->locate("NR_FAKTURY", QStringLiteral("FV/1")));
    n().SpeedButton1->click();
    // Refers to the report's own document, which the next preview builds anew. For that reason the
    // position of QRLabel2 is copied into a plain number before the second click.
    const k7::report::Document& d = wydruk().QuickRep1.document();
    EXPECT_EQ(tytul, QStringLiteral("Nota korygująca ORYGINAŁ"));
    EXPECT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.text("QRDBText1"), "N/7");
    EXPECT_EQ(d.text("QRDBText3"), "FV/2");
    EXPECT_EQ(d.text("QRDBText5"), QStringLiteral("Gdańsk"));
    EXPECT_TRUE(d.text("QRMemo1").startsWith(QStringLiteral("Gęś i Syn")));
    EXPECT_TRUE(d.text("QRMemo2").startsWith(QStringLiteral("Inny Odbiorca")));
    EXPECT_TRUE(d.text("QRDBText8").startsWith(QStringLiteral("Gęś i Syn"))) << "unsaved text shown";
    // The seller's bank: heading, name and account; a contractor without a bank: nothing.
    EXPECT_EQ(d.text("QRLabel13"), QStringLiteral("Nr rachunku bankowego"));
    // The printout joins the seller's two account parts without the dash used in the memos.
    EXPECT_EQ(d.text("QRLabel15"), QStringLiteral("105000001000009031214452"));
    EXPECT_EQ(d.text("QRLabel17"), QString());
    // The flag must drop once the preview has closed, or the program would go on believing one is
    // open.
    EXPECT_FALSE(o->podglad_otwarty);
    EXPECT_EQ(val("SELECT TRESCPO FROM FAKTURY_NOTY WHERE NR_NOTY = 'N/7'").toString(), QString())
        << "no save";

    // Letterhead paper moves the title block 100 pixels down.
    const double plain = d.page(1).item("QRLabel2")->rect.top();
    Zakladka<TTabAdministracja>(*o).rgWydrukNaPapierze->setItemIndex(1);
    n().SpeedButton1->click();
    EXPECT_DOUBLE_EQ(wydruk().QuickRep1.document().page(1).item("QRLabel2")->rect.top(), plain + 100);
}

TEST_F(Nota, AFailedSaveLeavesNoNoteNoCounterAndKeepsTheWindow)
{
    // The engine itself refuses this one text, so the save fails on writing the note row, not in a
    // check made by the editor. Other texts pass, which lets the same note be saved further down.
    exec("ALTER TABLE FAKTURY_NOTY ADD CONSTRAINT CHK_TEST_TRESC CHECK (TRESCPO <> 'Odrzucona')");
    nowa();
    n().DBMemo2->setPlainText(QStringLiteral("Było"));
    n().DBMemo1->setPlainText(QStringLiteral("Odrzucona"));
    n().btnZapisz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->texts()[0], k7::failureText(k7::EDatabaseError(QString())))
        << "the engine's text goes to the log only";
    EXPECT_EQ(noty(), 0);
    EXPECT_EQ(licznik(), 5);
    // A transaction left open by the failed save would keep its locks and blur the boundary of the
    // next save.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(n().isVisible());
    EXPECT_EQ(n().DBMemo2->toPlainText(), "Było");

    n().DBMemo1->setPlainText(QStringLiteral("Jest"));
    n().btnZapisz->click();
    EXPECT_EQ(noty(), 1);
    EXPECT_EQ(licznik(), 6);
}

// Another desk stores a note under this note's number while this one saves it: the row's write waits for
// the other's commit and meets its key, runs again and then sees the other's note; the save ends with one
// box naming the number, nothing of it stored, the note still pending in the editor as typed. Under a free number the very
// same pending row is written once and the counter moves by one.
TEST_F(Nota, ANumberAnotherDeskStoresDuringTheSaveLeavesTheNotePendingAndWritableAgain)
{
    nowa();
    const QString numerNoty = n().edt_Nr_noty->text();
    n().DBMemo2->setPlainText(QStringLiteral("Było"));
    n().DBMemo1->setPlainText(QStringLiteral("Jest"));
    // A second connection inserts the same number and, given 300, holds its transaction open for a
    // while before committing. The click below thus falls inside that window and has to wait on
    // the key.
    k7test::InneStanowisko inny(
        db->database(),
        {{QStringLiteral("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, TRESCPO) VALUES (:N, 'FV/2', 'Inna')"),
          {{QStringLiteral("N"), numerNoty}}}},
        300);
    n().btnZapisz->click();
    // Waits for the other desk to finish and checks that it met no error. Without this a failure
    // over there would look like a fault of the editor.
    ASSERT_EQ(inny.zaczekaj(), "");
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join('|').toStdString();
    EXPECT_EQ(boxes->texts()[0], QStringLiteral("Nota korygująca o numerze %1 już istnieje!").arg(numerNoty));
    // LIST over the whole table returns just Inna, so it shows both that the other desk's note is
    // there and that ours is not.
    EXPECT_EQ(val("SELECT LIST(TRESCPO) FROM FAKTURY_NOTY").toString(), "Inna");
    EXPECT_EQ(licznik(), 5);
    EXPECT_TRUE(n().isVisible());
    EXPECT_EQ(n().Nota().state(), k7::db::DataSetState::Insert);
    EXPECT_EQ(n().DBMemo1->toPlainText(), "Jest");

    // The pending row needs nothing but a free number; texts typed before the refusal must still
    // be in it, as the check for Jest shows.
    wpiszNumer(QStringLiteral("N/9"));
    n().btnZapisz->click();
    EXPECT_EQ(val("SELECT TRESCPO FROM FAKTURY_NOTY WHERE NR_NOTY = 'N/9'").toString(), "Jest");
    EXPECT_EQ(noty(), 2);
    EXPECT_EQ(licznik(), 6);
}

// Another desk deletes the invoice a note was begun for: committed before "Zapisz", or still under way
// when it is pressed (the save waits for it). The note is refused with a box naming the invoice, nothing
// is stored, the counter stays and the note stays pending as typed.
TEST_F(Nota, ANoteForAnInvoiceAnotherDeskDeletesIsRefusedAndStoresNothing)
{
    // The second round needs its own invoice because the first one deletes FV/1 for good.
    for (const auto& [faktura, wToku] : {std::pair{"FV/1", false}, std::pair{"FV/2", true}}) {
        SCOPED_TRACE(faktura);
        nowa(QString::fromUtf8(faktura));
        n().DBMemo2->setPlainText(QStringLiteral("Było"));
        n().DBMemo1->setPlainText(QStringLiteral("Jest"));
        // Read after nowa(), since starting a note may itself write the counter; what is checked
        // is that the refused save leaves it alone.
        const int przed = licznik();
        // Cleared after the start, so that the single box counted below is the one from saving.
        boxes->clear();
        const QVariantMap nr{{QStringLiteral("N"), QString::fromUtf8(faktura)}};
        // The invoice's items are deleted before the invoice itself. The last argument decides the
        // case: 0 commits straight away, 300 keeps the deletion uncommitted while the save is
        // pressed.
        k7test::InneStanowisko inny(db->database(),
                                    {{QStringLiteral("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = :N"), nr},
                                     {QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = :N"), nr}},
                                    wToku ? 300 : 0);
        // For the committed case the wait comes before the click. In the other case it would
        // defeat the purpose, because the save has to run into the open transaction.
        if (!wToku)
            ASSERT_EQ(inny.zaczekaj(), "");
        n().btnZapisz->click();
        ASSERT_EQ(inny.zaczekaj(), "");
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join('|').toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains(QString::fromUtf8(faktura))) << boxes->texts()[0].toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("już nie istnieje"))) << boxes->texts()[0].toStdString();
        EXPECT_EQ(noty(), 0);
        EXPECT_EQ(licznik(), przed);
        EXPECT_TRUE(n().isVisible());
        EXPECT_EQ(n().DBMemo1->toPlainText(), "Jest");
    }
}

// A stored note edited while another desk deletes it (committed before "Zapisz", or still under way when
// it is pressed): the save is refused with a box naming the note, and the note is not stored again.
TEST_F(Nota, AnEditedNoteAnotherDeskDeletesIsRefusedAndNotStoredAgain)
{
    for (const bool wToku : {false, true}) {
        SCOPED_TRACE(wToku);
        // Inserted in both rounds, because the other desk's delete removes it each time.
        exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST, TRESCPO) VALUES ('N/1', 'FV/1', "
             "'2024-03-06', 'Było')");
        e()->Faktury_Noty->refresh();
        otworz(QStringLiteral("N/1"));
        n().DBMemo1->setPlainText(QStringLiteral("Jest"));
        boxes->clear();
        k7test::InneStanowisko inny(db->database(),
                                    {{QStringLiteral("DELETE FROM FAKTURY_NOTY WHERE NR_NOTY = 'N/1'"), {}}},
                                    wToku ? 300 : 0);
        if (!wToku)
            ASSERT_EQ(inny.zaczekaj(), "");
        n().btnZapisz->click();
        ASSERT_EQ(inny.zaczekaj(), "");
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join('|').toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("N/1"))) << boxes->texts()[0].toStdString();
        // Checks just a stem of the message, so its exact wording may change as long as it still
        // speaks of deletion.
        EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("usun"))) << boxes->texts()[0].toStdString();
        // Zero rows rules out an update that turns into an insert when its row is gone.
        EXPECT_EQ(noty(), 0);
        EXPECT_TRUE(n().isVisible());
        EXPECT_EQ(n().DBMemo1->toPlainText(), "Jest");
        // The refused edit is still pending. It is dropped and the window hidden so that the next
        // round opens the note from a clean state.
        n().Nota().cancel();
        n().hide();
    }
}

TEST_F(Nota, PrintSavesFirstThenPrintsTheOriginalAndTheCopy)
{
    Zakladka<TTabAdministracja>(*o).ComboBox2->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox2->findText(QStringLiteral("Biuro")));
    struct Zadanie
    {
        QString drukarka, tytul, napis, numer;
    };
    std::vector<Zadanie> zadania;
    // Stands in for the printer. The wanted texts are copied out during the call, and the pointer
    // to the job's document is not kept.
    k7::report::Report::setJobHook([&](const k7::report::PrintedJob& j) {
        zadania.push_back(
            {j.printerName, j.documentName, j.document->text("ORYGINAL"), j.document->text("QRDBText1")});
        return true;
    });
    nowa();
    n().DBMemo1->setPlainText(QStringLiteral("Jest"));
    // One click saves, closes the editor and prints, so the two jobs describe a note already
    // stored.
    n().SpeedButton2->click();
    EXPECT_FALSE(n().isVisible());
    EXPECT_EQ(noty(), 1);
    ASSERT_EQ(zadania.size(), 2u);
    EXPECT_EQ(zadania[0].tytul, QStringLiteral("Nota korygująca ORYGINAŁ"));
    EXPECT_EQ(zadania[0].napis, QStringLiteral("ORYGINAŁ"));
    EXPECT_EQ(zadania[1].tytul, QStringLiteral("Nota korygująca KOPIA"));
    EXPECT_EQ(zadania[1].napis, QStringLiteral("KOPIA"));
    for (const Zadanie& z : zadania) {
        EXPECT_EQ(z.drukarka, "Biuro");
        // Both sheets must carry the saved note's number, which shows that printing did not move
        // on to another row or number after the save.
        EXPECT_EQ(z.numer, numer(5));
    }
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

TEST_F(Nota, PdfOfASavedNoteAndEscapeCloses)
{
    nowa();
    // No PDF printer chosen on the "Administracja" tab.
    Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(-1);
    // With no PDF printer selected the click must end in a message and leave the editor open,
    // before a file name is asked for; no path has been queued here.
    n().sbtnDrukujPDF->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Błąd!"));
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Proszę wybrać drukarkę PDF w panelu Adminstracja"));
    EXPECT_TRUE(n().isVisible());

    n().BitBtn1->click();
    n().BitBtn3->click();
    // Only the corrected text is changed, so finding Nakrętka M8 in the PDF later proves that the
    // edited memo, not the invoice's items, was printed.
    n().DBMemo1->setPlainText(
        n().DBMemo1->toPlainText().replace(QStringLiteral("Nakrętka"), QStringLiteral("Nakrętka M8")));
    // Saves a picture of the editor for viewing by hand when the variable names a file; no
    // assertion depends on it.
    if (qEnvironmentVariableIsSet("K7_ZRZUT_NOTY"))
        n().grab().save(qEnvironmentVariable("K7_ZRZUT_NOTY"));
    Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox1->findText(k7::Printers::pdfName()));
    const QString plik = folder.filePath(QStringLiteral("nota.pdf"));
    // Queued before the click, which asks for the file to write.
    boxes->answerPath(plik);
    n().sbtnDrukujPDF->click();
    // The switch that sends printing to a PDF must be off again afterwards, or the next ordinary
    // print would go to a file as well.
    EXPECT_FALSE(o->Uslugi().edytor->WydrukDoPdf());
    EXPECT_EQ(noty(), 1);
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = k7test::pdfText(plik);
    for (const QString& s :
         {QStringLiteral("Nota korygująca"), numer(5), QStringLiteral("ORYGINAŁ"), QStringLiteral("KOPIA"),
          QStringLiteral("FV/1"), QStringLiteral("Żuraw Sp. z o.o."), QStringLiteral("Klient Źródło"),
          QStringLiteral("Treść korygowana"), QStringLiteral("Treść prawidłowa"),
          QStringLiteral("Nakrętka M8"), QStringLiteral("12102000000000123456789012"),
          QStringLiteral("Osoba upoważniona do otrzymania noty korygującej")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString();
    // The extracted text has one form feed for each page, so two of them mean two pages.
    EXPECT_EQ(t.count(QStringLiteral("\f")), 2) << "two pages: the original and the copy";
    if (qEnvironmentVariableIsSet("K7_PDF_NOTY"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_NOTY"));

    // Escape inside a text closes the window and drops what was not saved.
    nowa();
    // The focus is put in the memo so that the key arrives there first; the window closes only if
    // the memo does not keep Escape to itself.
    n().DBMemo1->setFocus();
    QTest::keyClick(n().DBMemo1, Qt::Key_Escape);
    EXPECT_FALSE(n().isVisible());
    // Still the one note saved with the PDF, so the note begun after it was not stored.
    EXPECT_EQ(noty(), 1);
}

} // namespace
