// The accounting note: the editor on a real database (number, saving with its counter, refusals,
// completion, the stored-texts panel), its two printouts, and the archive.

#include "documents/strony_fixture.h"
#include "editor/TabWystaw.h"
#include "platform/widgets/MessageService.h"
#include "support/Zakladki.h"

#include "data/BledyPolaczenia.h"
#include "documents/archnksg.h"
#include "documents/nksg.h"
#include "documents/nksg_rep.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/NumberInput.h"
#include "support/InneStanowisko.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <chrono>
#include <thread>

using k7::MessageButton;

namespace {

// Types a text key by key as a keyboard does, Polish letters included (their key is their capital).
void wpisz(QWidget* w, const QString& tekst)
{
    for (const QChar c : tekst) {
        const auto k = Qt::Key(c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode()));
        QTest::sendKeyEvent(QTest::Press, w, k, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, k, QString(c), Qt::NoModifier);
    }
}

} // namespace

TEST(UzupelnianieNoty, TheFirstCandidateThatBeginsWithTheTextDecides)
{
    const QStringList k{QStringLiteral("Obciążenie za transport"), QStringLiteral("obciążenie za paliwo")};
    const struct
    {
        const char* tekst;
        const char* wynik; // nullptr: nothing changes
        int poczatek, dlugosc;
    } przypadki[] = {
        {"o", "obciążenie za transport", 1, 22},
        {"OBC", "OBCiążenie za transport", 3, 20},
        {"obciążenie za t", "obciążenie za transport", 15, 8},
        {"obciążenie za p", "obciążenie za paliwo", 15, 5},
        {"", nullptr, 0, 0},
        {"x", nullptr, 0, 0},
        // A candidate as long as the text ends the search, although the next one is longer.
        {"obciążenie za transport", nullptr, 0, 0},
    };
    for (const auto& p : przypadki) {
        const auto u = Uzupelnij(QString::fromUtf8(p.tekst), k);
        SCOPED_TRACE(p.tekst);
        if (!p.wynik) {
            EXPECT_FALSE(u.has_value());
            continue;
        }
        ASSERT_TRUE(u.has_value());
        EXPECT_EQ(u->tekst, QString::fromUtf8(p.wynik));
        EXPECT_EQ(u->poczatek, p.poczatek);
        EXPECT_EQ(u->dlugosc, p.dlugosc);
    }
}

TEST(UzupelnianieNoty, LettersKeypadFunctionAndPunctuationKeysComplete)
{
    const struct
    {
        int klawisz;
        Qt::KeyboardModifiers mod;
        bool uzupelnia;
    } przypadki[] = {
        {Qt::Key_A, {}, true},
        {Qt::Key_Z, Qt::ShiftModifier, true},
        {0x105 /* ą */, {}, true},
        {Qt::Key_5, Qt::KeypadModifier, true},
        {Qt::Key_F5, {}, true},
        {Qt::Key_Comma, {}, true},
        {Qt::Key_Minus, {}, true},
        {Qt::Key_5, {}, false},
        {Qt::Key_Space, {}, false},
        {Qt::Key_Backspace, {}, false},
        {Qt::Key_Delete, {}, false},
        {Qt::Key_Return, {}, false},
        {Qt::Key_Enter, Qt::KeypadModifier, false},
        {Qt::Key_Left, {}, false},
        {Qt::Key_Home, {}, false},
        {Qt::Key_Shift, {}, false},
        {Qt::Key_Control, {}, false},
        {Qt::Key_Meta, {}, false},
        {Qt::Key_Menu, {}, false},
        {Qt::Key_Exclam, Qt::ShiftModifier, false}, // Shift+1 is still the digit key
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KlawiszUzupelnia(p.klawisz, p.mod), p.uzupelnia) << std::hex << p.klawisz;
}

