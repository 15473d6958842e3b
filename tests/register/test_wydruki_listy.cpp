// Printing stored documents from the "Faktury" tab on a real database: each sub-tab's printout, the PDF
// request, the flags put back, and the batch prints of the basic list.

#include "editor/TabWystaw.h"
#include "printouts/OperacjeEdytora.h"
#include "register/TabFaktury.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "common/RodzajeDokumentow.h"
#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/QR_Faktura_Koryg.h"
#include "corrections/pokoj_korekt.h"
#include "data/DB_Engine_FireBird.h"
#include "documents/kop_format.h"
#include "editor/Form_Faktury_Expo.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "printouts/DrukDokumentu.h"
#include "printouts/QR_Faktura_Expo.h"
#include "printouts/RejestrWydrukow.h"
#include "shell/TabAdministracja.h"
#include "support/RunProgram.h"
#include "support/Zakladki.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// One print job as the recorder saw it. The pages are held by value, so a test can still read them
// after the program has reused the report for another document.
struct Zadanie
{
    QString drukarka, nazwa, pdf;
    k7::report::Document strony;
};

// The texts one element printed, over every page.
QStringList Teksty(const k7::report::Document& d, const char* element)
{
    // The list gets one entry for each time the element was printed, in page order. Comparing it
    // whole therefore checks the number and the order of the entries as well as their text, and an
    // element that was not printed gives an empty list.
    QStringList l;
    for (const k7::report::Page& p : d.pages)
        for (const k7::report::PageItem* i : p.itemsOf(QString::fromLatin1(element)))
            l << i->text;
    return l;
}