class NotaKsiegowa : public stronytest::Strony
{
protected:
    void TearDown() override
    {
        if (okno) {
            delete okno->findChild<Tnotaksg*>();
            delete okno->findChild<Tarch_nksg*>();
        }
        Strony::TearDown();
    }
    Tnotaksg* otworz()
    {
        Tnotaksg& n = NotaKsiegowaOkna(*okno);
        n.show();
        QCoreApplication::processEvents();
        return &n;
    }
    // A note for KLIENT typed into the open editor.
    Tnotaksg* wpisana(const QString& tresc = QStringLiteral("Obciążenie za transport"))
    {
        Tnotaksg* n = otworz();
        n->ComboBox2->setEditText(QStringLiteral("KLIENT"));
        n->DBMemo1->setPlainText(tresc);
        n->ed_obciaza->setText(QStringLiteral("1500"));
        n->ed_uznaje->setText(QString());
        return n;
    }
    int notyWBazie() { return wartosc(QStringLiteral("SELECT COUNT(*) FROM NOTYKSG")).toInt(); }
    int licznik()
    {
        return wartosc(QStringLiteral("SELECT NR_NK FROM NUMERACJE WHERE ID_NUMERACJI = 1")).toInt();
    }
};

TEST_F(NotaKsiegowa, ProposesTheNumberSavesTheNoteAndRaisesTheCounter)
{
    Tnotaksg* n = otworz();
    EXPECT_EQ(n->windowTitle(), QStringLiteral("Nota Księgowa"));
    EXPECT_EQ(n->ed_nr->text(), QStringLiteral("12/%1").arg(QDate::currentDate().year()));
    EXPECT_EQ(n->ComboBox1->currentText(), QStringLiteral("FIRMA"));
    EXPECT_TRUE(n->ComboBox2->currentText().isEmpty());
    EXPECT_GE(n->ComboBox2->findText(QStringLiteral("KLIENT")), 0);
    EXPECT_EQ(n->ed_uznaje->text(), QStringLiteral("0,00"));
    EXPECT_EQ(n->ed_obciaza->text(), QStringLiteral("0,00"));

    // A later opening keeps the date last shown and takes the number's year from it.
    n->cb_data->setDate(QDate(2025, 3, 3));
    boxes->answer(k7::MessageButton::No);
    n->btnZamknij->click();
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Zapisać zmiany w dokumencie?")});
    boxes->clear();
    n = wpisana();
    EXPECT_EQ(n->cb_data->date(), QDate(2025, 3, 3));
    EXPECT_EQ(n->ed_nr->text(), QStringLiteral("12/2025"));

    // A number of the user's own still raises the counter.
    n->ed_nr->setText(QStringLiteral("N-własny"));
    n->btnSave->click();
    EXPECT_FALSE(n->isVisible());
    EXPECT_TRUE(boxes->records().isEmpty()) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(notyWBazie(), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT NR_NK FROM NOTYKSG")).toString(), QStringLiteral("N-własny"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT DATA_WY FROM NOTYKSG")).toDate(), QDate(2025, 3, 3));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT WYSTAWCA || '|' || ODBIORCA FROM NOTYKSG")).toString(),
              QStringLiteral("FIRMA|KLIENT"));
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT OBCIAZA FROM NOTYKSG")).toDouble(), 1500.0);
    EXPECT_TRUE(wartosc(QStringLiteral("SELECT UZNAJE FROM NOTYKSG")).isNull()); // empty box: no amount
    EXPECT_EQ(wartosc(QStringLiteral("SELECT TRESC FROM NOTYKSG")).toString(),
              QStringLiteral("Obciążenie za transport"));
    EXPECT_EQ(licznik(), 13);
    EXPECT_TRUE(n->ostatnie_tresci.contains(QStringLiteral("Obciążenie za transport")));

    // The next note proposes the raised counter, and its text shows in the panel.
    n = otworz();
    EXPECT_EQ(n->ed_nr->text(), QStringLiteral("13/2025"));
    ASSERT_EQ(n->DBCtrlGrid1->count(), 1);
    EXPECT_EQ(n->DBCtrlGrid1->item(0)->text(), QStringLiteral("Obciążenie za transport"));
}