// Fixture for the tests below: the shown main window on a database holding three basic invoices,
// two export invoices, one note and one receipt. Print jobs go to a recorder and previews to a
// counter, so a test sets up a list row, presses a button and reads what arrived in the fields.
class WydrukiListy : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        // The fake printer goes in before the base class builds the window, so that whatever reads
        // the printer list during start-up already finds "Biuro".
        k7::Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro")}, QStringLiteral("Biuro"));
        PokazaneOkno::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a window that may not have been made.
        if (HasFatalFailure())
            return;
        db = okno->Engine->DB;
        // The forms start-up makes beside the window.
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', AKTUALNY_NUMER = 1 WHERE ID_NUMERACJI = 1");
        // The seller and the customers are stored before the documents that name them by IDENT.
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, NAZWISKO, ULICA, KOD, MIEJSCOWOSC, ID_NUMERACJI) VALUES "
             "('FIRMA', 'Żuraw Sp. z o.o.', 'Nowak', 'ul. Łąkowa 7', '30-001', 'Kraków', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, ULICA, KOD, MIEJSCOWOSC, KRAJ, USUNIETY) "
             "VALUES "
             "('KLIENT', 'Klient Łódź', 'Kowalski', 'ul. Długa 1', '90-001', 'Łódź', 'Polska', 0)");
        // The doubled apostrophe is SQL's way of writing one, so the stored identity is O'Brien.
        // It makes the lookups of the parties cope with a quote inside the key.
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, ULICA, KOD, MIEJSCOWOSC, KRAJ, USUNIETY) "
             "VALUES "
             "('O''Brien', 'Pub O''Brien', 'Brien', 'Main St 2', 'D02', 'Dublin', 'Ireland', 0)");
        // The middle invoice belongs to the other customer. A printout that took its parties from
        // a neighbouring row would show "Klient Łódź" where "Pub O'Brien" is expected.
        faktura("1/05/2024", "KLIENT", "2024-05-02");
        faktura("2/05/2024", "O'Brien", "2024-05-10");
        faktura("3/05/2024", "KLIENT", "2024-05-20");
        // A line of net 100 agrees with the header that faktura() writes (100 + 23 = 123), so an
        // invoice differs from its lines only where a test changes the stored total.
        for (const char* nr : {"1/05/2024", "2/05/2024", "3/05/2024"})
            linia("WYST_POZYCJE", "NR_FAKTURY", nr, 1, "Śruba M8", 4, 100);
        // Export invoices: the second one's header and lines must never reach the first one's printout.
        eksport("E/1/2024", "KLIENT", "O'Brien", "10 kg", "EUR", "2024-05-08");
        // Buyer and receiver are swapped against E/1/2024, and the weight and currency differ too,
        // so each of these fields tells which of the two invoices was printed.
        eksport("E/2/2024", "O'Brien", "KLIENT", "99 kg", "USD", "2024-05-09");
        // The two lines of E/1/2024 come to 80 + 20 = 100 net, the amount stored in its header.
        linia("WYST_POZYCJE_EXPO", "NR_F_EXPO", "E/1/2024", 1, "Łożysko kulkowe", 2, 80, "8482.10", "Polska");
        linia("WYST_POZYCJE_EXPO", "NR_F_EXPO", "E/1/2024", 2, "Wałek", 1, 20, "8483.10", "Niemcy");
        linia("WYST_POZYCJE_EXPO", "NR_F_EXPO", "E/2/2024", 1, "Obca pozycja", 1, 5, "0000.00", "USA");
        // The note and the receipt both belong to 2/05/2024. Tests can then put the basic list on
        // 1/05/2024 and see whether a printout wrongly follows that row.
        exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST, TRESCPRZED, TRESCPO) VALUES "
             "('N/1/2024', '2/05/2024', '2024-05-11', 'stara', 'nowa')");
        exec("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA, MIEJSCE) VALUES ('KP1', '2/05/2024', 20, "
             "'2024-05-03', "
             "'Kraków')");
        // The rows were written by plain SQL behind the open tables, which have to be read again
        // to show them.
        odswiez();
        Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*okno).checkCzysc->setChecked(false);
        Zakladka<TTabWystaw>(*okno).checkBezNapisu->setChecked(true);
        Zakladka<TTabAdministracja>(*okno).checkZapis->setChecked(true);
        // findText gives -1 for a name that is not in the combo, and setting that index would
        // leave no printer chosen. The fake printer list installed at the start is what makes
        // "Biuro" available here.
        Zakladka<TTabAdministracja>(*okno).ComboBox2->setCurrentIndex(
            Zakladka<TTabAdministracja>(*okno).ComboBox2->findText(QStringLiteral("Biuro")));
        Zakladka<TTabAdministracja>(*okno).ComboBox1->setCurrentIndex(
            Zakladka<TTabAdministracja>(*okno).ComboBox1->findText(k7::Printers::pdfName()));
        okno->PageControl1->setCurrentIndex(1);
        podzakladka(0);
        // The recorder is kept in a field because the PDF tests take the hook off, so that a real
        // file is written, and then put the same one back. When awaria is set it throws before
        // recording, so a failed print leaves zadania empty.
        zapis = [this](const k7::report::PrintedJob& j) {
            if (awaria)
                throw k7::report::EPrintError(QStringLiteral("Drukarka odłączona"));
            // The document is copied out of the job, so the record does not depend on how long the
            // pointer stays valid after the hook returns.
            zadania.push_back({j.printerName, j.documentName, j.pdfFile, *j.document});
            return true;
        };
        k7::report::Report::setJobHook(zapis);
        // The window's preview flag is copied at the moment the preview opens. Reading it after
        // the click would be too late, because by then it must be false again.
        k7::report::Report::setPreviewHook([this](k7::report::PreviewWindow&) {
            ++podglady;
            podgladOtwarty = okno->podglad_otwarty;
        });
        // Messages shown during start-up are dropped, so that a test which expects no message sees
        // its own alone.
        boxes->clear();
    }
    void TearDown() override
    {
        // The hooks are static and their lambdas hold this fixture's address. They are removed
        // before the window closes, so that nothing printed later can call into a fixture that is
        // gone.
        k7::report::Report::setJobHook(nullptr);
        k7::report::Report::setPreviewHook(nullptr);
        PokazaneOkno::TearDown();
        // The fake printers are taken away last, after the window, in the reverse order of SetUp.
        k7::Printers::setFakeSystemPrinters(std::nullopt);
    }

    TForm_Engine_FireBird* e() const { return okno->Engine; }
    // The SQL literals hold Polish letters as UTF-8 and are decoded as such. Values that vary are
    // passed as named parameters.
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    QVariant val(const char* sql) { return db->selectValue(QString::fromUtf8(sql)); }
    // Reads the tables again after a change made by SQL, skipping those that are not open.
    // Faktury_zal, Faktury_koryg and the receipt query are not on this list, so a test that
    // changes their rows has to read them again itself.
    void odswiez()
    {
        for (k7::db::Table* t : {e()->Numeracje, e()->Sprzedawcy, e()->Kontrahenci, e()->Faktury,
                                 e()->Faktury_expo, e()->Faktury_Noty})
            if (t->isActive())
                t->refresh();
    }

    // Stores a basic invoice of kind 0 that is paid in full: 123 paid and 0 remaining. One date
    // serves as the issue, payment and sale date.
    void faktura(const char* nr, const char* kontrahent, const char* data)
    {
        exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
             "BRUTTO, DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, POZOSTALO, "
             "WALUTA, "
             "KURS, LICZOD, RABAT, MIES_SP, MIEJSCE_WYST) VALUES (:NR, 'FIRMA', :K, 0, 100, 23, 123, :D, :D, "
             ":D, 'Dzisiaj', 'gotówką', 0, 123, 0, 'zł', 1, 'netto', 0, 0, 'Kraków')",
             {{"NR", nr}, {"K", QString::fromUtf8(kontrahent)}, {"D", QDate::fromString(data, Qt::ISODate)}});
    }
    // An advance of the chain: its paid and remaining amounts and its link to the advance before it.
    void zaliczka(const char* nr, const char* poprzednia, double wplacono, double pozostalo)
    {
        // The kind is stored as its position in the program's own saving order, looked up here so
        // that the helper follows that list instead of repeating a number.
        exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, "
             "WARTOSCVAT, BRUTTO, DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, "
             "POZOSTALO, WALUTA, KURS, RABAT, MIES_SP, MIEJSCE_WYST) VALUES (:NR, :POD, 'FIRMA', 'KLIENT', "
             ":R, "
             "1000, 230, 1230, '2024-06-03', '2024-06-17', '2024-06-03', '14 dni', 'przelewem', 0, :W, :P, "
             "'zł', 1, 0, 0, 'Kraków')",
             {{"NR", nr},
              {"POD", poprzednia},
              {"R", RodzajeWKolejnosciZapisu().indexOf(QLatin1String(RodzajZaliczkowa))},
              {"W", wplacono},
              {"P", pozostalo}});
        // The single line of net 1000 matches the header's 1000 + 230 = 1230.
        linia("WYST_POZYCJE_ZAL", "NR_F_ZAL", nr, 1, "Projekt hali", 1, 1000);
    }
    // The buyer goes to ID_KONTRAHENTA and the receiver to ID_ODBIORCY; mind the order of the
    // arguments, as both are plain strings. The header has net 100 and no VAT, while its lines are
    // stored with VAT, so a header amount can be told from a sum of lines.
    void eksport(const char* nr, const char* kupujacy, const char* odbiorca, const char* waga,
                 const char* waluta, const char* data)
    {
        exec(
            "INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, ID_ODBIORCY, DATA_WYST, "
            "DATA_PL, WAGA, MIEJSCE_WYST, WARUNKI, NETTO, WARTOSCVAT, BRUTTO, WALUTA, FORMA_PL) VALUES (:NR, "
            "'FIRMA', :K, :O, :D, :D, :W, 'Gdańsk', 'FCA', 100, 0, 100, :WAL, 'przelewem')",
            {{"NR", nr},
             {"K", QString::fromUtf8(kupujacy)},
             {"O", QString::fromUtf8(odbiorca)},
             {"D", QDate::fromString(data, Qt::ISODate)},
             {"W", waga},
             {"WAL", waluta}});
    }
    // Stores one line of a document; the table and the key column decide which kind of document it
    // belongs to. The country is read only when a tariff code is given, so the two must be passed
    // together, as the export lines do.
    void linia(const char* tabela, const char* kolumna, const char* nr, int lp, const char* nazwa,
               double ilosc, double netto, const char* kod = nullptr, const char* kraj = nullptr)
    {
        // This stays empty for the documents whose line tables have no tariff code or country to
        // fill.
        QVariantMap inne;
        if (kod)
            inne = {{"KODTARYFY", kod}, {"KRAJ", QString::fromUtf8(kraj)}};
        oknotest::WstawLinie(*db, tabela, kolumna, nr, lp, nazwa, ilosc, netto, inne);
    }

    void podzakladka(int i)
    {
        // Qt reports a tab change only when the index really changes. If the tab already stood at
        // i while the window still remembers another sub-tab, no signal comes, so the handler is
        // called by hand below. The check of currentIndex leaves that out when the tab control did
        // not accept the index.
        Zakladka<TTabFaktury>(*okno).pgcFaktury->setCurrentIndex(i);
        if (Zakladka<TTabFaktury>(*okno).pgcFaktury->currentIndex() == i && okno->AktPodzakladka != i)
            Zakladka<TTabFaktury>(*okno).pgcFakturyChange(Zakladka<TTabFaktury>(*okno).pgcFaktury);
    }
    // Selects the row of the current list with the number in the column.
    void stanNa(k7::db::DataSet* lista, const char* kolumna, const char* numer)
    {
        // A fatal assertion in a helper ends the helper, not the test. If the number is not found
        // the failure is recorded, but the test goes on with the list standing on some other row.
        ASSERT_TRUE(lista->locate(QString::fromLatin1(kolumna), QString::fromUtf8(numer))) << numer;
    }
    // The names of the recorded jobs in the order they were printed.
    QStringList nazwy() const
    {
        QStringList l;
        for (const Zadanie& z : zadania)
            l << z.nazwa;
        return l;
    }
    // The editor holds another document, unsaved: its own number and one working line.
    void edytorWPracy()
    {
        // This number and the line text below match no stored document, so finding either on a
        // page means that the editor's content leaked into the printout.
        Zakladka<TTabWystaw>(*okno).ED_NrFaktury->setText(QStringLiteral("W edycji"));
        // The working lines must be empty at this point, because edytorNietkniety() expects to
        // find exactly the one row added here.
        k7::db::Table& robocze = *e()->pozycje;
        robocze.append();
        robocze.fieldByName(QStringLiteral("LP"))->setValue(1);
        robocze.fieldByName(QStringLiteral("NAZWA"))->setValue(QStringLiteral("Robocza pozycja"));
        robocze.fieldByName(QStringLiteral("ILOSC"))->setValue(3);
        robocze.post();
    }
    // Counterpart of edytorWPracy(): the number and the one working line must be as that helper
    // left them, and the editor's print flag must be down.
    void edytorNietkniety()
    {
        EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "W edycji");
        const k7::db::Table& robocze = *e()->pozycje;
        // The row count is a fatal check because the next line reads row 0, which must exist.
        ASSERT_EQ(robocze.rowCount(), 1);
        EXPECT_EQ(robocze.valueAt(0, robocze.fieldByName(QStringLiteral("NAZWA"))->index()).toString(),
                  QStringLiteral("Robocza pozycja"));
        EXPECT_FALSE(Zakladka<TTabWystaw>(*okno).flaga_wydruku);
    }
    // The editor's currency as the user picks it in its combo.
    void walutaEdytora(const QString& kod)
    {
        QComboBox* c = Zakladka<TTabWystaw>(*okno).CB_Waluta;
        // A currency the combo does not offer is added first, since findText would otherwise give
        // -1 and the selection would be cleared.
        if (c->findText(kod) < 0)
            c->addItem(kod);
        c->setCurrentIndex(c->findText(kod));
        // QComboBox sends activated for a user's choice and not for setCurrentIndex, so the signal
        // is sent by hand to run what a real pick would run.
        emit c->activated(c->currentIndex());
    }
    // The flags every action leaves behind.
    void flagiPrzywrocone()
    {
        // True is the resting state of this flag, unlike the two below. A print that left it false
        // would change what later actions on the list do.
        EXPECT_TRUE(Zakladka<TTabFaktury>(*okno).PrzejdzDoEdytora);
        EXPECT_FALSE(Zakladka<TTabWystaw>(*okno).znacznik_korekty);
        EXPECT_FALSE(okno->podglad_otwarty);
    }

    // Borrowed from the window's engine in SetUp; the fixture does not own it.
    k7::db::Connection* db = nullptr;
    // Jobs pile up over a test, so a test that prints more than once clears this before counting
    // again.
    std::vector<Zadanie> zadania;
    k7::report::Report::JobHook zapis;
    // Makes the recorder throw a print error in place of taking the job.
    bool awaria = false;
    // Number of previews opened, counted by the fixture's preview hook.
    int podglady = 0;
    // What the window's podglad_otwarty flag said while the latest preview was open.
    bool podgladOtwarty = false;
};

// The editor holds another document, unsaved: the printout shows the stored invoice as it is stored, and
// the editor keeps its own number, lines and modified state.
TEST_F(WydrukiListy, ABasicInvoiceIsPrintedAsStoredAndTheEditorKeepsItsUnsavedDocument)
{
    // The stored totals disagree with the lines: the printout shows the stored ones.
    exec("UPDATE FAKTURY SET BRUTTO = 999 WHERE NR_FAKTURY = '2/05/2024'");
    // The lists must carry the changed total before a row is chosen, otherwise the test would
    // start from the old 123.
    odswiez();
    const OperacjeEdytora& edytor = OperacjeEdytoraOkna(*okno);
    edytorWPracy();
    // saZmiany is a callable held in the structure, so the test first makes sure that it is set
    // and then calls it.
    ASSERT_TRUE(edytor.saZmiany);
    // The state is remembered, not assumed, because the test asks for it to stay the same,
    // whichever value it has after the typing.
    const bool zmiany = edytor.saZmiany();
    // The preview runs first and the print second in the same window, so the second round also
    // shows that the first one left nothing behind.
    for (bool wydruk : {false, true}) {
        SCOPED_TRACE(wydruk ? "print" : "preview");
        zadania.clear();
        podglady = 0;
        e()->L_Faktury->first();
        stanNa(e()->L_Faktury, "NR_FAKTURY", "2/05/2024");
        // SpeedButton28 prints and SpeedButton27 previews on whichever sub-tab is current; the
        // other tests use the same pair.
        QTest::mouseClick(wydruk ? Zakladka<TTabFaktury>(*okno).SpeedButton28
                                 : Zakladka<TTabFaktury>(*okno).SpeedButton27,
                          Qt::LeftButton);
        if (wydruk) {
            ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
            EXPECT_TRUE(zadania[0].nazwa.contains("2/05/2024")) << zadania[0].nazwa.toStdString();
            EXPECT_EQ(zadania[0].drukarka, "Biuro");
            const QString tekst = zadania[0].strony.allText();
            EXPECT_TRUE(tekst.contains("Pub O'Brien"));
            EXPECT_TRUE(tekst.contains(QStringLiteral("Śruba M8")));
            EXPECT_FALSE(tekst.contains("Robocza pozycja"));
            EXPECT_EQ(Teksty(zadania[0].strony, "QRLabel3"), QStringList{"2/05/2024"});
            // The stored 999 is printed, where adding up the line would have given 123.
            EXPECT_EQ(Teksty(zadania[0].strony, "QRLabel10"), QStringList{"999,00"});
            // The persons are those stored for the invoice's parties.
            EXPECT_EQ(Teksty(zadania[0].strony, "QRLabel49"), QStringList{"Nowak"});
            EXPECT_EQ(Teksty(zadania[0].strony, "QRLabel50"), QStringList{"Brien"});
        } else {
            EXPECT_EQ(podglady, 1);
            // The flag was up during the preview, and flagiPrzywrocone() below checks that it came
            // down again.
            EXPECT_TRUE(podgladOtwarty);
            EXPECT_TRUE(zadania.empty());
        }
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
        // The stored total is still 999 and there are still three invoices, so printing neither
        // recalculated the row nor saved the editor's document.
        EXPECT_NEAR(val("SELECT BRUTTO FROM FAKTURY WHERE NR_FAKTURY = '2/05/2024'").toDouble(), 999, 1e-9);
        EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), 3);
        EXPECT_EQ(okno->PageControl1->currentIndex(), 1) << "the user stays on the list";
        edytorNietkniety();
        EXPECT_EQ(edytor.saZmiany(), zmiany);
        flagiPrzywrocone();
    }
    // "PDF" from the popup menu writes the file and the request does not outlive it.
    const QString plik = folder.filePath("faktura.pdf");
    // The path is queued before the action runs, because the file question is answered from this
    // queue while the action is in progress.
    boxes->answerPath(plik);
    zadania.clear();
    QAction* pdf = nullptr;
    // The menu entry is found by its caption. If the caption changes, pdf stays null and the
    // assertion below stops the test before it is used.
    for (QAction* a : Zakladka<TTabFaktury>(*okno).PopupMenu1->actions())
        if (a->text() == QStringLiteral("Drukuj PDF"))
            pdf = a;
    ASSERT_NE(pdf, nullptr);
    // The recorder would take the job and no file would appear, so it is off for just this one
    // action.
    k7::report::Report::setJobHook(nullptr);
    pdf->trigger();
    k7::report::Report::setJobHook(zapis);
    // No answer left in the queue means that the question for the file name really was put.
    EXPECT_EQ(boxes->pendingAnswers(), 0) << "the file was asked for";
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with these five characters, so an empty or wrong file does not pass.
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    EXPECT_TRUE(zadania.empty());
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "W edycji");
    flagiPrzywrocone();
}

// An advance is printed from its stored row and lines, with the earlier advance of its chain, while the
// editor keeps another document.
TEST_F(WydrukiListy, AnAdvanceIsPrintedAsStoredWithItsChainAndTheEditorKeepsItsDocument)
{
    // The chain counts down one gross amount of 1230: the first advance pays 300 and leaves 930,
    // the second pays 400 of that and leaves 530.
    zaliczka("Z/1/2024", "", 300, 930);
    zaliczka("Z/2/2024", "Z/1/2024", 400, 530);
    Zakladka<TTabWystaw>(*okno).checkWplacono->setChecked(true);
    const OperacjeEdytora& edytor = OperacjeEdytoraOkna(*okno);
    edytorWPracy();
    const bool zmiany = edytor.saZmiany();
    podzakladka(3);
    // The advances were added by SQL and odswiez() does not cover this table.
    e()->Faktury_zal->refresh();
    stanNa(e()->Faktury_zal, "NR_F_ZAL", "Z/2/2024");
    QTest::mouseClick(Zakladka<TTabFaktury>(*okno).SpeedButton28, Qt::LeftButton);

    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    const k7::report::Document& d = zadania[0].strony;
    EXPECT_TRUE(zadania[0].nazwa.contains("Z/2/2024")) << zadania[0].nazwa.toStdString();
    EXPECT_EQ(Teksty(d, "QRLabel3"), QStringList{"Z/2/2024"});
    EXPECT_EQ(Teksty(d, "QRLabel1"), QStringList{QStringLiteral("Faktura VAT Zaliczkowa")});
    EXPECT_TRUE(d.allText().contains("Projekt hali"));
    EXPECT_FALSE(d.allText().contains("Robocza pozycja"));
    // The paid and remaining amounts come from the row of Z/2/2024 itself: 400 and 530, not the
    // 300 and 930 of the advance before it.
    EXPECT_EQ(Teksty(d, "QRLwplacono"), QStringList{QStringLiteral("400,00 zł")});
    EXPECT_EQ(Teksty(d, "QRLpozostalo"), QStringList{QStringLiteral("530,00 zł")});
    EXPECT_EQ(Teksty(d, "QRDBText26"), QStringList{"Z/1/2024"}) << "the earlier advance of the chain";
    // The sum runs over the chain: 300 from Z/1/2024 and 400 from Z/2/2024 make 700.
    EXPECT_EQ(Teksty(d, "qrlblRazem"), QStringList{QStringLiteral("700,00 zł")});
    EXPECT_EQ(Teksty(d, "QRDBText25"), QStringList{QStringLiteral("400,00")}) << "the paid amount by rate";
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(okno->PageControl1->currentIndex(), 1) << "the user stays on the list";
    edytorNietkniety();
    EXPECT_EQ(edytor.saZmiany(), zmiany);
    // Still the two stored advances, so printing did not save a third.
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_ZAL").toInt(), 2);
    flagiPrzywrocone();
}