TEST_F(NotaKsiegowa, AFailedCounterStoresNoNoteAndKeepsTheDialogOpen)
{
    db->execSql(QStringLiteral("CREATE EXCEPTION E_LICZNIK 'licznik zablokowany'"));
    db->execSql(QStringLiteral(
        "CREATE TRIGGER T_LICZNIK FOR NUMERACJE BEFORE UPDATE AS BEGIN EXCEPTION E_LICZNIK; END"));
    Tnotaksg* n = wpisana();
    const QString numer = n->ed_nr->text();
    n->btnSave->click();
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(boxes->texts(), QStringList{k7::failureText(k7::EDatabaseError(QString()))});
    EXPECT_EQ(notyWBazie(), 0);
    EXPECT_EQ(licznik(), 12);
    EXPECT_EQ(n->ed_nr->text(), numer);

    // Once the counter can move, the same note is saved under the same number and the counter passes it.
    db->execSql(QStringLiteral("DROP TRIGGER T_LICZNIK"));
    n->btnSave->click();
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(notyWBazie(), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT NR_NK FROM NOTYKSG")).toString(), numer);
    EXPECT_EQ(licznik(), 13);
}

// The lists cannot be read again after the note's commit (a lost server): the box says the note was saved,
// the dialog closes as saved, and a further "Zapisz" stores nothing and moves no counter.
TEST_F(NotaKsiegowa, AFailingRefreshAfterTheSaveLeavesTheNoteSavedOnce)
{
    Tnotaksg* n = wpisana();
    const k7::db::DataSet::Handler byl = e->Noty_KSG->afterScroll();
    e->Noty_KSG->setAfterScroll(
        [](k7::db::DataSet&) { throw k7::EDatabaseError(QStringLiteral("lista nie do odczytania")); });
    n->btnSave->click();
    e->Noty_KSG->setAfterScroll(byl);
    EXPECT_EQ(notyWBazie(), 1);
    EXPECT_EQ(licznik(), 13);
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].startsWith(QString::fromUtf8(NaglowekPoZapisie)))
        << boxes->texts()[0].toStdString();
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->result(), QDialog::Accepted);
    EXPECT_TRUE(n->zapisana());

    boxes->clear();
    n->btnSave->click();
    QTest::keyClick(n->DBMemo1, Qt::Key_Escape);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(notyWBazie(), 1);
    EXPECT_EQ(licznik(), 13);

    // The next note, numbered from the counter the failed refresh left on the screen, is refused by name.
    n = wpisana();
    const QString numer = wartosc(QStringLiteral("SELECT NR_NK FROM NOTYKSG")).toString();
    ASSERT_EQ(n->ed_nr->text(), numer);
    n->btnSave->click();
    EXPECT_EQ(
        boxes->texts(),
        QStringList{QStringLiteral("Nota księgowa o numerze %1 już istnieje. Nota nie została zapisana.")
                        .arg(numer)});
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(notyWBazie(), 1);
    EXPECT_EQ(licznik(), 13);
}

// Two desks given one number: the other stores its note under it (its counter raised, not yet committed)
// while this one saves. This save waits for the numbering's row, then sees the other's note and is refused
// by name; one note stands and the counter moved once.
TEST_F(NotaKsiegowa, TwoDesksGivenOneNumberStoreItOnce)
{
    Tnotaksg* n = wpisana();
    const QString numer = n->ed_nr->text();
    k7test::InneStanowisko inny(
        e->DB->database(),
        {{QStringLiteral("UPDATE NUMERACJE SET NR_NK = COALESCE(NR_NK, 0) + 1 WHERE ID_NUMERACJI = 1"), {}},
         {QStringLiteral("INSERT INTO NOTYKSG (NR_NK, WYSTAWCA, ODBIORCA, TRESC) VALUES (:NR, 'FIRMA', 'KLIENT', "
                         "'Z drugiego stanowiska')"),
          {{QStringLiteral("NR"), numer}}}},
        300);
    n->btnSave->click();
    ASSERT_EQ(inny.zaczekaj(), "");
    EXPECT_EQ(boxes->texts(),
              QStringList{QStringLiteral("Nota księgowa o numerze %1 już istnieje. Nota nie została zapisana.")
                              .arg(numer)});
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(notyWBazie(), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT TRESC FROM NOTYKSG")).toString(),
              QStringLiteral("Z drugiego stanowiska"));
    EXPECT_EQ(licznik(), 13);
}