// The export editor shows another invoice, its working lines in the scratch table: the list prints the
// stored invoice as stored, and neither the editor's fields nor its lines are touched.
TEST_F(WydrukiListy, AnExportPrintHoldsTheSelectedHeaderAndExactlyItsStoredLines)
{
    // The form's fields get values that neither stored export invoice has, so a field taken from
    // the form instead of the database would show on the page.
    TForm_Faktury_Expo& edytor = Zakladka<TTabWystaw>(*okno).FormaExpo();
    edytor.DB_Numer->setText(QStringLiteral("OBCY/1"));
    edytor.DB_Waga->setText(QStringLiteral("500 kg"));
    edytor.DB_Brutto->setText(QStringLiteral("777,77"));
    // The scratch lines live in POZYCJE_EXPO on the engine's second connection, DB2, apart from
    // the stored lines in WYST_POZYCJE_EXPO.
    e()->DB2->execSql(QStringLiteral(
        "INSERT INTO POZYCJE_EXPO (NR_F_EXPO, LP, NAZWA, BRUTTO) VALUES ('OBCY/1', 1, 'Stara', 777.77)"));
    // LIST joins all rows into one text, here "OBCY/1|1|Stara". A line added, removed or
    // renumbered by the print changes that text, so one comparison covers the whole table.
    const auto robocze = [this] {
        return e()
            ->DB2
            ->selectValue(QStringLiteral("SELECT LIST(NR_F_EXPO || '|' || LP || '|' || TRIM(NAZWA)) "
                                         "FROM POZYCJE_EXPO"))
            .toString();
    };
    // Inside this test the name hides the fixture's method of the same name: what matters here is
    // the export form and its scratch table, not the basic editor.
    const auto edytorNietkniety = [&] {
        EXPECT_EQ(robocze(), "OBCY/1|1|Stara") << "the scratch lines are not written";
        EXPECT_EQ(edytor.DB_Numer->text(), "OBCY/1");
        EXPECT_EQ(edytor.DB_Waga->text(), "500 kg");
        EXPECT_EQ(edytor.DB_Brutto->text(), "777,77");
    };
    podzakladka(2);
    stanNa(e()->Faktury_expo, "NR_F_EXPO", "E/1/2024");
    Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(zadania[0].drukarka, "Biuro");
    const k7::report::Document& d = zadania[0].strony;
    EXPECT_EQ(d.text("QRLabel42"), "E/1/2024");
    EXPECT_EQ(d.text("QRLabel33"), "10 kg");
    // The header's 100 is shown, although the gross amounts of the lines, 98,40 and 24,60, add up
    // to 123.
    EXPECT_EQ(d.text("QRLabel34"), "100,00 EUR");
    EXPECT_EQ(d.text("QRLabel37"), "Gdańsk");
    EXPECT_TRUE(d.text("QRMemo1").startsWith(QStringLiteral("Żuraw Sp. z o.o."))) << "seller";
    EXPECT_TRUE(d.text("QRMemo2").startsWith("Pub O'Brien")) << "receiver";
    EXPECT_TRUE(d.text("QRMemo3").startsWith("Klient Łódź")) << "buyer";
    // The lists are compared whole, so a line of E/2/2024 slipping in would fail here even if both
    // right lines were present.
    EXPECT_EQ(Teksty(d, "QRDBText2"), (QStringList{"1", "2"}));
    EXPECT_EQ(Teksty(d, "QRDBText1"), (QStringList{"Łożysko kulkowe", "Wałek"}));
    EXPECT_EQ(Teksty(d, "QRDBText3"), (QStringList{"8482.10", "8483.10"}));
    EXPECT_EQ(Teksty(d, "QRDBText8"), (QStringList{"Polska", "Niemcy"}));
    // Each gross amount is the line's net with 23% added: 80 gives 98,40 and 20 gives 24,60.
    EXPECT_EQ(Teksty(d, "QRDBText13"), (QStringList{"98,40", "24,60"}));
    edytorNietkniety();

    // The other invoice, previewed, brings its own header and lines.
    stanNa(e()->Faktury_expo, "NR_F_EXPO", "E/2/2024");
    Zakladka<TTabFaktury>(*okno).SpeedButton27->click();
    EXPECT_EQ(podglady, 1);
    EXPECT_TRUE(podgladOtwarty);
    // The preview hook counts but keeps no pages, so the previewed document is read from the
    // report in the window's own register of printouts.
    const k7::report::Document& p = TRejestrWydrukow::Okna(*okno).FakturaExpo().QuickRep1.document();
    EXPECT_EQ(p.text("QRLabel42"), "E/2/2024");
    EXPECT_EQ(p.text("QRLabel34"), "100,00 USD");
    EXPECT_EQ(Teksty(p, "QRDBText1"), QStringList{"Obca pozycja"});
    edytorNietkniety();

    // Its PDF, as the customer reads it.
    const QString plik = folder.filePath("eksport_e2.pdf");
    boxes->answerPath(plik);
    k7::report::Report::setJobHook(nullptr);
    Zakladka<TTabFaktury>(*okno).SpeedButton7->click();
    k7::report::Report::setJobHook(zapis);
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join('\n').toStdString();
    // The text is read back out of the finished file, so this checks what was written and not just
    // the report in memory.
    const QString t = k7test::pdfText(plik);
    // "Klient Łódź" is on the list as the receiver of E/2/2024, the role it did not have on
    // E/1/2024.
    for (const char* w : {"E/2/2024", "Obca pozycja", "0000.00", "USA", "100,00 USD", "99 kg", "Klient Łódź"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(w))) << w;
    // These words come from the export editor, its scratch line and the invoice printed before;
    // none may have been carried over into the file.
    for (const char* w : {"OBCY/1", "Stara", "777,77", "500 kg", "E/1/2024"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(w))) << w;
    edytorNietkniety();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
    flagiPrzywrocone();
}

// On three sub-tabs in turn a PDF is made and then an ordinary print, which must not inherit the
// PDF request.
TEST_F(WydrukiListy, PdfOnTheExportNoteAndReceiptTabsWritesAPdfFile)
{
    const struct
    {
        int podzakladka;
        const char* plik;
        int zadan;
    } przypadki[] = {{2, "eksport.pdf", 1}, {6, "nota.pdf", 1}, {7, "kp.pdf", 1}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik);
        podzakladka(p.podzakladka);
        zadania.clear();
        const QString plik = folder.filePath(QString::fromLatin1(p.plik));
        // One path is queued per round, and the check below wants the queue empty. A note prints
        // as two jobs on paper, yet its PDF asks for a single file.
        boxes->answerPath(plik);
        // The file itself is written, not handed to the recorder.
        k7::report::Report::setJobHook(nullptr);
        Zakladka<TTabFaktury>(*okno).SpeedButton7->click();
        k7::report::Report::setJobHook(zapis);
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
        EXPECT_EQ(boxes->pendingAnswers(), 0) << "the file was asked for";
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
        // The next print goes to paper again.
        Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
        // The number of jobs depends on the document: a note gives an original and a copy, a
        // receipt one job. The test therefore asks for at least one and looks at the last.
        ASSERT_FALSE(zadania.empty());
        EXPECT_EQ(zadania.back().drukarka, "Biuro");
        flagiPrzywrocone();
    }
}

// Three states of the note list are tried in turn: a complete note, a note whose invoice cannot be
// found, and no notes.
TEST_F(WydrukiListy, ANotePrintsAsOriginalAndCopyAndOneWithoutItsInvoiceIsRefused)
{
    podzakladka(6);
    Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
    // The order of the jobs counts as well: the original comes first and the copy second.
    ASSERT_EQ(zadania.size(), 2u) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(zadania[0].strony.text("ORYGINAL"), "ORYGINAŁ");
    EXPECT_EQ(zadania[1].strony.text("ORYGINAL"), "KOPIA");
    EXPECT_TRUE(zadania[0].strony.allText().contains("N/1/2024"));
    EXPECT_TRUE(zadania[0].strony.allText().contains("Pub O'Brien"));

    // The note's invoice is gone: a warning, nothing printed.
    exec("UPDATE FAKTURY_NOTY SET NR_FAKTURY = 'BRAK/1'");
    odswiez();
    zadania.clear();
    // Preview and print are both tried, since each has to refuse for itself.
    for (QToolButton* b :
         {Zakladka<TTabFaktury>(*okno).SpeedButton27, Zakladka<TTabFaktury>(*okno).SpeedButton28}) {
        b->click();
        EXPECT_TRUE(zadania.empty());
    }
    EXPECT_EQ(podglady, 0);
    // The same warning is expected twice, once for each button pressed in the loop.
    EXPECT_EQ(boxes->texts(),
              QStringList(2, "Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej noty !"));

    // No notes at all: nothing, and nothing said.
    exec("DELETE FROM FAKTURY_NOTY");
    odswiez();
    // The two warnings from above are cleared, so the check for silence below starts from nothing.
    boxes->clear();
    Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
    Zakladka<TTabFaktury>(*okno).SpeedButton27->click();
    EXPECT_TRUE(zadania.empty());
    EXPECT_TRUE(boxes->texts().isEmpty());
    flagiPrzywrocone();
}

// The receipt takes its customer and amount through the invoice number stored in it, not through
// the row that the basic list stands on.
TEST_F(WydrukiListy, AReceiptCarriesItsOwnInvoiceOrIsRefused)
{
    podzakladka(7);
    // The basic list stands on another invoice: the receipt must not take its parties.
    ASSERT_TRUE(e()->Faktury->locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("1/05/2024")));
    Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    const k7::report::Document& d = zadania[0].strony;
    // The page carries the receipt number in two places, and both must be filled.
    EXPECT_EQ(d.text("QRLabel29"), "KP1");
    EXPECT_EQ(d.text("QRLabel58"), "KP1");
    EXPECT_TRUE(d.text("QRLabel6").endsWith(", Kraków"));
    EXPECT_TRUE(d.text("DaneKontrahenta").startsWith("Pub O'Brien"));
    EXPECT_TRUE(d.text("QRLabel15").contains("2/05/2024"));
    EXPECT_EQ(d.text("QRLabel16"), "20,00");
    // The engine's line query has followed the receipt to 2/05/2024, although the basic list was
    // put on 1/05/2024.
    EXPECT_EQ(e()->pozycjeFaktury->fieldByName("NR_FAKTURY")->asString(), "2/05/2024");

    exec("UPDATE KP SET FAKTURA = 'BRAK/1'");
    // odswiez() does not cover the receipt query, so the list's own button is pressed after the
    // SQL change. What that leaves in the records is cleared before the print under test.
    Zakladka<TTabFaktury>(*okno).SpeedButton33->click();
    zadania.clear();
    boxes->clear();
    Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
    EXPECT_TRUE(zadania.empty());
    // The warning names the missing invoice number as the receipt holds it, and nothing is printed
    // in its place.
    EXPECT_EQ(boxes->texts(), QStringList{"Nie znaleziono faktury BRAK/1 dla wybranego dowodu KP !"});
    flagiPrzywrocone();
}

// Another desk deleted the listed document and stored another under its number (a new identity): the list's
// row, read before, prints nothing of the newcomer; the user is told and the list is read again, after which
// the newcomer prints. A receipt changed on another desk under the same identity prints as stored now.
TEST_F(WydrukiListy, ARowWhoseNumberWentToAnotherDocumentPrintsNothingOfIt)
{
    // Each case names the sub-tab, the table, its key column and the number of the document to be
    // replaced.
    const struct
    {
        int podzakladka;
        const char *tabela, *kolumna, *numer;
    } przypadki[] = {
        {0, "FAKTURY", "NR_FAKTURY", "1/05/2024"},
        {2, "FAKTURY_EXPO", "NR_F_EXPO", "E/1/2024"},
        {6, "FAKTURY_NOTY", "NR_NOTY", "N/1/2024"},
        {7, "KP", "ID", "KP1"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        podzakladka(p.podzakladka);
        // The basic sub-tab and the receipts are served by queries, the other two by tables. The
        // casts give the branches one common type.
        k7::db::DataSet* lista = p.podzakladka == 0   ? static_cast<k7::db::DataSet*>(e()->L_Faktury)
                                 : p.podzakladka == 2 ? static_cast<k7::db::DataSet*>(e()->Faktury_expo)
                                 : p.podzakladka == 6 ? static_cast<k7::db::DataSet*>(e()->Faktury_Noty)
                                                      : static_cast<k7::db::DataSet*>(e()->Q_KP);
        // The row is chosen before the other desk acts, so the list still holds the old identity
        // when the button is pressed.
        stanNa(lista, p.kolumna, p.numer);
        {
            // A connection of its own plays the other desk. The block ends it before the print
            // begins.
            k7::db::Connection inny(db->database(), db->userName(), db->password());
            inny.open();
            // Giving the row a new ID_DOKUMENTU under the same number has the effect of a deletion
            // and a new document. Table and column names cannot be bound as parameters, so they
            // are put into the text; the number is bound.
            inny.execSql(
                QStringLiteral("UPDATE %1 SET ID_DOKUMENTU = NEXT VALUE FOR GEN_ID_DOKUMENTU WHERE %2 = :N")
                    .arg(QString::fromLatin1(p.tabela), QString::fromLatin1(p.kolumna)),
                {{QStringLiteral("N"), QString::fromUtf8(p.numer)}});
        }
        zadania.clear();
        boxes->clear();
        Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
        EXPECT_TRUE(zadania.empty());
        // The number replaces %1 in both places of the message, and the whole text is compared,
        // including the advice to choose again.
        EXPECT_EQ(boxes->texts(),
                  QStringList{QStringLiteral(
                                  "Dokument nr %1 został usunięty na innym stanowisku, a jego numer ma teraz "
                                  "inny dokument.\nNie wydrukowano: wydruk dokumentu %1. Lista została "
                                  "odczytana ponownie: wybierz właściwy dokument.")
                                  .arg(QString::fromUtf8(p.numer))});
        flagiPrzywrocone();
        // The list read again stands on what is stored: that prints.
        stanNa(lista, p.kolumna, p.numer);
        boxes->clear();
        Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
        EXPECT_FALSE(zadania.empty()) << boxes->texts().join('\n').toStdString();
    }

    {
        // The amount changes from 20 to 35 while ID_DOKUMENTU stays, so this is still the same
        // document. The list is not read again, and the page must nevertheless show 35,00.
        k7::db::Connection inny(db->database(), db->userName(), db->password());
        inny.open();
        inny.execSql(QStringLiteral("UPDATE KP SET KWOTA = 35 WHERE ID = 'KP1'"));
    }
    zadania.clear();
    // The loop ended on the receipts with KP1 selected, so no new choice of sub-tab or row is
    // needed.
    Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(zadania[0].strony.text("QRLabel16"), "35,00");
}

// The correction form serves as the source of the printout here but must stay hidden, and no
// second correction may be stored.
TEST_F(WydrukiListy, ACorrectionIsPreviewedAndPrintedOnTheDefaultPrinterWithoutASave)
{
    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO, PRZYCZ_KOR, "
         "NR_FAKTURY) "
         "VALUES ('K/1/2024', '2024-05-09', -25, -5.75, -30.75, 'Zwrot', '1/05/2024')");
    // The invoice had 4 pieces for 100 and the correction leaves 3 for 75. The difference is the
    // -25 in its header, which with VAT of -5,75 makes -30,75.
    linia("WYST_POZYCJE_KORYG", "NR_F_KORYG", "K/1/2024", 1, "Śruba M8", 3, 75);
    e()->Faktury_koryg->refresh();
    podzakladka(4);
    TForm_Faktury_Koryg* k = &Korekty(*okno).FormaKorekty();
    k->checkZapisz->setChecked(false);
    k->checkBezNapisu->setChecked(true);
    Zakladka<TTabFaktury>(*okno).SpeedButton27->click();
    EXPECT_EQ(podglady, 1);
    EXPECT_TRUE(podgladOtwarty);
    EXPECT_FALSE(k->isVisible());
    Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(zadania[0].nazwa, "Faktura kor. K/1/2024");
    EXPECT_EQ(zadania[0].drukarka, "Biuro");
    EXPECT_FALSE(k->isVisible());
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
    // Still the one correction stored above, after a preview and a print.
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_KORYG").toInt(), 1);
    flagiPrzywrocone();
}