TEST_F(NotaKsiegowa, RefusesWhatCouldNotBeStoredOrReadBack)
{
    const QString dlugi = QString(31, QLatin1Char('K'));
    const QString pelny = QString(30, QLatin1Char('K'));
    for (const QString& ident : {dlugi, pelny})
        db->execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (:I, 'Długi')"),
                    {{QStringLiteral("I"), ident}});
    e->Kontrahenci->refresh();

    Tnotaksg* n = wpisana();
    n->ComboBox2->setEditText(dlugi);
    n->btnSave->click();
    ASSERT_EQ(boxes->records().size(), 1);
    EXPECT_EQ(boxes->records()[0].caption, QStringLiteral("Uwaga"));
    EXPECT_TRUE(boxes->records()[0].text.contains(QStringLiteral("30 znaków")));
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(notyWBazie(), 0);

    // An amount that is no number is refused by its box's name and kept for correction; a point is
    // read like a comma.
    boxes->clear();
    n->ComboBox2->setEditText(pelny);
    n->ed_uznaje->setText(QStringLiteral("1,5x"));
    n->btnSave->click();
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].startsWith(QStringLiteral("Pole \"Uznaje\": \"1,5x\" nie jest liczbą.")))
        << boxes->texts()[0].toStdString();
    EXPECT_EQ(n->ed_uznaje->text(), QStringLiteral("1,5x"));
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(notyWBazie(), 0);
    EXPECT_EQ(licznik(), 12);

    n->ed_uznaje->setText(QStringLiteral("1.5"));
    n->btnSave->click();
    EXPECT_FALSE(n->isVisible());
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT UZNAJE FROM NOTYKSG")).toDouble(), 1.5);

    // A 30-character ident is stored whole, so the archive finds its contractor again.
    e->Noty_KSG->last();
    TQRMDForm wydruk(*e);
    EXPECT_TRUE(wydruk.WczytajZapisana());
    EXPECT_EQ(wydruk.QRMemo1.lines().value(0), QStringLiteral("Długi"));
}

TEST_F(NotaKsiegowa, TypingCompletesFromRecentNotes)
{
    Tnotaksg* n = otworz();
    n->ostatnie_tresci = {QStringLiteral("Obciążenie za transport"), QStringLiteral("obciążenie za paliwo"),
                          QStringLiteral("12 rat")};
    n->ostatnie_uzupelnienie.clear();
    n->DBMemo1->setFocus();
    wpisz(n->DBMemo1, QStringLiteral("o"));
    EXPECT_EQ(n->DBMemo1->toPlainText(), QStringLiteral("obciążenie za transport"));
    EXPECT_EQ(n->DBMemo1->textCursor().selectedText(), QStringLiteral("bciążenie za transport"));
    // Typing on replaces the selected rest; the first candidate holds until the text leaves it.
    wpisz(n->DBMemo1, QStringLiteral("bciążenie za p"));
    EXPECT_EQ(n->DBMemo1->toPlainText(), QStringLiteral("obciążenie za paliwo"));
    EXPECT_EQ(n->DBMemo1->textCursor().selectedText(), QStringLiteral("aliwo"));

    // A digit of the main row never completes; one of the keypad does.
    n->DBMemo1->clear();
    QTest::keyClick(n->DBMemo1, Qt::Key_1);
    EXPECT_EQ(n->DBMemo1->toPlainText(), QStringLiteral("1"));
    n->DBMemo1->clear();
    QTest::keyClick(n->DBMemo1, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(n->DBMemo1->toPlainText(), QStringLiteral("12 rat"));
}

TEST_F(NotaKsiegowa, StoredTextsPanelButtonDragAndKeys)
{
    for (const char* t : {"b: zwrot kaucji", "A: odsetki"})
        db->execSql(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, TRESC) VALUES (:T, :T)"),
                    {{QStringLiteral("T"), QString::fromUtf8(t)}});
    e->Noty_KSG->refresh();
    oknotest::ustawienia(folder).writeBool(QStringLiteral("NotyKsiegowe"), QStringLiteral("Podpowiedzi"),
                                           true);

    Tnotaksg* n = otworz();
    ASSERT_TRUE(n->panelWidoczny());
    EXPECT_EQ(n->sbShowNotes->text(), QStringLiteral("<<"));
    ASSERT_EQ(n->DBCtrlGrid1->count(), 2); // every distinct text, letter case ignored in the order
    EXPECT_EQ(n->DBCtrlGrid1->item(0)->text(), QStringLiteral("A: odsetki"));
    // The completion list starts with the table's last row.
    EXPECT_EQ(n->ostatnie_tresci,
              (QStringList{QStringLiteral("A: odsetki"), QStringLiteral("b: zwrot kaucji")}));

    n->DBCtrlGrid1->setCurrentRow(1);
    EXPECT_TRUE(n->DBMemo1DragOver(n->DBCtrlGrid1));
    EXPECT_FALSE(n->DBMemo1DragOver(n->ed_nr));
    n->DBMemo1DragDrop(n->ed_nr);
    EXPECT_TRUE(n->DBMemo1->toPlainText().isEmpty());
    n->DBMemo1DragDrop(n->DBCtrlGrid1);
    EXPECT_EQ(n->DBMemo1->toPlainText(), QStringLiteral("b: zwrot kaucji"));
    n->DBCtrlGrid1->setCurrentRow(0);
    n->sbWstawTresc->click();
    EXPECT_EQ(n->DBMemo1->toPlainText(), QStringLiteral("A: odsetki"));

    // Esc in a text box that holds text asks first; going back keeps the text.
    boxes->answer(k7::MessageButton::Cancel);
    QTest::keyClick(n->DBMemo1, Qt::Key_Escape);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->DBMemo1->toPlainText(), QStringLiteral("A: odsetki"));

    // A key in the number box hides the panel and still types.
    n->ed_nr->clear();
    QTest::keyClick(n->ed_nr, Qt::Key_X);
    EXPECT_FALSE(n->panelWidoczny());
    EXPECT_EQ(n->sbShowNotes->text(), QStringLiteral(">>"));
    EXPECT_EQ(n->ed_nr->text(), QStringLiteral("x"));
    // With the panel hidden, Esc there closes without saving once the work is dropped, and the panel's
    // state is remembered.
    boxes->answer(k7::MessageButton::No);
    QTest::keyClick(n->ed_nr, Qt::Key_Escape);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(notyWBazie(), 2);
    EXPECT_FALSE(oknotest::ustawienia(folder).readBool(QStringLiteral("NotyKsiegowe"),
                                                       QStringLiteral("Podpowiedzi"), true));

    // An empty panel empties the note's text.
    db->execSql(QStringLiteral("DELETE FROM NOTYKSG"));
    n = otworz();
    n->DBMemo1->setPlainText(QStringLiteral("coś"));
    n->sbWstawTresc->click();
    EXPECT_TRUE(n->DBMemo1->toPlainText().isEmpty());
    // Esc in the empty text box closes.
    QTest::keyClick(n->DBMemo1, Qt::Key_Escape);
    EXPECT_FALSE(n->isVisible());
}

// An amount that is no number, or a date typed that is none (31.02), stops the printout and the save with a
// box naming it; nothing prints with the date before the typing or an amount of 0.
TEST_F(NotaKsiegowa, AnAmountOrADateThatDoesNotReadStopsThePrintAndTheSave)
{
    Tnotaksg* n = wpisana();
    n->ed_obciaza->setText(QStringLiteral("15x"));
    n->btnDrukuj->click();
    EXPECT_TRUE(zadania.empty());
    EXPECT_EQ(boxes->texts(),
              QStringList{k7::numberRefusalText(QStringLiteral("Obciąża"), QStringLiteral("15x"))});
    n->ed_obciaza->setText(QStringLiteral("1500"));

    n->cb_data->setDate(QDate(2025, 3, 3));
    n->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(n));
    QLineEdit* tekst = n->cb_data->findChild<QLineEdit*>();
    n->cb_data->setFocus();
    QTest::mouseClick(tekst, Qt::LeftButton, {}, QPoint(3, tekst->height() / 2));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31.02.2025"));
    for (QPushButton* b : {n->btnDrukuj, n->btnSave}) {
        boxes->clear();
        b->click();
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join('|').toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("\"31.02.2025\" nie jest poprawną datą")))
            << boxes->texts()[0].toStdString();
    }
    EXPECT_TRUE(zadania.empty());
    EXPECT_EQ(notyWBazie(), 0);
    EXPECT_EQ(n->cb_data->date(), QDate(2025, 3, 3));
}