// A second correction of an invoice, printed from the list while the corrective editor holds another,
// unsaved correction: the page is the stored one, its "before" the first correction's lines, and the editor
// keeps its own correction, still open.
TEST_F(WydrukiListy, AStoredCorrectionPrintsAsStoredWhileTheEditorKeepsItsUnsavedOne)
{
    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, DATA_PL, FORMA_PL, NETTO, WARTOSCVAT, BRUTTO, "
         "PRZYCZ_KOR, NR_FAKTURY) VALUES ('K/1/2024', '2024-05-09', '2024-05-09', 'gotówką', -25, -5.75, "
         "-30.75, 'Zwrot', '1/05/2024')");
    // This first correction brings the invoice from 4 pieces down to 3. That is the "before" the
    // second correction must start from.
    linia("WYST_POZYCJE_KORYG", "NR_F_KORYG", "K/1/2024", 1, "Śruba M8", 3, 75);
    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, DATA_PL, FORMA_PL, NETTO, WARTOSCVAT, BRUTTO, "
         "PRZYCZ_KOR, NR_FAKTURY) VALUES ('K/2/2024', '2024-05-12', '2024-05-26', 'przelewem', -25, -5.75, "
         "-30.75, 'Drugi zwrot', '1/05/2024')");
    // The second correction's lines come to 25 + 25 = 50 net against 75 before, which gives the
    // -25 stored in its header.
    linia("WYST_POZYCJE_KORYG", "NR_F_KORYG", "K/2/2024", 1, "Śruba M8", 1, 25);
    linia("WYST_POZYCJE_KORYG", "NR_F_KORYG", "K/2/2024", 2, "Podkładka 8 mm", 2, 25);

    // The editor: a new correction of another invoice, typed into and not saved.
    Korekty(*okno).NowaKorekta(QStringLiteral("3/05/2024"), false);
    TForm_Faktury_Koryg* k = &Korekty(*okno).FormaKorekty();
    ASSERT_TRUE(k->isVisible());
    k->ED_Przyczyna->setText(QStringLiteral("W edycji"));
    // The form gave the new correction its number, so it is read now to be compared after the
    // print.
    const QString numerWEdycji = k->DB_Nr_f_koryg->text();
    k->checkBezNapisu->setChecked(true);

    e()->Faktury_koryg->refresh();
    podzakladka(4);
    stanNa(e()->Faktury_koryg, "NR_F_KORYG", "K/2/2024");
    Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    const k7::report::Document& d = zadania[0].strony;
    EXPECT_EQ(zadania[0].nazwa, "Faktura kor. K/2/2024");
    EXPECT_EQ(d.text("QRLabel30"), "K/2/2024");
    EXPECT_EQ(d.text("QRDBText19"), "1/05/2024");
    EXPECT_EQ(d.text("QRLabel59"), "Drugi zwrot");
    EXPECT_EQ(d.text("QRDBText26"), "przelewem");
    EXPECT_EQ(d.text("QRLabel19"), "12.05.2024");
    EXPECT_EQ(d.text("QRLabel20"), "26.05.2024");
    // This is the date of the corrected invoice, 2 May, beside the correction's own two dates
    // above.
    EXPECT_EQ(d.text("QRLabel22"), "02.05.2024");
    // Before: the first correction's lines; after: this one's.
    EXPECT_EQ(Teksty(d, "QRDBText2"), QStringList{"Śruba M8"});
    // 3 is the quantity after the first correction; the invoice's own line would give 4.
    EXPECT_EQ(Teksty(d, "QRDBText4"), QStringList{"3"});
    EXPECT_EQ(Teksty(d, "QRDBText12"), (QStringList{"Śruba M8", "Podkładka 8 mm"}));
    EXPECT_EQ(Teksty(d, "QRDBText14"), (QStringList{"1", "2"}));
    EXPECT_EQ(Teksty(d, "QRDBText17"), (QStringList{"25,00", "25,00"}));
    EXPECT_EQ(d.text("QRLabel3"), "-25,00");
    EXPECT_EQ(d.text("QRLabel7"), "-30,75");
    // The invoice's 123,00 less the first correction's 30,75.
    EXPECT_EQ(d.text("qrlblDoZaplatyBylo"), "92,25 zł");
    // The second correction takes off another 30,75: 92,25 less 30,75 leaves 61,50.
    EXPECT_EQ(d.text("qrlblDoZaplatyJest"), "61,50 zł");
    EXPECT_EQ(d.text("QRDBText28"), "23");

    // The editor still holds its own correction, open and unsaved.
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(k->stan(), TForm_Faktury_Koryg::Stan::Nowa);
    EXPECT_EQ(k->nr_faktury_korygowanej, "3/05/2024");
    EXPECT_EQ(k->DB_Nr_faktury->text(), "3/05/2024");
    EXPECT_EQ(k->DB_Nr_f_koryg->text(), numerWEdycji);
    EXPECT_EQ(k->ED_Przyczyna->text(), "W edycji");
    // The open correction still has one line with 4 pieces, the quantity of invoice 3/05/2024.
    // Lines loaded for the print would have shown 3 pieces, or two lines.
    const std::vector<LiniaKorekty> linie = k->LinieKorekty();
    ASSERT_EQ(linie.size(), 1u);
    EXPECT_EQ(linie[0].ilosc, 4.0);
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_KORYG").toInt(), 2);

    // The preview shows it as well, and leaves the editor open.
    Zakladka<TTabFaktury>(*okno).SpeedButton27->click();
    EXPECT_EQ(podglady, 1);
    EXPECT_EQ(Korekty(*okno).WydrukKorekty().QuickRep1.document().text("QRLabel59"), "Drugi zwrot");
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(k->ED_Przyczyna->text(), "W edycji");
    k->close();
    flagiPrzywrocone();
}