TEST_F(NotaKsiegowa, PrintsTheNoteBeingWrittenAsTyped)
{
    Tnotaksg* n = wpisana(QStringLiteral("Za transport z 3 marca"));
    n->cb_data->setDate(QDate(2025, 3, 3));
    n->btnDrukuj->click();
    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    const k7::report::Document& d = zadania[0].strony;
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.text("QRLabel4"), QStringLiteral("Nota ksiegowa nr"));
    EXPECT_EQ(d.text("QRLabel5"), n->ed_nr->text());
    EXPECT_EQ(d.text("QRLabel6"), QStringLiteral("03.03.2025"));
    EXPECT_EQ(d.text("obc"), QStringLiteral("1500,00 zł"));
    EXPECT_EQ(d.text("uzn"), QStringLiteral("0,00 zł"));
    EXPECT_EQ(d.text("tresc"), QStringLiteral("Za transport z 3 marca"));
    EXPECT_EQ(d.text("QRMemo2"), QStringLiteral("Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.\n"
                                                "ul. Łąkowa 7, 30-001 Kraków\n"
                                                "NIP: 677-000-11-22 • REGON: 350000123\n"
                                                "tel. 12 345 67 89 • fax: 12 345 67 90\n"
                                                "e-mail: biuro@zuraw.pl"));
    EXPECT_EQ(d.text("QRMemo1"), QStringLiteral("Zakład Ślusarski Gęś i Syn\n"
                                                "ul. Długa 1, 31-147 Kraków Polska\n"
                                                "NIP: 525-111-22-33"));
    EXPECT_EQ(d.text("QRLabel12"), QStringLiteral("(główny księgowy)"));
    // The note stays unsaved and the editor open.
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(notyWBazie(), 0);

    n->btnPodglad->click();
    ASSERT_EQ(zadania.size(), 2u);
    EXPECT_EQ(zadania[1].nazwa, QStringLiteral("podgląd"));
    EXPECT_FALSE(okno->podglad_otwarty);

    // Without a recipient nothing is made.
    n->ComboBox2->setEditText(QString());
    n->btnDrukuj->click();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Sprzedawca lub kontrahent nie zostali wybrani.")});
    n->ComboBox2->setEditText(QStringLiteral("klient")); // idents are exact
    n->btnDrukuj->click();
    EXPECT_EQ(boxes->texts().value(1), QStringLiteral("Nie znaleziono kontrahenta"));
    EXPECT_EQ(zadania.size(), 2u);
}

TEST_F(NotaKsiegowa, PartyBlocksOfTheTwoFills)
{
    db->execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, KOD, MIEJSCOWOSC) VALUES ('GOLY', "
                               "'Gołębiewski', '00-950', 'Warszawa')"));
    db->execSql(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, REGON) VALUES "
                               "('REGON', 'Regon Sp.', 'Polna 2', '01-001', 'Łódź', '1234')"));
    e->Kontrahenci->refresh();
    e->Sprzedawcy->refresh();
    ASSERT_TRUE(e->Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("GOLY")));
    ASSERT_TRUE(e->Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("REGON")));
    EXPECT_EQ(BlokStronyNoty(*e->Kontrahenci, true, false),
              (QStringList{QStringLiteral("Gołębiewski"), QStringLiteral("00-950 Warszawa")}));
    EXPECT_EQ(BlokStronyNoty(*e->Kontrahenci, true, true),
              (QStringList{QStringLiteral("Gołębiewski"), QStringLiteral(", 00-950 Warszawa"), QString(),
                           QString(), QString(), QString()}));
    EXPECT_EQ(BlokStronyNoty(*e->Sprzedawcy, false, false),
              (QStringList{QStringLiteral("Regon Sp."), QStringLiteral("Polna 2, 01-001 Łódź"),
                           QStringLiteral(" • REGON: 1234")}));
    EXPECT_EQ(BlokStronyNoty(*e->Sprzedawcy, false, true).size(), 5);
}

TEST_F(NotaKsiegowa, ArchiveFindsPrintsAndDeletesTheSavedNote)
{
    Tnotaksg* n = wpisana(QStringLiteral("Obciążenie za transport"));
    n->cb_data->setDate(QDate(2025, 3, 3)); // the proposed number keeps the year it was made with
    const QString numer = n->ed_nr->text();
    n->btnSave->click();
    ASSERT_EQ(notyWBazie(), 1);

    Tarch_nksg* a = &ArchiwumNotOkna(*okno);
    a->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Archiwum: noty księgowe"));
    ASSERT_EQ(a->DBGrid1->model()->rowCount(), 1);
    QStringList tytuly;
    for (int c = 0; c < a->DBGrid1->columnCount(); ++c)
        tytuly << a->DBGrid1->column(c).title;
    EXPECT_EQ(tytuly, (QStringList{"Numer noty", "Wystawca", "Odbiorca", "Uznaje", "Obciaza", "Treść"}));
    EXPECT_EQ(a->DBGrid1->model()->index(0, 4).data().toString(), QStringLiteral("1500,00"));

    a->btnDrukuj->click();
    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    const k7::report::Document& d = zadania[0].strony;
    EXPECT_EQ(d.text("QRLabel5"), numer);
    EXPECT_EQ(d.text("QRLabel6"), QStringLiteral("03.03.2025"));
    EXPECT_EQ(d.text("obc"), QStringLiteral("1500,00 zł"));
    EXPECT_EQ(d.text("uzn"), QStringLiteral("0,00 zł"));
    EXPECT_EQ(d.text("QRMemo1").split('\n').size(), 6);
    a->btnPodglad->click();
    ASSERT_EQ(zadania.size(), 2u);
    EXPECT_EQ(zadania[1].strony.text("tresc"), QStringLiteral("Obciążenie za transport"));

    // The stored note as a PDF a customer reads.
    TQRMDForm wydruk(*e);
    ASSERT_TRUE(wydruk.WczytajZapisana());
    const QString pdf = folder.filePath(QStringLiteral("nota.pdf"));
    ASSERT_TRUE(wydruk.QuickRep1.exportPdf(pdf));
    const QString tekst = stronytest::tekstPdf(pdf);
    EXPECT_TRUE(tekst.contains(numer));
    for (const char* t : {"Nota ksiegowa nr", "Obciążyliśmy", "TREŚĆ", "Uznaliśmy", "1500,00 zł",
                          "Obciążenie za transport", "Zakład Ślusarski Gęś i Syn", "(główny księgowy)"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();

    // No keeps the note; Yes deletes it; the counter stays where the save left it.
    boxes->answer(MessageButton::No);
    a->btnNav05->click();
    ASSERT_EQ(boxes->records().size(), 1);
    EXPECT_EQ(boxes->records()[0].caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(boxes->records()[0].text, QStringLiteral("Czy na pewno usunąć wybraną pozycję ?"));
    EXPECT_EQ(notyWBazie(), 1);
    boxes->answer(MessageButton::Yes);
    a->btnNav05->click();
    EXPECT_EQ(notyWBazie(), 0);
    EXPECT_EQ(a->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(licznik(), 13);
    // With nothing left, delete asks nothing and printing finds no seller.
    boxes->clear();
    a->btnNav05->click();
    EXPECT_TRUE(boxes->records().isEmpty());
    a->btnDrukuj->click();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Nie znaleziono sprzedawcy")});
    EXPECT_EQ(zadania.size(), 2u);

    QTest::keyClick(a->DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(a->isVisible());
}

// Another workstation deletes the note and holds it until it commits, while this one's deletion from the
// archive waits for it: the box names the note and says this deletion did nothing; the list then shows what
// is stored. A row whose note another workstation deleted and whose number it gave to a new note is refused
// naming the number, and the new note stays.
TEST_F(NotaKsiegowa, ADeletionInTheArchiveMeetingAnotherWorkstationsNamesTheNote)
{
    Tnotaksg* n = wpisana(QStringLiteral("Obciążenie za transport"));
    const QString numer = n->ed_nr->text();
    n->btnSave->click();
    ASSERT_EQ(notyWBazie(), 1);
    Tarch_nksg* a = &ArchiwumNotOkna(*okno);
    a->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(a->DBGrid1->model()->rowCount(), 1);

    k7::db::Connection inny(e->DB->database());
    inny.open();
    inny.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
    inny.execSql(QStringLiteral("DELETE FROM NOTYKSG WHERE NR_NK = :NR"), {{QStringLiteral("NR"), numer}});
    std::thread konczy([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        inny.commit();
    });
    boxes->clear();
    boxes->answer(MessageButton::Yes);
    a->btnNav05->click();
    konczy.join();
    EXPECT_EQ(
        boxes->texts(),
        (QStringList{QStringLiteral("Czy na pewno usunąć wybraną pozycję ?"),
                     QStringLiteral("Inne stanowisko zmieniło lub usunęło w międzyczasie dokument %1 albo "
                                    "dokument z nim powiązany. Nota %1 nie została usunięta; spróbuj "
                                    "ponownie za chwilę.")
                         .arg(numer)}));
    EXPECT_EQ(notyWBazie(), 0);
    EXPECT_EQ(a->DBGrid1->model()->rowCount(), 0);

    n = wpisana(QStringLiteral("Obciążenie za opakowania"));
    const QString druga = n->ed_nr->text();
    n->btnSave->click();
    e->Noty_KSG->refresh();
    ASSERT_EQ(a->DBGrid1->model()->rowCount(), 1);
    inny.execSql(QStringLiteral("DELETE FROM NOTYKSG WHERE NR_NK = :NR"), {{QStringLiteral("NR"), druga}});
    inny.execSql(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, TRESC) VALUES (:NR, 'Inna nota')"),
                 {{QStringLiteral("NR"), druga}});
    boxes->clear();
    boxes->answer(MessageButton::Yes);
    a->btnNav05->click();
    EXPECT_EQ(boxes->texts(),
              (QStringList{QStringLiteral("Czy na pewno usunąć wybraną pozycję ?"),
                           QStringLiteral("Dokument nr %1 został usunięty na innym stanowisku, a jego numer ma "
                                          "teraz inny dokument.\nNie zapisano: usunięcie noty księgowej %1. "
                                          "Zacznij od nowa od właściwego dokumentu.")
                               .arg(druga)}));
    EXPECT_EQ(inny.selectValue(QStringLiteral("SELECT TRESC FROM NOTYKSG WHERE NR_NK = :NR"),
                               {{QStringLiteral("NR"), druga}})
                  .toString(),
              QStringLiteral("Inna nota"));
}

TEST_F(NotaKsiegowa, ArchiveRefusesANoteWhoseIssuerIsGone)
{
    db->execSql(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, WYSTAWCA, ODBIORCA, TRESC) VALUES ('1/2025', "
                               "'USUNIETY', 'KLIENT', 't')"));
    e->Noty_KSG->refresh();
    Tarch_nksg* a = &ArchiwumNotOkna(*okno);
    a->show();
    e->Noty_KSG->first();
    a->btnPodglad->click();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Nie znaleziono sprzedawcy")});
    EXPECT_TRUE(zadania.empty());
}

TEST_F(NotaKsiegowa, RecipientsOfAGroupAreItsVisibleMembers)
{
    const QString grupa = QStringLiteral("Firmy O'Briena");
    db->execSql(QStringLiteral("INSERT INTO GRUPYK (IDENT) VALUES (:G)"), {{QStringLiteral("G"), grupa}});
    db->execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY) VALUES ('UKRYTY', 'x', 1)"));
    db->execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY) VALUES ('OBCY', 'y', 0)"));
    for (const char* k : {"KLIENT", "UKRYTY"})
        db->execSql(QStringLiteral("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES (:G, :K)"),
                    {{QStringLiteral("G"), grupa}, {QStringLiteral("K"), QString::fromLatin1(k)}});
    Zakladka<TTabWystaw>(*okno).CB_Grupy_K->addItem(grupa);
    Zakladka<TTabWystaw>(*okno).CB_Grupy_K->setCurrentText(grupa);
    ASSERT_EQ(Zakladka<TTabWystaw>(*okno).CB_Grupy_K->currentText(), grupa);
    Tnotaksg* n = otworz();
    QStringList odbiorcy;
    for (int i = 0; i < n->ComboBox2->count(); ++i)
        odbiorcy << n->ComboBox2->itemText(i);
    EXPECT_EQ(odbiorcy, QStringList{QStringLiteral("KLIENT")});
    EXPECT_TRUE(boxes->records().isEmpty());
}

TEST_F(NotaKsiegowa, TheEditorAndTheArchiveGoWithTheWindowBeforeItsDataModule)
{
    const QPointer<QObject> edytor(otworz()), archiwum(&ArchiwumNotOkna(*okno));
    bool przedModulem = false;
    QObject::connect(okno->Engine, &QObject::destroyed,
                     [&] { przedModulem = edytor.isNull() && archiwum.isNull(); });
    m_okno.reset();
    okno = nullptr;
    EXPECT_TRUE(przedModulem);
}