// The editor holds a document in the other currency: the list's print of a stored document shows the page
// the editor's print of that same document showed, amounts and words in the stored document's currency.
TEST_F(WydrukiListy, AStoredDocumentPrintsInItsOwnCurrencyWhateverCurrencyTheEditorHolds)
{
    // Describes one of the lists a document is stored in. The two "inne" texts are pieces of SQL
    // added to the column and value lists: each is empty or starts with its own comma, and both
    // must name the same number of items.
    struct Lista
    {
        int podzakladka;
        const char *tabela, *kolumna, *pozycje, *inneKolumny, *inneWartosci;
        k7::db::DataSet* dane;
    };
    const Lista faktury{0,
                        "FAKTURY",
                        "NR_FAKTURY",
                        "WYST_POZYCJE",
                        ", ZAPLACONA, LICZOD, RABAT, MIES_SP, MIEJSCE_WYST",
                        ", 1, 'netto', 0, 0, 'Kraków'",
                        e()->L_Faktury};
    // The pro forma row is filled with the common columns alone, so both extra pieces are empty.
    const Lista proformy{1,  "FAKTURY_PROFORMA", "NR_F_PROFORMA", "WYST_POZYCJE_PROFORMA", "",
                         "", e()->Proforma};
    const Lista zaliczki{3,
                         "FAKTURY_ZAL",
                         "NR_F_ZAL",
                         "WYST_POZYCJE_ZAL",
                         ", NR_POD, ZAPLACONA, RABAT, MIES_SP, MIEJSCE_WYST",
                         ", '', 1, 0, 0, 'Kraków'",
                         e()->Faktury_zal};
    const struct
    {
        const Lista& lista;
        const char* rodzaj;
        bool slownie; // the form writes an amount out in words
    } rodzaje[] = {
        {faktury, "faktura VAT", true},    {faktury, "VAT marża", true},
        {faktury, "faktura unijna", true}, {faktury, "faktura VAT z przelewem", true},
        {faktury, "rachunek", true},       {faktury, "VAT RR", true},
        {faktury, "VAT RR fundusz", true}, {faktury, "paragon", false},
        {proformy, "faktura VAT", true},   {zaliczki, "faktura zaliczkowa", true},
    };
    // The page text; the receipt's time of printing apart.
    QString strona;
    // This replaces the fixture's preview hook, so podglady stays at 0 in this test and the page
    // text goes to strona instead.
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        // The time of printing would differ between two pages made seconds apart, so a text like
        // 12:34:56 is replaced by a fixed mark before the comparison.
        static const QRegularExpression czas(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d\\b"));
        strona = w.report().document().allText().replace(czas, QStringLiteral("<czas>"));
    });
    // Catches the word in front of the hundredths: in "... zł 00/100" it captures "zł".
    static const QRegularExpression slowa(QStringLiteral(" (\\S+) \\d\\d/100"));
    int n = 0;
    for (const auto& r : rodzaje) {
        for (const QString& waluta : {QStringLiteral("zł"), QStringLiteral("EUR")}) {
            // The counter gives each pair of kind and currency a number of its own, from W/1/2024
            // to W/20/2024 for ten kinds in two currencies.
            const QString nr = QStringLiteral("W/%1/2024").arg(++n);
            SCOPED_TRACE((r.rodzaj + (" " + waluta) + " " + r.lista.tabela).toStdString());
            const Lista& l = r.lista;
            // The amounts agree among themselves: 400 + 92 = 492, of which 150 is paid and 342
            // remains. The rate is 1 for zł and 4.5 for EUR.
            db->execSql(
                QStringLiteral("INSERT INTO %1 (%2, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, "
                               "WARTOSCVAT, BRUTTO, DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, "
                               "WPLACONO, POZOSTALO, WALUTA, KURS%3) VALUES (:NR, 'FIRMA', 'KLIENT', :R, "
                               "400, 92, 492, '2024-05-15', '2024-05-29', '2024-05-15', '14 dni', "
                               "'przelewem', 150, 342, :W, :K%4)")
                    .arg(QLatin1String(l.tabela), QLatin1String(l.kolumna), QLatin1String(l.inneKolumny),
                         QString::fromUtf8(l.inneWartosci)),
                {{"NR", nr},
                 {"R", RodzajeWKolejnosciZapisu().indexOf(QString::fromUtf8(r.rodzaj))},
                 {"W", waluta},
                 {"K", waluta == QStringLiteral("zł") ? 1.0 : 4.5}});
            // The line carries the header's whole net of 400, so the totals do not set the
            // editor's print and the list's print apart.
            linia(l.pozycje, l.kolumna, nr.toUtf8().constData(), 1, "Śruba M8", 4, 400);
            okno->PageControl1->setCurrentIndex(1);
            podzakladka(l.podzakladka);
            l.dane->refresh();
            ASSERT_TRUE(l.dane->locate(QString::fromLatin1(l.kolumna), nr));

            // The editor's print of the stored document loaded into it.
            boxes->setDefaultAnswer(k7::MessageButton::No);
            Zakladka<TTabFaktury>(*okno).btnWczytajFaktureClick(
                Zakladka<TTabFaktury>(*okno).btnWczytajFakture);
            // If the document did not load, the editor's page would belong to another one and the
            // comparison below would mean nothing.
            ASSERT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), nr)
                << boxes->texts().join('\n').toStdString();
            ASSERT_EQ(k7::formats().currencyString, waluta) << "the editor holds the document's currency";
            // The editor's currency turned in the previous round is unsaved work: loading asked about it.
            boxes->clear();
            // The text is emptied before each print, so a print that opens no preview shows up as
            // an empty page and not as the page from before.
            strona.clear();
            DrukujDokumentEdytora(*okno, 0);
            const QString zEdytora = strona;
            ASSERT_FALSE(zEdytora.isEmpty()) << boxes->texts().join('\n').toStdString();

            // The editor turns to the other currency; the list prints the stored document.
            const QString inna =
                waluta == QStringLiteral("zł") ? QStringLiteral("EUR") : QStringLiteral("zł");
            // The combo's code and the program's currency text differ for the Polish currency:
            // picking "PLN" gives "zł", which is what the next line checks.
            walutaEdytora(waluta == QStringLiteral("zł") ? QStringLiteral("EUR") : QStringLiteral("PLN"));
            ASSERT_EQ(k7::formats().currencyString, inna);
            okno->PageControl1->setCurrentIndex(1);
            podzakladka(l.podzakladka);
            // The row is looked up again, because the loading and the editor's print have come in
            // between.
            ASSERT_TRUE(l.dane->locate(QString::fromLatin1(l.kolumna), nr));
            strona.clear();
            Zakladka<TTabFaktury>(*okno).SpeedButton27->click();
            // The page made while the editor held the document serves as the pattern, so the whole
            // text is compared and not just the currency.
            EXPECT_EQ(strona.toStdString(), zEdytora.toStdString());

            // Every amount in words names the document's own currency.
            int slow = 0;
            // The loop checks each amount in words and counts them, so that the check below can
            // tell that there was something to check.
            for (auto m = slowa.globalMatch(strona); m.hasNext(); ++slow)
                EXPECT_EQ(m.next().captured(1), waluta) << strona.toStdString();
            if (r.slownie) {
                EXPECT_GT(slow, 0) << strona.toStdString();
            }
            EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
            boxes->clear();
        }
    }
}

// The export and corrective printouts name their own document's currency, whatever the editor holds.
TEST_F(WydrukiListy, ExportAndCorrectiveInvoicesPrintTheirOwnCurrencyWhateverTheEditorHolds)
{
    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, DATA_PL, FORMA_PL, NETTO, WARTOSCVAT, BRUTTO, "
         "PRZYCZ_KOR, NR_FAKTURY) VALUES ('K/1/2024', '2024-05-09', '2024-05-09', 'gotówką', -25, -5.75, "
         "-30.75, 'Zwrot', '1/05/2024')");
    linia("WYST_POZYCJE_KORYG", "NR_F_KORYG", "K/1/2024", 1, "Śruba M8", 3, 75);
    e()->Faktury_koryg->refresh();
    // edytor is the currency picked in the editor and waluta the one the stored document must
    // print. They differ in both cases.
    const struct
    {
        int podzakladka;
        k7::db::DataSet* lista;
        const char *kolumna, *numer, *edytor, *waluta;
    } przypadki[] = {
        {2, e()->Faktury_expo, "NR_F_EXPO", "E/1/2024", "PLN", "EUR"},
        {4, e()->Faktury_koryg, "NR_F_KORYG", "K/1/2024", "EUR", "zł"},
    };
    // Finds an amount followed by its currency, such as "100,00 EUR". The part at the end refuses
    // a longer word, so "złotych" is not taken for "zł".
    static const QRegularExpression kwoty(QStringLiteral("\\d,\\d\\d (zł|EUR|USD)(?!\\w)"));
    static const QRegularExpression slowa(QStringLiteral(" (\\S+) \\d\\d/100"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        walutaEdytora(QString::fromLatin1(p.edytor));
        // If the editor already had the document's currency, the test would pass without proving
        // anything.
        ASSERT_NE(k7::formats().currencyString, QString::fromUtf8(p.waluta)) << "the editor's is another";
        podzakladka(p.podzakladka);
        stanNa(p.lista, p.kolumna, p.numer);
        zadania.clear();
        Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
        // The correction prints an original and a copy.
        ASSERT_FALSE(zadania.empty()) << boxes->texts().join('\n').toStdString();
        const QString tekst = zadania[0].strony.allText();
        int n = 0;
        // Amounts in figures and amounts in words are checked by the same loop and counted
        // together.
        for (const QRegularExpression* w : {&kwoty, &slowa})
            for (auto m = w->globalMatch(tekst); m.hasNext(); ++n)
                EXPECT_EQ(m.next().captured(1), QString::fromUtf8(p.waluta)) << tekst.toStdString();
        // At least one amount must have been found, or the loop above would have compared nothing.
        EXPECT_GT(n, 0) << tekst.toStdString();
    }
}

// The failure is raised inside the print job itself, so the flags have to be put back on the way
// out through an exception.
TEST_F(WydrukiListy, TheFlagsComeBackAfterAFailedPrint)
{
    for (int i : {0, 2, 6, 7}) {
        SCOPED_TRACE(i);
        podzakladka(i);
        // The recorder throws as long as this is set. It is lowered right after the click, so the
        // next round starts with a working printer.
        awaria = true;
        boxes->clear();
        Zakladka<TTabFaktury>(*okno).SpeedButton28->click();
        awaria = false;
        EXPECT_FALSE(boxes->texts().isEmpty()) << "the failure is reported";
        EXPECT_TRUE(zadania.empty());
        flagiPrzywrocone();
    }
}

// The sub-tab of purchase invoices offers no printing: its buttons are hidden, and their handlers
// do nothing.
TEST_F(WydrukiListy, PurchaseInvoicesAreNotPrintedFromTheList)
{
    podzakladka(5);
    for (QToolButton* b :
         {Zakladka<TTabFaktury>(*okno).SpeedButton27, Zakladka<TTabFaktury>(*okno).SpeedButton28,
          Zakladka<TTabFaktury>(*okno).SpeedButton7})
        EXPECT_FALSE(b->isVisible());
    // The handlers are called directly to show that they refuse by themselves and do not depend on
    // the buttons being hidden.
    Zakladka<TTabFaktury>(*okno).SpeedButton28Click(Zakladka<TTabFaktury>(*okno).SpeedButton28);
    Zakladka<TTabFaktury>(*okno).SpeedButton7Click(Zakladka<TTabFaktury>(*okno).SpeedButton7);
    EXPECT_TRUE(zadania.empty());
    EXPECT_TRUE(boxes->texts().isEmpty());
    flagiPrzywrocone();
}

TEST_F(WydrukiListy, ABatchPrintAsksOnceAndPrintsTheSelectionInListOrder)
{
    k7::db::Query* lista = e()->L_Faktury;
    ASSERT_EQ(lista->rowCount(), 3);
    // The list's order is read from the query, so the test does not depend on how the invoices
    // happen to be sorted.
    QStringList wLiscie;
    for (int r = 1; r <= 3; ++r) {
        lista->setRecNo(r);
        wLiscie << lista->fieldByName(QStringLiteral("NR_FAKTURY"))->asString();
    }
    // Two picked, the third is the current row and counts without being picked.
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    // The rows are picked in the order 3, 1, so a batch that followed the order of picking would
    // not match the list's order.
    for (int r : {3, 1}) {
        lista->setRecNo(r);
        Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->setCurrentRowSelected(true);
    }
    lista->setRecNo(2);

    // First the question is refused, which must print nothing and ask nothing more.
    boxes->answer(k7::MessageButton::No);
    Zakladka<TTabFaktury>(*okno).btnDrukujFaktury->click();
    EXPECT_TRUE(zadania.empty());
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, "Drukowanie faktur");
    EXPECT_EQ(boxes->texts(), QStringList{"Ilość zaznaczonych faktur:  3. Kontynuować ?"});

    boxes->clear();
    boxes->answer(k7::MessageButton::Yes);
    Zakladka<TTabFaktury>(*okno).btnDrukujFaktury->click();
    ASSERT_EQ(zadania.size(), 3u) << boxes->texts().join('\n').toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(zadania[i].nazwa.contains(wLiscie[i])) << zadania[i].nazwa.toStdString();
    // One message for three invoices: the count question is put once and nothing is asked for the
    // single documents.
    EXPECT_EQ(boxes->texts().size(), 1) << boxes->texts().join('\n').toStdString();
}

// The stored total is made to differ from the line, so printing with saving switched on has a
// change to ask about.
TEST_F(WydrukiListy, ABatchPrintSavesADifferingInvoiceOnlyWithTheOverwriteQuestion)
{
    exec("UPDATE FAKTURY SET BRUTTO = 999 WHERE NR_FAKTURY = '2/05/2024'");
    odswiez();
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    // Nothing is picked, so the current row alone makes up the batch and the count is 1.
    stanNa(e()->L_Faktury, "NR_FAKTURY", "2/05/2024");
    // The answers are used in the order they are queued: Yes to the count, then No to the
    // overwriting.
    boxes->answer(k7::MessageButton::Yes);
    boxes->answer(k7::MessageButton::No);
    Zakladka<TTabFaktury>(*okno).btnDrukujFaktury->click();
    // Refusing the overwrite keeps the stored row as it is but does not stop the print.
    ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
    const QStringList t = boxes->texts();
    ASSERT_EQ(t.size(), 2) << t.join('\n').toStdString();
    EXPECT_EQ(t[0], "Ilość zaznaczonych faktur:  1. Kontynuować ?");
    EXPECT_TRUE(t[1].contains("nadpisać")) << t[1].toStdString();
    EXPECT_NEAR(val("SELECT BRUTTO FROM FAKTURY WHERE NR_FAKTURY = '2/05/2024'").toDouble(), 999, 1e-9);
    // SetUp switched this on, and the batch must leave it so.
    EXPECT_TRUE(Zakladka<TTabAdministracja>(*okno).checkZapis->isChecked());
}

TEST_F(WydrukiListy, BatchEnvelopesGiveOneJobPerSelectedInvoice)
{
    k7::db::Query* lista = e()->L_Faktury;
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    QStringList oczekiwane;
    // The loop ends on row 3, which is picked as well, so the current row adds nothing and the
    // count stays 2.
    for (int r : {1, 3}) {
        lista->setRecNo(r);
        Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->setCurrentRowSelected(true);
        oczekiwane << QStringLiteral("Koperta_") +
                          lista->fieldByName(QStringLiteral("NR_FAKTURY"))->asString();
    }
    bool podgladUkryty = false;
    // The click below opens a modal dialog and does not return until it closes. The timer is set
    // beforehand, so it fires inside the dialog's own event loop and can press its button.
    QTimer::singleShot(0, [&] {
        // If some other dialog, or none, is active, the lambda leaves it alone and podgladUkryty
        // stays false, which fails the check below.
        auto* d = qobject_cast<Tkoperty_form*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // For a batch the dialog must not show its SpeedButton2, so the state is noted before
        // SpeedButton1 closes the matter.
        podgladUkryty = !d->SpeedButton2->isVisible();
        d->SpeedButton1->click();
    });
    boxes->answer(k7::MessageButton::Yes);
    Zakladka<TTabFaktury>(*okno).btnDrukujKoperty->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Ilość zaznaczonych kopert:  2. Kontynuować ?"});
    EXPECT_EQ(boxes->messages()[0].caption, "Drukowanie kopert");
    EXPECT_TRUE(podgladUkryty);
    // One job per picked invoice, named after it and in list order.
    EXPECT_EQ(nazwy(), oczekiwane);

    // On an empty list the count is 0 and nothing is printed.
    exec("DELETE FROM WYST_POZYCJE");
    // The lines, receipts and notes are deleted before the invoices they refer to.
    exec("DELETE FROM KP");
    exec("DELETE FROM FAKTURY_NOTY");
    exec("DELETE FROM FAKTURY");
    // The list's own button reads it again, and the next line makes sure that it is really empty
    // before the batch is started.
    Zakladka<TTabFaktury>(*okno).SpeedButton46->click();
    ASSERT_TRUE(lista->isEmpty());
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    zadania.clear();
    boxes->clear();
    boxes->answer(k7::MessageButton::Yes);
    Zakladka<TTabFaktury>(*okno).btnDrukujFaktury->click();
    // The question is still put with a count of 0, and answering Yes to it prints nothing.
    EXPECT_EQ(boxes->texts(), QStringList{"Ilość zaznaczonych faktur:  0. Kontynuować ?"});
    EXPECT_TRUE(zadania.empty());
}

} // namespace
