// The "Faktury" tab on a database holding every document family: sub-tabs and their panes, paid
// amounts with cash receipts, filters, sorting, deleting with the counter derived again, loading each
// family into the editor, copies, saving a pro forma as another kind and the invoice search.

#include "editor/TabWystaw.h"
#include "register/TabFaktury.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/PoleceniaDokumentow.h"
#include "editor/Form_Faktury_Expo.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "register/Dlg_Find_Faktury.h"
#include "shell/IEdytorDokumentu.h"

#include <QTest>
#include <QTimer>

namespace {

// Fixture for the tests below. GoogleTest builds a new object and runs SetUp for each test, so a
// test may delete or change rows freely as long as it does not count on what another one left. The
// expected numbers in the tests come from the rows inserted here, so a changed amount, date or
// kind has to be followed through them.
class Rejestr : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        PokazaneOkno::SetUp();
        // A fatal failure inside the base SetUp returns only from that function. Without this
        // check the next line would go on to dereference a window that may not have been created.
        if (HasFatalFailure())
            return;
        db = okno->Engine->DB;
        // The format turns counter 12 in May 2024 into 12/05/2024. Starting the counter at 1 makes
        // the numbers that the copy and recount tests expect predictable.
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', AKTUALNY_NUMER = 1 WHERE ID_NUMERACJI = 1");
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, NAZWISKO, ID_NUMERACJI) VALUES ('FIRMA', 'Firma', "
             "'Nowak', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, MIEJSCOWOSC, NIP, USUNIETY) VALUES "
             "('KLIENT', 'Klient Łódź', 'Kowalski', 'Łódź', '111-22-33-444', 0)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, MIEJSCOWOSC, NIP, USUNIETY) VALUES "
             "('O''Brien', 'Pub O''Brien', 'Brien', 'Kraków', '999-88-77-666', 0)");
        // After the number, contractor and kind come the issue date, the due date, the ZAPLACONA
        // flag, the paid and remaining amounts and the currency. The three rows whose flag is 1
        // are those the unpaid filter is expected to list, so do not read that 1 as "settled".
        faktura("1/05/2024", "KLIENT", 0, "2024-05-02", "2024-05-16", 1, 100, 50, "zł");
        faktura("2/05/2024", "O'Brien", 10, "2024-05-10", "2024-05-24", 0, 150, 0, "EUR");
        // Number 10 is here to tell numeric from text order: as text "10/05/2024" sorts before
        // "2/05/2024". It is also the one stored invoice of kind 4.
        faktura("10/05/2024", "KLIENT", 4, "2024-05-20", "2024-05-25", 1, 0, 150, "zł");
        // Issued in June under a May number, so the date filters and the counter's period can be
        // told apart. The due date in 2099 keeps it from being overdue when the tests run.
        faktura("11/05/2024", "O'Brien", 0, "2024-06-03", "2099-06-17", 1, 0, 150, "zł");
        // The two lines add up to the header: 100 + 21.95 = 121.95 net, and with 23% VAT about 150
        // gross.
        linia("WYST_POZYCJE", "NR_FAKTURY", "1/05/2024", 1, "Śruba M8", 4, 100);
        linia("WYST_POZYCJE", "NR_FAKTURY", "1/05/2024", 2, "Usługa 50% rabatu", 1, 21.95);
        linia("WYST_POZYCJE", "NR_FAKTURY", "2/05/2024", 1, "usługa drobna", 2, 50);
        exec("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA, MIEJSCE) VALUES ('KP1', '1/05/2024', 20, "
             "'2024-05-03', "
             "'Kraków')");
        exec("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA, MIEJSCE) VALUES ('KP2', '1/05/2024', 40, "
             "'2024-05-04', "
             "'Kraków')");
        exec("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, "
             "WARTOSCVAT, BRUTTO, DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, WALUTA, KURS, WPLACONO, "
             "POZOSTALO) VALUES ('1/05/2024/pro', 'FIRMA', 'KLIENT', 0, 100, 23, 123, '2024-05-05', "
             "'2024-05-19', "
             "'2024-05-05', '14 dni', 'przelewem', 'EUR', 4.3, 0, 123)");
        linia("WYST_POZYCJE_PROFORMA", "NR_F_PROFORMA", "1/05/2024/pro", 1, "Projekt", 2, 100);
        // The third argument is the paid amount and the second the advance before it. The chain is
        // 3 -> 2 -> 1 with 300, 200 and 100 paid, so the advances before the third sum to 300 and
        // those before the second to 100.
        zaliczka("1/05/2024/ZAL", "", 100);
        zaliczka("2/05/2024/ZAL", "1/05/2024/ZAL", 200);
        zaliczka("3/05/2024/ZAL", "2/05/2024/ZAL", 300);
        linia("WYST_POZYCJE_ZAL", "NR_F_ZAL", "3/05/2024/ZAL", 1, "Zaliczka", 1, 300);
        exec(
            "INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, "
            "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, POZOSTALO, WALUTA, KURS, "
            "ZAMOWIENIE) VALUES ('Z/7/2024', 'FIRMA', 'KLIENT', 10, 2.3, 12.3, '2024-05-07', '2024-05-21', "
            "'2024-05-07', '14 dni', 'przelewem', 1, 0, 12.3, 'zł', 1, 'DOK-7')");
        linia("POZYCJE_ZAK", "NR_FAKTURY", "Z/7/2024", 1, "Papier", 1, 10);
        exec("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, ID_ODBIORCY, DATA_WYST, "
             "WAGA, "
             "NETTO, WARTOSCVAT, BRUTTO, WALUTA) VALUES ('E/1/2024', 'FIRMA', 'KLIENT', 'KLIENT', "
             "'2024-05-08', "
             "'10 kg', 100, 0, 100, 'EUR')");
        // This correction lowers what is due on 1/05/2024 by 12.30 and also keeps that invoice
        // from being deleted while it exists.
        exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO, PRZYCZ_KOR, "
             "NR_FAKTURY) "
             "VALUES ('K/1/2024', '2024-05-09', -10, -2.3, -12.3, 'Zwrot', '1/05/2024')");
        exec("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST, TRESCPRZED, TRESCPO) VALUES "
             "('N/1/2024', '2/05/2024', '2024-05-11', 'stara', 'nowa')");
        // The rows above went in through plain SQL, past the tables that the window may already
        // hold open. Those are read again here, and closed ones are skipped.
        for (k7::db::Table* t :
             {e()->Numeracje, e()->Sprzedawcy, e()->Kontrahenci, e()->Faktury, e()->Faktury_zal,
              e()->Faktury_expo, e()->Faktury_koryg, e()->Faktury_Noty, e()->Faktury_proforma})
            if (t->isActive())
                t->refresh();
        Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        // Page 1 holds the lists and page 0 the editor. Tests compare this index to tell whether
        // an action moved the user.
        okno->PageControl1->setCurrentIndex(1);
        podzakladka(0);
        // Drops whatever boxes the preparation raised, so that a test's counts and texts cover
        // only its own actions.
        boxes->clear();
    }

    TForm_Engine_FireBird* e() const { return okno->Engine; }
    // The SQL literals hold Polish letters in UTF-8, so they are converted explicitly before they
    // reach the connection.
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    QVariant val(const char* sql, const QVariantMap& p = {})
    {
        return db->selectValue(QString::fromUtf8(sql), p);
    }

    // Stores an invoice with fixed totals of 121.95 + 28.05 = 150, whatever lines it gets later.
    // Values are bound by name, which lets "O'Brien" pass unescaped. The sale date reuses the
    // issue date, and the payment form follows from the kind: 10 is cash, any other a transfer.
    void faktura(const char* nr, const char* kontrahent, int rodzaj, const char* data, const char* termin,
                 int zaplacona, double wplacono, double pozostalo, const char* waluta)
    {
        exec(
            "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
            "BRUTTO, "
            "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, POZOSTALO, WALUTA, KURS, "
            "LICZOD, RABAT, MIES_SP, MIEJSCE_WYST) VALUES (:NR, 'FIRMA', :K, :R, 121.95, 28.05, 150, :D, :T, "
            ":D, "
            "'14 dni', :F, :Z, :W, :P, :WAL, 1, 'netto', 0, 0, 'Kraków')",
            {{"NR", nr},
             {"K", QString::fromUtf8(kontrahent)},
             {"R", rodzaj},
             {"D", QDate::fromString(data, Qt::ISODate)},
             {"T", QDate::fromString(termin, Qt::ISODate)},
             {"F", rodzaj == 10 ? "gotówką" : "przelewem"},
             {"Z", zaplacona},
             {"W", wplacono},
             {"P", pozostalo},
             {"WAL", QString::fromUtf8(waluta)}});
    }
    // Stores an advance of 1230 gross with nothing remaining. poprzednia becomes NR_POD, the link
    // that the chain walk follows, and an empty text marks the first advance.
    void zaliczka(const char* nr, const char* poprzednia, double wplacono)
    {
        exec(
            "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
            "BRUTTO, "
            "DATA_WYST, DATA_PL, DATA_SP, WPLACONO, POZOSTALO, WALUTA, KURS, NUMERFAKT, NR_POD) VALUES (:NR, "
            "'FIRMA', 'KLIENT', 6, 1000, 230, 1230, '2024-05-12', '2024-05-26', '2024-05-12', :W, 0, 'zł', "
            "1, 1, "
            ":P)",
            {{"NR", nr}, {"W", wplacono}, {"P", poprzednia}});
    }
    void linia(const char* tabela, const char* kolumna, const char* nr, int lp, const char* nazwa,
               double ilosc, double netto)
    {
        oknotest::WstawLinie(*db, tabela, kolumna, nr, lp, nazwa, ilosc, netto, {{"RABATPR", 0}});
    }

    // QTabWidget-style controls signal a change only when the index really changes. When the tab
    // already stands at i but the window's AktPodzakladka does not agree, the handler is called by
    // hand. When both agree nothing runs, so a repeated call does not disturb the previous
    // sub-tab's index.
    void podzakladka(int i)
    {
        Zakladka<TTabFaktury>(*okno).pgcFaktury->setCurrentIndex(i);
        if (Zakladka<TTabFaktury>(*okno).pgcFaktury->currentIndex() == i && okno->AktPodzakladka != i)
            Zakladka<TTabFaktury>(*okno).pgcFakturyChange(Zakladka<TTabFaktury>(*okno).pgcFaktury);
    }
    // The numbers of the basic list, in its order.
    QStringList numery(k7::db::DataSet* ds = nullptr, const char* kolumna = "NR_FAKTURY")
    {
        k7::db::DataSet* l = ds ? ds : e()->L_Faktury;
        QStringList n;
        // The column is looked up once and the rows are read by index, so the loop itself does not
        // step the list's current row.
        const int f = l->fieldByName(QString::fromLatin1(kolumna))->index();
        for (int r = 0; r < l->rowCount(); ++r)
            n << l->valueAt(r, f).toString();
        return n;
    }
    void klikniecie(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Taken from the engine in SetUp and not owned here, so the fixture must not delete it.
    k7::db::Connection* db = nullptr;
};

// Walks the sub-tabs from 0 to 7 and compares what each one binds and shows with a table. The
// order matters at the end, where the previous sub-tab is expected to be 6.
TEST_F(Rejestr, EachSubTabBindsItsListPaneAndButtons)
{
    // lista is the data set of the tab's grid and pane the one that shows the lines below it. The
    // five flags are the expected visibility of the navigation row, preview, load, "save as" and
    // correction controls. Tabs 0, 6 and 7 share pozycjeFaktury, because notes and cash receipts
    // show the lines of an invoice.
    const struct
    {
        int i;
        k7::db::DataSet* lista;
        k7::db::DataSet* pane;
        bool nawigacja, podglad, wczytaj, zapiszJako, korekta;
    } przypadki[] = {
        {0, e()->L_Faktury, e()->pozycjeFaktury, false, true, true, false, true},
        {1, e()->Proforma, e()->pozycjeFakturyProforma, true, true, true, true, false},
        {2, e()->Faktury_expo, e()->pozycjeFakturyExpo, true, true, true, false, false},
        {3, e()->Faktury_zal, e()->pozycjeFakturyZal, true, true, true, false, true},
        {4, e()->Faktury_koryg, e()->pozycjeFakturyKoryg, true, true, true, false, false},
        {5, e()->Q_Zakupowe, e()->Q_Pozycje_Zak, true, false, true, false, false},
        {6, e()->Faktury_Noty, e()->pozycjeFaktury, true, true, true, false, false},
        {7, e()->Q_KP, e()->pozycjeFaktury, true, true, false, false, false},
    };
    // Indexed by sub-tab, not by the digit in the grid's name: the names stop matching from index
    // 5, where dbgrdKalvento7 comes first, followed by dbgrdKalvento5 and dbgrdKalvento6.
    const TDBGrid* siatki[] = {
        Zakladka<TTabFaktury>(*okno).dbgrdFaktury0,  Zakladka<TTabFaktury>(*okno).dbgrdFaktury1,
        Zakladka<TTabFaktury>(*okno).dbgrdKalvento2, Zakladka<TTabFaktury>(*okno).dbgrdKalvento3,
        Zakladka<TTabFaktury>(*okno).dbgrdFaktury4,  Zakladka<TTabFaktury>(*okno).dbgrdKalvento7,
        Zakladka<TTabFaktury>(*okno).dbgrdKalvento5, Zakladka<TTabFaktury>(*okno).dbgrdKalvento6};
    for (const auto& p : przypadki) {
        podzakladka(p.i);
        SCOPED_TRACE(p.i);
        EXPECT_EQ(siatki[p.i]->dataSet(), p.lista);
        EXPECT_TRUE(p.lista->isActive());
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).DS_pozycje->dataSet(), p.pane);
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).DBGrid1->dataSet(), p.pane);
        // In Qt isVisible is true only when the parents are shown too, so these checks depend on
        // the lists page being open and the sub-tab being current.
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).wierszNawigacji->isVisible(), p.nawigacja);
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).SpeedButton27->isVisible(), p.podglad);
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).btnWczytajFakture->isVisible(), p.wczytaj);
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).Panel5->isVisible(), p.zapiszJako);
        EXPECT_EQ(Zakladka<TTabFaktury>(*okno).btnKorekta->isVisible(), p.korekta);
        // An empty list must not leave lines of an earlier document in its pane. A closed or empty
        // pane is fine, and so is any pane under a list with rows.
        EXPECT_FALSE(p.pane->isActive() && p.lista->isEmpty() && !p.pane->isEmpty());
    }
    // The note and the cash receipt show the lines of the invoice they name.
    podzakladka(7);
    e()->Q_KP->first();
    // Both receipts name 1/05/2024, which has two lines, so the result does not depend on which
    // receipt comes first.
    EXPECT_EQ(e()->pozycjeFaktury->rowCount(), 2);
    EXPECT_EQ(okno->AktPodzakladka, 7);
    // The loop went from 6 to 7. The later podzakladka(7) found the tab and AktPodzakladka already
    // at 7 and did not run the handler again, so 6 is still the previous one.
    EXPECT_EQ(okno->PoprzPodzakladka, 6);
}

// Follows one invoice, 1/05/2024, through the pane with the receipts counted and not counted. It
// has 100 paid and 50 remaining in its row, a correction of -12.30 and receipts of 20 and 40.
TEST_F(Rejestr, PaidAndRemainingAddTheCashReceipts)
{
    // Without the receipts (a new installation counts them): the stored amounts, less the correction
    // of 12,30.
    Zakladka<TTabFaktury>(*okno).chkKP->setChecked(false);
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024"));
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtWplacono->text(), "100");
    // 50 remaining less the correction of 12.30 leaves 37.70.
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtPozostalo->text(), "37,7");
    Zakladka<TTabFaktury>(*okno).chkKP->setChecked(true);
    // Steps to another invoice and back, so that the second locate is a real change of row and the
    // pane is filled anew with the receipts counted.
    e()->L_Faktury->locate("NR_FAKTURY", "2/05/2024");
    e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024");
    EXPECT_EQ(e()->Faktury->fieldByName("NR_FAKTURY")->asString(), "1/05/2024")
        << "the table follows the list";
    // Receipts of 60,00 against 37,70 due: "Wpłacono" states all they hold, and the 22,30 over what is due
    // is to be given back; nothing is due.
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtWplacono->text(), "160");
    // The 60 from the receipts covers the 37.70 due, and the rest must not appear here as a
    // negative amount.
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtPozostalo->text(), "0");
    EXPECT_FALSE(Zakladka<TTabFaktury>(*okno).edtDoZwrotu->isHidden());
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtDoZwrotu->text(), QStringLiteral("22,30 zł"));
    EXPECT_TRUE(Zakladka<TTabFaktury>(*okno).edtDoZwrotuZl->isHidden()) << "a złoty invoice says it once";
    // Without the receipts nothing is given back.
    QTest::mouseClick(Zakladka<TTabFaktury>(*okno).chkKP, Qt::LeftButton);
    ASSERT_FALSE(Zakladka<TTabFaktury>(*okno).chkKP->isChecked());
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).edtWplacono->text(), "100");
    EXPECT_TRUE(Zakladka<TTabFaktury>(*okno).edtDoZwrotu->isHidden());
}

// A euro invoice of 1 230,00 paid by a receipt of 1 230,00, then corrected to 984,00: the pane states what
// the receipt holds and the 246,00 EUR to give back, with its złoty at the invoice's rate; nothing is due.
// A receipt below the corrected gross leaves nothing to give back.
TEST_F(Rejestr, ReceiptsOverACorrectedGrossAreToBeGivenBack)
{
    // Nothing is paid in the stored row, so the whole paid amount shown later comes from the
    // receipt. The rate of 4.3215 has four decimals to make the conversion to złoty need rounding.
    exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, BRUTTO, "
         "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, POZOSTALO, WALUTA, KURS, "
         "PRZELICZNIK, LICZOD, RABAT, MIES_SP, MIEJSCE_WYST) VALUES ('20/05/2024', 'FIRMA', 'KLIENT', 0, "
         "1000, "
         "230, 1230, '2024-05-21', '2024-06-04', '2024-05-21', '14 dni', 'przelewem', 1, 0, 1230, 'EUR', "
         "4.3215, 1, 'netto', 0, 0, 'Kraków')");
    exec("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA, MIEJSCE) VALUES ('KP20', '20/05/2024', 1230, "
         "'2024-05-22', "
         "'Kraków')");
    exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO, PRZYCZ_KOR, "
         "NR_FAKTURY) "
         "VALUES ('K/20/2024', '2024-05-23', -200, -46, -246, 'Rabat', '20/05/2024')");
    TTabFaktury& t = Zakladka<TTabFaktury>(*okno);
    t.chkKP->setChecked(true);
    // Reads the list again after SQL changes, leaves the row and returns to it, then gives the
    // four boxes of the pane as text. A hidden box is returned as "-", which tells it apart from
    // one that is shown but empty.
    const auto pane = [&] {
        e()->L_Faktury->refresh();
        e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024");
        EXPECT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "20/05/2024"));
        return QStringList{t.edtWplacono->text(), t.edtPozostalo->text(),
                           t.edtDoZwrotu->isHidden() ? QStringLiteral("-") : t.edtDoZwrotu->text(),
                           t.edtDoZwrotuZl->isHidden() ? QStringLiteral("-") : t.edtDoZwrotuZl->text()};
    };
    // 246,00 × 4,3215 = 1 063,089 converts to 1 063,09 zł, the rate table's way.
    EXPECT_EQ(pane(),
              (QStringList{"1230", "0", QStringLiteral("246,00 EUR"), QStringLiteral("1 063,09 zł")}));
    // The receipt lowered to 900,00: 84,00 still due, nothing to give back.
    exec("UPDATE KP SET KWOTA = 900 WHERE ID = 'KP20'");
    // The corrected gross is 1230 - 246 = 984, and 984 - 900 leaves 84 due. Both give-back boxes
    // must disappear again after having been shown.
    EXPECT_EQ(pane(), (QStringList{"900", "84", "-", "-"}));
}

// A final settlement by transfer that asks 5 988,84 (the gross of its stored row): the advance list's pane
// states what is paid with it and what is due, as every list does; an advance states nothing.
TEST_F(Rejestr, TheAdvanceListsPaneStatesWhatIsDueOnAFinalSettlement)
{
    // The row's gross of 8997.84 is the whole settlement, while 5988.84 is what is still asked.
    // Keeping the two different shows which one the pane works from. KONCOWA = 1 marks the row as
    // final.
    exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
         "BRUTTO, "
         "DATA_WYST, DATA_PL, WPLACONO, POZOSTALO, WALUTA, KURS, NR_POD, KONCOWA, FORMA_PL) VALUES "
         "('4/05/2024/ZALK', 'FIRMA', 'KLIENT', 6, 7315.32, 1682.52, 8997.84, '2024-05-20', '2024-06-03', 0, "
         "5988.84, 'zł', 1, '3/05/2024/ZAL', 1, 'przelewem')");
    // The rate row agrees with the amount asked: 4868.98 + 1119.86 = 5988.84.
    exec("INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
         "('4/05/2024/ZALK', 1, '23', 4868.98, 1119.86, 5988.84)");
    TTabFaktury& t = Zakladka<TTabFaktury>(*okno);
    // Opens the advance list, reads it again and reaches the wanted row from another one, so that
    // the pane is filled for it even when the same number is asked for twice in a row.
    const auto pokaz = [&](const char* nr) {
        podzakladka(3);
        e()->Faktury_zal->refresh();
        e()->Faktury_zal->locate("NR_F_ZAL", "1/05/2024/ZAL");
        EXPECT_TRUE(e()->Faktury_zal->locate("NR_F_ZAL", nr)) << nr;
        return QStringList{t.edtWplaconoZal->text(), t.edtPozostaloZal->text()};
    };
    EXPECT_EQ(pokaz("4/05/2024/ZALK"), (QStringList{"0", "5988,84"}));
    exec("UPDATE FAKTURY_ZAL SET WPLACONO = 1500 WHERE NR_F_ZAL = '4/05/2024/ZALK'");
    // The update touched only WPLACONO, and POZOSTALO in the row is still 5988.84. The pane must
    // therefore work out 5988.84 - 1500 = 4488.84 and not repeat the stored value.
    EXPECT_EQ(pokaz("4/05/2024/ZALK"), (QStringList{"1500", "4488,84"}));
    // An ordinary advance has to empty the boxes, or it would go on showing the amounts of the
    // settlement seen just before.
    EXPECT_EQ(pokaz("2/05/2024/ZAL"), (QStringList{"", ""}));
}

// The amounts carry the currency of the document they belong to. The pro forma in EUR is visited
// first, so a currency kept from the previous pane would show up on the złoty invoice.
TEST_F(Rejestr, EachPaneShowsItsOwnDocumentsCurrency)
{
    podzakladka(1); // a pro forma in EUR
    EXPECT_TRUE(e()->pozycjeFakturyProforma->fieldByName("BRUTTO")->displayText().contains("EUR"));
    podzakladka(0);
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024"));
    EXPECT_TRUE(e()->pozycjeFaktury->fieldByName("BRUTTO")->displayText().contains(QStringLiteral("zł")));
    // The same data set now shows EUR, so its display format has to change with the list's current
    // row and not only with the sub-tab.
    e()->L_Faktury->locate("NR_FAKTURY", "2/05/2024");
    EXPECT_TRUE(e()->pozycjeFaktury->fieldByName("BRUTTO")->displayText().contains("EUR"));
}

TEST_F(Rejestr, BasicFilterShowsTheRowsOfItsConditions)
{
    // Brings the filter to a known state, applies the caller's conditions and returns the numbers
    // found. Conditions from an earlier call would otherwise add up. The handler is called
    // directly because setChecked does not emit clicked.
    auto filtr = [&](auto ustaw) {
        for (QCheckBox* c :
             {Zakladka<TTabFaktury>(*okno).checkPrzelew, Zakladka<TTabFaktury>(*okno).checkNieZaplac,
              Zakladka<TTabFaktury>(*okno).checkpoterm, Zakladka<TTabFaktury>(*okno).checkSprzed,
              Zakladka<TTabFaktury>(*okno).checkKontr, Zakladka<TTabFaktury>(*okno).checkRodzaj,
              Zakladka<TTabFaktury>(*okno).chkSprzed})
            c->setChecked(false);
        // Index 0 is the preset that leaves the dates alone, so the range set on the next two
        // lines stays in force.
        Zakladka<TTabFaktury>(*okno).cbbOkres->setCurrentIndex(0);
        Zakladka<TTabFaktury>(*okno).CB_OdKiedy->setDate(QDate(2024, 1, 1));
        Zakladka<TTabFaktury>(*okno).CB_DoKiedy->setDate(QDate(2024, 12, 31));
        ustaw();
        Zakladka<TTabFaktury>(*okno).chkFiltruj->setChecked(true);
        Zakladka<TTabFaktury>(*okno).chkFiltrujClick(Zakladka<TTabFaktury>(*okno).chkFiltruj);
        QStringList n = numery();
        // Sorted as text to compare sets and not the list's order, which is why 10/05 and 11/05
        // come before 2/05 in the expected lists.
        n.sort();
        // A box here would mean that the filter reported something. Its text is added as a
        // failure, so a refused query cannot pass as a plausible list.
        for (const auto& r : boxes->records())
            ADD_FAILURE() << r.text.toStdString();
        boxes->clear();
        return n;
    };
    EXPECT_EQ(filtr([] {}), QStringList({"1/05/2024", "10/05/2024", "11/05/2024", "2/05/2024"}));
    EXPECT_EQ(filtr([&] {
                  Zakladka<TTabFaktury>(*okno).checkKontr->setChecked(true);
                  Zakladka<TTabFaktury>(*okno).CB_Kontr->setEditText("O'Brien");
              }),
              QStringList({"11/05/2024", "2/05/2024"}))
        << "an apostrophe in the contractor";
    EXPECT_EQ(filtr([&] {
                  Zakladka<TTabFaktury>(*okno).checkSprzed->setChecked(true);
                  Zakladka<TTabFaktury>(*okno).CB_Sprzed->setEditText("NIKT");
              }).size(),
              4)
        << "a seller text that names no seller adds no condition";
    // The stored kinds are 0, 10, 4 and 0. A match on the start of the text or number would also
    // bring in kind 10.
    EXPECT_EQ(filtr([&] {
                  Zakladka<TTabFaktury>(*okno).checkRodzaj->setChecked(true);
                  Zakladka<TTabFaktury>(*okno).ComboBox4->setEditText("fakt. VAT");
              }),
              QStringList({"1/05/2024", "11/05/2024"}))
        << "kind 0 only, not 10";
    EXPECT_EQ(filtr([&] { Zakladka<TTabFaktury>(*okno).checkNieZaplac->setChecked(true); }),
              QStringList({"1/05/2024", "10/05/2024", "11/05/2024"}));
    // Overdue needs both an unpaid invoice and a due date in the past: 11/05/2024 is unpaid but
    // due in 2099, and 2/05/2024 is paid.
    EXPECT_EQ(filtr([&] { Zakladka<TTabFaktury>(*okno).checkpoterm->setChecked(true); }),
              QStringList({"1/05/2024", "10/05/2024"}));
    EXPECT_EQ(filtr([&] { Zakladka<TTabFaktury>(*okno).checkPrzelew->setChecked(true); }),
              QStringList({"1/05/2024", "10/05/2024", "11/05/2024"}));
    // The start of 10 June lies after the end of 3 June, so the start becomes 2 June. The invoice
    // issued on 3 June falls into that range, and the May ones stay out.
    EXPECT_EQ(filtr([&] {
                  Zakladka<TTabFaktury>(*okno).CB_OdKiedy->setDate(QDate(2024, 6, 10));
                  Zakladka<TTabFaktury>(*okno).CB_DoKiedy->setDate(QDate(2024, 6, 3));
              }),
              QStringList({"11/05/2024"}))
        << "a reversed range starts the day before its end";
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).CB_OdKiedy->date(), QDate(2024, 6, 2));
    // "Wszystkie" covers a document of any year.
    faktura("1/06/2031", "KLIENT", 0, "2031-06-01", "2031-06-15", 1, 0, 150, "zł");
    EXPECT_TRUE(
        filtr([&] { Zakladka<TTabFaktury>(*okno).cbbOkres->setCurrentIndex(10); }).contains("1/06/2031"));
    // The filter keeps the list on its last row.
    EXPECT_EQ(e()->L_Faktury->recNo(), e()->L_Faktury->rowCount());
}

// The list must not stay closed or empty after the database refuses a query. The order text is set
// to a column that does not exist, which makes the filter's statement fail.
TEST_F(Rejestr, AFailedFilterLeavesTheListShowingItsRows)
{
    Zakladka<TTabFaktury>(*okno).porzadekFaktur = QStringLiteral("NO_SUCH_COLUMN");
    Zakladka<TTabFaktury>(*okno).chkFiltruj->setChecked(true);
    Zakladka<TTabFaktury>(*okno).chkFiltrujClick(Zakladka<TTabFaktury>(*okno).chkFiltruj);
    // The failure has to be told to the user. The checks below then make sure that the four rows
    // are back and the grid is still bound to the list.
    ASSERT_FALSE(boxes->records().isEmpty());
    EXPECT_TRUE(e()->L_Faktury->isActive());
    EXPECT_EQ(e()->L_Faktury->rowCount(), 4);
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->dataSet(), e()->L_Faktury);
}

// Covers the two other filters of the tab: receipts by date, amount and invoice number, and
// purchases by date, seller and contractor. The receipts are KP1 of 20 and KP2 of 40, both for
// 1/05/2024.
TEST_F(Rejestr, CashReceiptAndPurchaseFilters)
{
    podzakladka(7);
    Zakladka<TTabFaktury>(*okno).chkFiltry1->setChecked(true);
    Zakladka<TTabFaktury>(*okno).DateTimePicker4->setDate(QDate(2024, 1, 1));
    Zakladka<TTabFaktury>(*okno).DateTimePicker5->setDate(QDate(2024, 12, 31));
    // Index 1 compares the amount for equality and index 2 for greater. That is why 40,00 finds
    // KP2 alone, while 0 with index 2 finds both receipts.
    Zakladka<TTabFaktury>(*okno).RadioGroup1->setItemIndex(1);
    Zakladka<TTabFaktury>(*okno).Edit2->setText("40,00");
    Zakladka<TTabFaktury>(*okno).chkFiltry1Click(Zakladka<TTabFaktury>(*okno).chkFiltry1);
    EXPECT_EQ(numery(e()->Q_KP, "ID"), QStringList{"KP2"});
    Zakladka<TTabFaktury>(*okno).RadioGroup1->setItemIndex(2);
    Zakladka<TTabFaktury>(*okno).Edit2->setText("0");
    Zakladka<TTabFaktury>(*okno).Filtr1->setText("1/05");
    Zakladka<TTabFaktury>(*okno).FiltrujKP();
    EXPECT_EQ(numery(e()->Q_KP, "ID"), QStringList({"KP1", "KP2"}));
    // Taken as a wildcard, % would match both receipts. As a plain character it occurs in no
    // invoice number, so the list must be empty.
    Zakladka<TTabFaktury>(*okno).Filtr1->setText("%");
    Zakladka<TTabFaktury>(*okno).FiltrujKP();
    EXPECT_TRUE(numery(e()->Q_KP, "ID").isEmpty()) << "a typed % is a plain character";

    // The amount as typed into the box and left with Enter: "+40" and "40.00" read as 40; text that is no
    // number is refused by name and filters nothing (as 0, "Większa" would list every receipt).
    Zakladka<TTabFaktury>(*okno).Filtr1->setText("");
    Zakladka<TTabFaktury>(*okno).RadioGroup1->setItemIndex(1);
    QLineEdit* kwota = Zakladka<TTabFaktury>(*okno).Edit2;
    // Each row is a typed text and whether it reads as an amount. "4e1" would be 40 to a C-style
    // parser but is refused here, and "40 zl" must not be read up to its first non-digit.
    const std::pair<const char*, bool> przypadki[] = {
        {"+40", true}, {"40.00", true}, {"4e1", false}, {"40 zl", false}};
    for (const auto& [wpisane, czytelne] : przypadki) {
        boxes->clear();
        // Selects the old text so that the typed keys replace it. Real key events and Enter are
        // used so that the box goes through its own handling of input, which setText would bypass.
        kwota->selectAll();
        QTest::keyClicks(kwota, QString::fromUtf8(wpisane));
        QTest::keyClick(kwota, Qt::Key_Return);
        // The same receipt is expected for refused texts too: a text that cannot be read leaves
        // the previous filter in place.
        EXPECT_EQ(numery(e()->Q_KP, "ID"), QStringList{"KP2"}) << wpisane;
        if (czytelne) {
            EXPECT_TRUE(boxes->texts().isEmpty()) << wpisane;
            // A readable amount is written back in the Polish form with a comma and two decimals,
            // so "+40" and "40.00" both end as "40,00".
            EXPECT_EQ(kwota->text(), QStringLiteral("40,00")) << wpisane;
        } else {
            // Compares the first line of the message only, so further explanation below it may
            // change without breaking the test.
            EXPECT_EQ(
                boxes->texts().value(0).section(QLatin1Char('\n'), 0, 0),
                QStringLiteral("Pole \"Kwota\": \"%1\" nie jest liczbą.").arg(QString::fromUtf8(wpisane)));
        }
    }
    // The box still holds "40 zl" from the last row of the table. Read as 0, "greater" would list
    // KP1 as well.
    Zakladka<TTabFaktury>(*okno).RadioGroup1->setItemIndex(2);
    Zakladka<TTabFaktury>(*okno).FiltrujKP();
    EXPECT_EQ(numery(e()->Q_KP, "ID"), QStringList{"KP2"}) << "still no filter by 0";

    podzakladka(5);
    Zakladka<TTabFaktury>(*okno).chkFiltrujZakup->setChecked(true);
    Zakladka<TTabFaktury>(*okno).DateTimePickerZOD->setDate(QDate(2024, 5, 1));
    Zakladka<TTabFaktury>(*okno).DateTimePickerZDO->setDate(QDate(2024, 5, 31));
    Zakladka<TTabFaktury>(*okno).ZSprzedawca->setEditText("FIRMA");
    Zakladka<TTabFaktury>(*okno).chkFiltrujZakupClick(Zakladka<TTabFaktury>(*okno).chkFiltrujZakup);
    EXPECT_EQ(numery(e()->Q_Zakupowe), QStringList{"Z/7/2024"});
    // The one stored purchase belongs to KLIENT, so this contractor leaves nothing, and the
    // apostrophe must not break the query on the way.
    Zakladka<TTabFaktury>(*okno).ZKontrahent->setEditText("O'Brien");
    Zakladka<TTabFaktury>(*okno).FiltrujZakupowe();
    EXPECT_TRUE(numery(e()->Q_Zakupowe).isEmpty());
}

// Clicks on column titles are simulated by calling the handlers with a column index, so moving a
// column in a grid means changing the indexes here.
TEST_F(Rejestr, TitleClicksOrderTheListInTheDatabase)
{
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0TitleClick(0); // "Nr faktury"
    // Numbers are ordered by value: 2 comes before 10. Ordered as text, 2/05/2024 would come last.
    EXPECT_EQ(numery(), QStringList({"1/05/2024", "2/05/2024", "10/05/2024", "11/05/2024"}));
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->boldTitleColumn(), 0);
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0TitleClick(3); // "Kontrahent", twice: the same order
    const QStringList raz = numery();
    // A second click on the same title does not reverse the order, which the comparison with the
    // first result checks.
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0TitleClick(3);
    EXPECT_EQ(numery(), raz);
    // Only the first two rows are compared, since the contractor order puts KLIENT's invoices
    // before O'Brien's.
    EXPECT_EQ(raz.mid(0, 2), QStringList({"1/05/2024", "10/05/2024"}));
    // A filtered list stays filtered when sorted, and ends on its last row.
    Zakladka<TTabFaktury>(*okno).checkKontr->setChecked(true);
    Zakladka<TTabFaktury>(*okno).CB_Kontr->setEditText("KLIENT");
    Zakladka<TTabFaktury>(*okno).chkFiltruj->setChecked(true);
    Zakladka<TTabFaktury>(*okno).chkFiltrujClick(Zakladka<TTabFaktury>(*okno).chkFiltruj);
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0TitleClick(0);
    EXPECT_EQ(numery(), QStringList({"1/05/2024", "10/05/2024"}));
    // Two rows are left by the filter, so record 2 is the last one.
    EXPECT_EQ(e()->L_Faktury->recNo(), 2);
    // The export list's "Waga" only turns bold.
    podzakladka(2);
    Zakladka<TTabFaktury>(*okno).dbgrdKalvento2TitleClick(9);
    EXPECT_EQ(Zakladka<TTabFaktury>(*okno).dbgrdKalvento2->boldTitleColumn(), 9);
}

// The colour is read from the grid's model, which is where the view takes it from. The setting is
// switched on and off through the check box handler.
TEST_F(Rejestr, UnpaidRowsAreColouredByTheirDueDate)
{
    Zakladka<TTabFaktury>(*okno).checkKolor1->setChecked(true);
    Zakladka<TTabFaktury>(*okno).checkKolor1Click(Zakladka<TTabFaktury>(*okno).checkKolor1);
    // Finds the row by number, so the checks do not depend on the list's order, and asks the model
    // for the foreground of its first cell.
    auto kolor = [&](const char* nr) {
        const int r = e()->L_Faktury->findRow("NR_FAKTURY", {nr});
        return Zakladka<TTabFaktury>(*okno)
            .dbgrdFaktury0->model()
            ->index(r, 0)
            .data(Qt::ForegroundRole)
            .value<QColor>();
    };
    // Black is for the paid invoice, red for an unpaid one past its date of 25 May 2024 and dark
    // green for one that is not yet due.
    EXPECT_EQ(kolor("2/05/2024"), QColor(Qt::black));
    EXPECT_EQ(kolor("10/05/2024"), QColor(Qt::red));
    EXPECT_EQ(kolor("11/05/2024"), QColor(Qt::darkGreen));
    Zakladka<TTabFaktury>(*okno).checkKolor1->setChecked(false);
    Zakladka<TTabFaktury>(*okno).checkKolor1Click(Zakladka<TTabFaktury>(*okno).checkKolor1);
    // With colouring off the model returns no colour at all, not black, so the view uses its own
    // default.
    EXPECT_FALSE(Zakladka<TTabFaktury>(*okno)
                     .dbgrdFaktury0->model()
                     ->index(0, 0)
                     .data(Qt::ForegroundRole)
                     .value<QColor>()
                     .isValid());
}

TEST_F(Rejestr, DeletingSelectedInvoicesAsksInPolishAndTakesTheirLines)
{
    // Sorted by number, rows 1 to 3 are 1/05, 2/05 and 10/05/2024, and 11/05/2024 in row 4 is the
    // one that must survive.
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0TitleClick(0);
    k7::db::Query* l = e()->L_Faktury;
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    for (int r : {1, 2, 3}) {
        // Selecting works on the current row, so the list is moved first. The selection then has
        // to last through the refusal and the "No" below, as the question still speaks of three
        // items.
        l->setRecNo(r);
        Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->setCurrentRowSelected(true);
    }
    // 1/05/2024 has receipts and a correction, 2/05/2024 a note: none of the three goes, and no question.
    Zakladka<TTabFaktury>(*okno).btnNav05Click(Zakladka<TTabFaktury>(*okno).btnNav05);
    // One refusal stands for the whole selection: 10/05/2024 has nothing built on it, yet it stays
    // with the other two, as the count of 4 below confirms.
    ASSERT_EQ(boxes->records().size(), 1);
    EXPECT_EQ(boxes->records()[0].caption, QStringLiteral("Uwaga"));
    EXPECT_TRUE(boxes->records()[0].text.contains("K/1/2024")) << boxes->records()[0].text.toStdString();
    EXPECT_TRUE(boxes->records()[0].text.contains("N/1/2024")) << boxes->records()[0].text.toStdString();
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), 4);
    // What builds on them deleted first, latest first.
    for (const char* tabela : {"FAKTURY_NOTY", "FAKTURY_KORYG", "KP"})
        db->execSql(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));

    boxes->clear();
    // The answer is queued before the click, because the box is answered while the handler is
    // still running.
    boxes->answer(k7::MessageButton::No);
    Zakladka<TTabFaktury>(*okno).btnNav05Click(Zakladka<TTabFaktury>(*okno).btnNav05);
    ASSERT_EQ(boxes->records().size(), 1);
    EXPECT_EQ(boxes->records()[0].text, QStringLiteral("Czy na pewno usunąć 3 wybrane pozycje ?"));
    EXPECT_EQ(boxes->records()[0].caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), 4);

    boxes->answer(k7::MessageButton::Yes);
    Zakladka<TTabFaktury>(*okno).btnNav05Click(Zakladka<TTabFaktury>(*okno).btnNav05);
    EXPECT_EQ(numery(), QStringList{"11/05/2024"});
    // The three stored lines belonged to 1/05 and 2/05/2024 and must go with them, so that no line
    // is left without its invoice.
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE").toInt(), 0);
}

// Makes the database refuse the delete of the invoice itself and checks that the removal of its
// lines does not stand on its own.
TEST_F(Rejestr, AFailedDeleteLeavesTheDocumentAndItsLines)
{
    // Its receipts and correction go first: nothing builds on it then.
    exec("DELETE FROM KP");
    exec("DELETE FROM FAKTURY_KORYG");
    // The exception has to exist before the trigger that raises it can be created. The trigger
    // fires before the invoice row is deleted, for this one number.
    exec("CREATE EXCEPTION E_ZABLOKOWANA 'zablokowana'");
    exec("CREATE TRIGGER T_BLOKADA FOR FAKTURY BEFORE DELETE AS BEGIN IF (OLD.NR_FAKTURY = '1/05/2024') THEN "
         "EXCEPTION E_ZABLOKOWANA; END");
    Zakladka<TTabFaktury>(*okno).chkFiltruj->setChecked(false);
    Zakladka<TTabFaktury>(*okno).chkFiltrujClick(Zakladka<TTabFaktury>(*okno).chkFiltruj);
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024"));
    // With no rows selected the button works on the current row, which locate has just set.
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    boxes->answer(k7::MessageButton::Yes);
    Zakladka<TTabFaktury>(*okno).btnNav05Click(Zakladka<TTabFaktury>(*okno).btnNav05);
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '1/05/2024'").toInt(), 1);
    // Header and lines succeed or fail together. If the lines were deleted first and kept deleted,
    // an invoice without its two lines would remain.
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/05/2024'").toInt(), 2);
    EXPECT_EQ(boxes->records().size(), 2) << "the question, then the failure";
}

// The next number must come from the database and not from the visible list, which a filter may
// have cut down.
TEST_F(Rejestr, TheCounterAfterADeleteComesFromTheHighestStoredNumber)
{
    // The numbering works by period, so the editor's date is set to May 2024 to make the recount
    // look at the numbers ending in 05/2024.
    Zakladka<TTabWystaw>(*okno).DateTimePicker1->setDate(QDate(2024, 5, 15));
    Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setEditText("FIRMA");
    // The list shows KLIENT's invoices only; the last of them is deleted.
    Zakladka<TTabFaktury>(*okno).checkKontr->setChecked(true);
    Zakladka<TTabFaktury>(*okno).CB_Kontr->setEditText("KLIENT");
    Zakladka<TTabFaktury>(*okno).CB_OdKiedy->setDate(QDate(2024, 1, 1));
    Zakladka<TTabFaktury>(*okno).CB_DoKiedy->setDate(QDate(2024, 12, 31));
    Zakladka<TTabFaktury>(*okno).chkFiltruj->setChecked(true);
    Zakladka<TTabFaktury>(*okno).chkFiltrujClick(Zakladka<TTabFaktury>(*okno).chkFiltruj);
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0TitleClick(0);
    ASSERT_EQ(numery(), QStringList({"1/05/2024", "10/05/2024"}));
    // Nothing is selected and the filtered list stands on its last row, so the delete takes
    // 10/05/2024.
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    boxes->answer(k7::MessageButton::Yes);
    Zakladka<TTabFaktury>(*okno).btnNav05Click(Zakladka<TTabFaktury>(*okno).btnNav05);
    EXPECT_EQ(numery(), QStringList{"1/05/2024"});
    // 11/05/2024 (filtered out) is the highest stored number of May: the next is 12, never 2.
    EXPECT_EQ(val("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt(), 12);
    // The number offered in the editor has to follow the counter, or the next invoice would be
    // issued under the old one.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "12/05/2024");
}

// A recount that would set the counter back to or below a number stored in the period (another numbering's
// invoice of the same pattern) asks first, as the numbering grid does: "Nie" keeps the counter as stored.
TEST_F(Rejestr, ARecountThatWouldLowerTheCounterToAStoredNumberAsksFirst)
{
    // A second numbering with the same format, so both series can produce the same text. INNA's
    // invoice 20/05/2024 therefore stands in the way of FIRMA's numbers from below.
    DodajNumeracje(*db, {{"ID_NUMERACJI", 2}, {"FORMAT", "#N/#MM/#YYYY"}, {"AKTUALNY_NUMER", 21}}, QString());
    exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('INNA', 'Inna', 2)");
    exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST) VALUES ('20/05/2024', 'INNA', "
         "'2024-05-21')");
    exec("UPDATE NUMERACJE SET AKTUALNY_NUMER = 25 WHERE ID_NUMERACJI = 1");
    e()->Numeracje->refresh();
    Zakladka<TTabWystaw>(*okno).DateTimePicker1->setDate(QDate(2024, 5, 15));
    Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setEditText("FIRMA");
    Zakladka<TTabWystaw>(*okno).ED_NrFaktury->setText("25/05/2024");
    Zakladka<TTabFaktury>(*okno).chkFiltruj->setChecked(false);
    Zakladka<TTabFaktury>(*okno).chkFiltrujClick(Zakladka<TTabFaktury>(*okno).chkFiltruj);
    // Each row names the invoice to delete, the answer to the recount question, the counter
    // afterwards, a part of the question and the number the editor shows. The order matters: once
    // 11/05/2024 is gone the highest of FIRMA is 10, so the next is 11. After 10/05/2024 it is 2,
    // so the next is 3.
    const struct
    {
        const char* numer;
        k7::MessageButton odpowiedz;
        int licznik;
        const char* pytanie;
        const char* pokazany;
    } przypadki[] = {{"11/05/2024", k7::MessageButton::No, 25, "z 25 do 11", "25/05/2024"},
                     {"10/05/2024", k7::MessageButton::Yes, 3, "z 25 do 3", "3/05/2024"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", p.numer));
        Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
        boxes->clear();
        // Answers are used in the order they are queued: the first confirms the delete, the second
        // replies to the recount question.
        boxes->answer(k7::MessageButton::Yes);
        boxes->answer(p.odpowiedz);
        Zakladka<TTabFaktury>(*okno).btnNav05Click(Zakladka<TTabFaktury>(*okno).btnNav05);
        // The invoice is gone in both cases, because the second answer decides about the counter
        // alone.
        EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = :N", {{"N", p.numer}}).toInt(), 0);
        ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join('|').toStdString();
        EXPECT_TRUE(boxes->texts()[1].contains(QString::fromUtf8(p.pytanie)) &&
                    boxes->texts()[1].contains("najwyższy zapisany numer to 20/05/2024"))
            << boxes->texts()[1].toStdString();
        EXPECT_EQ(val("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt(), p.licznik);
        EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), QString::fromUtf8(p.pokazany));
    }
}

// Loads 1/05/2024 from the list and compares the header, the flags and the lines in the editor
// with the stored rows.
TEST_F(Rejestr, LoadingAnInvoiceFillsTheEditor)
{
    // Cleared first, so the box can be checked afterwards only if loading took LICZOD from the
    // invoice.
    Zakladka<TTabWystaw>(*okno).checkLiczOdNetto->setChecked(false);
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024"));
    Zakladka<TTabFaktury>(*okno).btnWczytajFaktureClick(Zakladka<TTabFaktury>(*okno).btnWczytajFakture);
    EXPECT_TRUE(boxes->records().isEmpty()) << boxes->records().value(0).text.toStdString();
    EXPECT_EQ(okno->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "1/05/2024");
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->currentText(), "FIRMA");
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Kontrahenci->currentText(), "KLIENT");
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).DateTimePicker1->date(), QDate(2024, 5, 2));
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).DateTimePicker2->date(), QDate(2024, 5, 16));
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Rodzaj->currentIndex(), 0);
    EXPECT_TRUE(Zakladka<TTabWystaw>(*okno).checkLiczOdNetto->isChecked()) << "LICZOD netto";
    EXPECT_TRUE(Zakladka<TTabWystaw>(*okno).flaga_wydruku);
    // do_zaplaty holds the paid amount of the row, 100, and not the 50 that remain.
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*okno).do_zaplaty, 100);
    k7::db::Table* p = e()->pozycje;
    ASSERT_EQ(p->rowCount(), 2);
    p->first();
    EXPECT_EQ(p->fieldByName("NAZWA")->asString(), QStringLiteral("Śruba M8"));
    // 100 net for 4 pieces is 25 each, and with 23% VAT 30.75.
    EXPECT_DOUBLE_EQ(p->fieldByName("BRUTTO_JEDN")->asFloat(), 30.75);
    // With a discount of 0 percent RABAT equals the unit net price of 25. It is not a discount
    // amount, which would be 0 here.
    EXPECT_DOUBLE_EQ(p->fieldByName("RABAT")->asFloat(), 25);
    // 123 for the first line plus about 27 for the second. The tolerance covers rounding of 21.95
    // × 1.23 = 26.9985.
    EXPECT_NEAR(Zakladka<TTabWystaw>(*okno).suma_brutto, 150, 0.01);
}

// Loading a stored document over typed, unsaved work asks as "Nowa" does, from the list and from the
// search alike.
TEST_F(Rejestr, LoadingOverUnsavedWorkAsksFirst)
{
    const QString pytanie = QStringLiteral("Zapisać zmiany w dokumencie?");
    TTabWystaw& t = Zakladka<TTabWystaw>(*okno);
    TTabFaktury& f = Zakladka<TTabFaktury>(*okno);
    // Builds a document that exists only in the editor: a new form, its header, one line and the
    // totals, then goes back to the lists page. The boxes raised on the way are cleared, so the
    // tests below see the question alone.
    auto niezapisany = [&](const char* nr) {
        t.btnNowaClick(nullptr);
        t.CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        t.CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
        t.ED_NrFaktury->setText(QString::fromLatin1(nr));
        // The working lines live in the second database, DB2. They are replaced there directly, so
        // the table has to be refreshed and the totals set by hand, as no input handler runs for
        // them.
        e()->DB2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
        e()->DB2->execSql(QStringLiteral(
            "INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO, "
            "BRUTTO_JEDN, RABAT, RABATPR) VALUES (1, 'Wpisana', 1, '23', 'szt.', 10, 10, 2.3, 12.3, 12.3, 0, "
            "0)"));
        e()->pozycje->refresh();
        t.suma_netto = 10;
        t.suma_vat = 2.3;
        t.suma_brutto = 12.3;
        okno->PageControl1->setCurrentIndex(1);
        boxes->clear();
    };
    // A failed ASSERT leaves only this lambda and not the whole test, so the checks after the call
    // still run.
    auto wczytaj = [&] {
        ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024"));
        f.btnWczytajFaktureClick(f.btnWczytajFakture);
    };
    const int zapisane = val("SELECT COUNT(*) FROM FAKTURY").toInt();

    // "Anuluj" keeps the typed document and the list.
    niezapisany("20/05/2024");
    boxes->answer(k7::MessageButton::Cancel);
    wczytaj();
    ASSERT_EQ(boxes->texts(), QStringList{pytanie});
    EXPECT_EQ(boxes->messages()[0].buttons,
              k7::MessageButton::Yes | k7::MessageButton::No | k7::MessageButton::Cancel);
    EXPECT_EQ(t.ED_NrFaktury->text(), "20/05/2024");
    EXPECT_EQ(e()->pozycje->rowCount(), 1);
    EXPECT_EQ(okno->PageControl1->currentIndex(), 1);
    // "Nie" drops the lines and loads.
    boxes->clear();
    boxes->answer(k7::MessageButton::No);
    wczytaj();
    EXPECT_EQ(boxes->texts(), QStringList{pytanie});
    EXPECT_EQ(t.ED_NrFaktury->text(), "1/05/2024");
    EXPECT_EQ(e()->pozycje->rowCount(), 2);
    // Answering "No" must not store the typed document on the way out.
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), zapisane);
    // The stored document unchanged asks nothing.
    boxes->clear();
    // Loads the same invoice over itself. The comparison is with what was loaded, so an untouched
    // document does not count as unsaved work.
    wczytaj();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    // "Tak" saves, then loads.
    niezapisany("20/05/2024");
    boxes->answer(k7::MessageButton::Yes);
    wczytaj();
    // Only the first box is compared, as the save that follows may raise others of its own.
    EXPECT_EQ(boxes->texts().value(0), pytanie);
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = '20/05/2024' AND NAZWA = 'Wpisana'")
                  .toInt(),
              1);
    EXPECT_EQ(t.ED_NrFaktury->text(), "1/05/2024");
    EXPECT_EQ(e()->pozycje->rowCount(), 2);

    // The search's load: "Anuluj" leaves the editor and the dialog; "Nie" loads and closes it.
    niezapisany("21/05/2024");
    TDlg_Find_Faktury d(f);
    d.show();
    d.rgOpcjeSzukania->setItemIndex(0);
    d.rgOpcjeSzukaniaClick();
    // After the save above the store also holds 20/05/2024, but "10/05" is contained only in
    // 10/05/2024, so the search has one result to load.
    d.edSzukanyCiagZnakow->setText(QStringLiteral("10/05"));
    d.btnSzukajClick();
    e()->Query1->first();
    boxes->answer(k7::MessageButton::Cancel);
    d.btnWczytajClick();
    EXPECT_EQ(boxes->texts(), QStringList{pytanie});
    // Cancelling keeps the dialog open together with its result, so the second attempt below can
    // load without a new search.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(t.ED_NrFaktury->text(), "21/05/2024");
    EXPECT_EQ(e()->pozycje->rowCount(), 1);
    boxes->clear();
    boxes->answer(k7::MessageButton::No);
    d.btnWczytajClick();
    EXPECT_EQ(boxes->texts(), QStringList{pytanie});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(t.ED_NrFaktury->text(), "10/05/2024");
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '21/05/2024'").toInt(), 0);
}

// A copy takes over the content of the invoice but not its identity: it gets today's dates and the
// next number of its kind.
TEST_F(Rejestr, CopyModeTakesTodayAndTheNextNumber)
{
    // Counter 12 makes the copy's number differ from the original 1/05/2024 in more than the
    // month.
    exec("UPDATE NUMERACJE SET AKTUALNY_NUMER = 12 WHERE ID_NUMERACJI = 1");
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024"));
    Zakladka<TTabFaktury>(*okno).btnWczytajKopieClick(Zakladka<TTabFaktury>(*okno).btnWczytajKopie);
    const QDate dzis = QDate::currentDate();
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).DateTimePicker1->date(), dzis);
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).DateTimePicker3->date(), dzis);
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(),
              QStringLiteral("12/%1").arg(dzis.toString("MM/yyyy")));
    // With the flag down the document counts as new. If it stayed up, the copy would be handled
    // like the stored invoice it came from.
    EXPECT_FALSE(Zakladka<TTabWystaw>(*okno).flaga_wydruku);
    EXPECT_FALSE(Zakladka<TTabWystaw>(*okno).wczytywanie_kopii);
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*okno).do_zaplaty, 100) << "the paid amount is copied";
    EXPECT_EQ(e()->pozycje->rowCount(), 2);

    // A farmer's invoice is copied under the next number of its own series, not the VAT one.
    exec("UPDATE FAKTURY SET RODZAJ = 5 WHERE NR_FAKTURY = '1/05/2024'");
    // The farmer's series has its own counter, set to 4, while the VAT one stays at 12, so taking
    // the wrong counter shows at once in the number.
    exec("UPDATE NUMERACJE SET NR_RRFUN = 4 WHERE ID_NUMERACJI = 1");
    e()->Faktury->refresh();
    // The first copy moved the window to the editor, so the lists page is opened again before the
    // next one.
    okno->PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024"));
    Zakladka<TTabFaktury>(*okno).btnWczytajKopieClick(Zakladka<TTabFaktury>(*okno).btnWczytajKopie);
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Rodzaj->currentText(), QStringLiteral("VAT RR"));
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(),
              QStringLiteral("4/%1/RR").arg(dzis.toString("MM/yyyy")));
}

// Loads a pro forma, a purchase invoice and an advance one after another, so each also has to
// replace the kind and number left by the one before.
TEST_F(Rejestr, LoadingTheOtherFamilies)
{
    podzakladka(1);
    Zakladka<TTabFaktury>(*okno).btnWczytajFaktureClick(Zakladka<TTabFaktury>(*okno).btnWczytajFakture);
    EXPECT_TRUE(Zakladka<TTabWystaw>(*okno).checkProforma->isChecked());
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "1/05/2024/pro");
    EXPECT_EQ(e()->pozycje->rowCount(), 1);

    okno->PageControl1->setCurrentIndex(1);
    podzakladka(5);
    Zakladka<TTabFaktury>(*okno).btnWczytajFaktureClick(Zakladka<TTabFaktury>(*okno).btnWczytajFakture);
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Rodzaj->currentText(), "faktura zakupowa");
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "Z/7/2024");
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_Zamowienie->text(), "DOK-7");

    // The third advance of a chain: the earlier two are paid before it.
    okno->PageControl1->setCurrentIndex(1);
    podzakladka(3);
    ASSERT_TRUE(e()->Faktury_zal->locate("NR_F_ZAL", "3/05/2024/ZAL"));
    Zakladka<TTabFaktury>(*okno).btnWczytajFaktureClick(Zakladka<TTabFaktury>(*okno).btnWczytajFakture);
    // The advances before the third paid 100 + 200. Its own 300 is not part of the sum.
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*okno).suma_zaliczek, 300);
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).edtPoprzedniaFktZal->text(), "2/05/2024/ZAL");
    // Adding up the chain needs the rows of the earlier advances. The table must stand on the
    // loaded one again afterwards, or the next action would work on another document.
    EXPECT_EQ(e()->Faktury_zal->fieldByName("NR_F_ZAL")->asString(), "3/05/2024/ZAL");

    // Cash receipts load nothing, yet the window goes to the editor.
    okno->PageControl1->setCurrentIndex(1);
    podzakladka(7);
    Zakladka<TTabFaktury>(*okno).btnWczytajFaktureClick(Zakladka<TTabFaktury>(*okno).btnWczytajFakture);
    EXPECT_EQ(okno->PageControl1->currentIndex(), 0);
}

// The editor opens a stored document by its family and number, whatever row its list stands on: the
// header, the lines and the working values as stored, the tab shown, and the document counted as saved;
// a copy takes today's date and the next number of its kind and counts as a new document.
TEST_F(Rejestr, TheEditorOpensEachFamilyByNumber)
{
    const QDate dzis = QDate::currentDate();
    // One case per opening: the family, the sub-tab shown before it, the stored number, whether a
    // copy is made, and what the editor must show afterwards.
    struct Przypadek
    {
        Rodzina rodzina;
        int lista;
        const char* numer;
        bool kopia;
        QString pokazanyNumer;
        const char* kontrahent;
        int linie;
        double brutto, wplacono; // the gross shown (as the lines give it, an advance's as stored), paid
        const char* rodzaj;      // the kind shown
    };
    // For 2/05/2024 the gross is 61.5, which is its one line of 50 plus 23%, although the stored
    // header says 150, while the paid amount is the header's 150. The advance has no lines, so its
    // 1230 comes from the row. The copy is number 1 because the fixture set the counter to 1.
    const Przypadek przypadki[] = {
        {Rodzina::Faktura, 0, "2/05/2024", false, "2/05/2024", "O'Brien", 1, 61.5, 150,
         "faktura VAT z przelewem"},
        {Rodzina::Faktura, 0, "2/05/2024", true, "1/" + dzis.toString("MM/yyyy"), "O'Brien", 1, 61.5, 150,
         "faktura VAT z przelewem"},
        {Rodzina::Proforma, 1, "1/05/2024/pro", false, "1/05/2024/pro", "KLIENT", 1, 123, 0, "faktura VAT"},
        {Rodzina::Zaliczkowa, 3, "2/05/2024/ZAL", false, "2/05/2024/ZAL", "KLIENT", 0, 1230, 200,
         "faktura zaliczkowa"},
        {Rodzina::Zakupowa, 5, "Z/7/2024", false, "Z/7/2024", "KLIENT", 1, 12.3, 0, "faktura zakupowa"},
        {Rodzina::Eksportowa, 2, "E/1/2024", false, "E/1/2024", "KLIENT", 0, 100, 0, "faktura VAT"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.numer) + (p.kopia ? " (copy)" : ""));
        okno->PageControl1->setCurrentIndex(1);
        podzakladka(p.lista);
        // The lists stand on another row where they have one.
        e()->L_Faktury->locate("NR_FAKTURY", "1/05/2024");
        // Both the invoice and the advance opened below are number 2 of their lists, so opening
        // the current row by mistake would load 1/05/2024 or 3/05/2024/ZAL.
        e()->Faktury_zal->locate("NR_F_ZAL", "3/05/2024/ZAL");
        // Starts from an empty editor, so that no question about unsaved changes comes up between
        // the cases.
        Zakladka<TTabWystaw>(*okno).btnNowaClick(nullptr);
        boxes->clear();
        TForm_Faktury_Expo& expo = Zakladka<TTabWystaw>(*okno).FormaExpo();
        // The export family opens a form of its own. The click is queued before the call and runs
        // once events are processed, which closes that form so that the test can go on.
        if (p.rodzina == Rodzina::Eksportowa)
            QTimer::singleShot(0, [&expo] { expo.btnZamknij->click(); });
        okno->Uslugi().edytor->OtworzDokument(p.rodzina, QString::fromUtf8(p.numer), p.kopia, true);

        TTabWystaw& t = Zakladka<TTabWystaw>(*okno);
        EXPECT_TRUE(boxes->records().isEmpty()) << boxes->texts().join(" | ").toStdString();
        EXPECT_EQ(okno->PageControl1->currentIndex(), 0);
        EXPECT_EQ(t.ED_NrFaktury->text(), p.pokazanyNumer);
        EXPECT_EQ(t.CB_Sprzedawcy->currentText(), "FIRMA");
        EXPECT_EQ(t.CB_Kontrahenci->currentText(), QString::fromUtf8(p.kontrahent));
        EXPECT_EQ(t.CB_Rodzaj->currentText(), QString::fromUtf8(p.rodzaj));
        EXPECT_EQ(t.checkProforma->isChecked(), p.rodzina == Rodzina::Proforma);
        EXPECT_EQ(e()->pozycje->rowCount(), p.linie);
        EXPECT_NEAR(t.suma_brutto, p.brutto, 0.005);
        EXPECT_NEAR(t.do_zaplaty, p.wplacono, 0.005);
        EXPECT_EQ(t.flaga_wydruku, !p.kopia) << "a stored document keeps its number and stock";
        EXPECT_FALSE(t.wczytywanie_kopii);
        if (p.kopia) {
            EXPECT_EQ(t.DateTimePicker1->date(), dzis);
            // An empty saved state means there is nothing stored to compare with, so the copy is
            // not mistaken for an unchanged document.
            EXPECT_TRUE(t.stan_zapisany.isEmpty()) << "a copy is a new document";
        } else if (p.rodzina != Rodzina::Eksportowa) {
            EXPECT_FALSE(t.NiezapisaneZmiany()) << "as loaded, it is what the store holds";
        }
        if (p.rodzina == Rodzina::Zaliczkowa) {
            // Only the first advance, with 100 paid, comes before the second one.
            EXPECT_DOUBLE_EQ(t.suma_zaliczek, 100) << "the chain before it";
            EXPECT_EQ(t.edtPoprzedniaFktZal->text(), "1/05/2024/ZAL");
        }
    }
    // A family the editor does not hold, or no number: nothing is loaded.
    Zakladka<TTabWystaw>(*okno).ED_NrFaktury->setText("W edycji");
    // Corrections have no place in this editor, and an empty number names no document. Both calls
    // must return without touching what is being edited.
    okno->Uslugi().edytor->OtworzDokument(Rodzina::Korygujaca, "K/1/2024", false, false);
    okno->Uslugi().edytor->OtworzDokument(Rodzina::Faktura, QString(), false, false);
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "W edycji");
}

// Turns the pro forma into an invoice of kind 4 without leaving the lists, and deletes the pro
// forma afterwards because its check box is set.
TEST_F(Rejestr, SaveProformaAsABill)
{
    podzakladka(1);
    Zakladka<TTabFaktury>(*okno).checkUsun->setChecked(true);
    // A default answer is used because the number of questions asked during the save and the
    // delete does not matter here.
    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    Zakladka<TTabFaktury>(*okno).ZapiszJako(4);
    EXPECT_EQ(okno->PageControl1->currentIndex(), 1) << "save as stays on the lists";
    // The fixture already holds 10/05/2024 of the same kind, so it is left out to find the number
    // that the save has just given.
    const QString nr =
        val("SELECT NR_FAKTURY FROM FAKTURY WHERE RODZAJ = 4 AND NR_FAKTURY <> '10/05/2024'").toString();
    ASSERT_FALSE(nr.isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(okno->StatusPanel(2), QStringLiteral("Zapisano: rachunek nr %1").arg(nr)) << "the save says so";
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = :N", {{"N", nr}}).toInt(), 1);
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_PROFORMA").toInt(), 0)
        << "deleted after its new form was saved";
    // The flag that sends the window to the editor after a load must be up again, or ordinary
    // loading would stay on the lists from then on.
    EXPECT_TRUE(Zakladka<TTabFaktury>(*okno).PrzejdzDoEdytora);
}

TEST_F(Rejestr, SearchByNumberContractorAndSoldItems)
{
    TDlg_Find_Faktury d(Zakladka<TTabFaktury>(*okno));
    d.show();
    // Sets the option and runs its handler by hand, since setting the index in code is not a
    // user's click. The results are sorted as text, so the expected lists do not depend on the
    // query's order.
    auto szukaj = [&](int opcja, const QString& tekst) {
        d.rgOpcjeSzukania->setItemIndex(opcja);
        d.rgOpcjeSzukaniaClick();
        d.edSzukanyCiagZnakow->setText(tekst);
        d.btnSzukajClick();
        QStringList n = numery(e()->Query1);
        n.sort();
        return n;
    };
    // The text may stand anywhere in the number, so "1/05" also finds 11/05/2024.
    EXPECT_EQ(szukaj(0, "1/05"), QStringList({"1/05/2024", "11/05/2024"}));
    EXPECT_TRUE(e()->Query1->findField("NAZWISKO_K"));
    // An empty text lists all four invoices, yet wynik_wyszukiwania stays false.
    EXPECT_EQ(szukaj(0, "").size(), 4);
    EXPECT_FALSE(d.wynik_wyszukiwania);
    EXPECT_EQ(szukaj(1, "o'b"), QStringList({"11/05/2024", "2/05/2024"})) << "an apostrophe, any letter case";
    d.chbIdKontrahenta->setChecked(false);
    d.chbNazwaKontrahenta->setChecked(true);
    // The typed capitals have to match "Klient Łódź", so letter case must be ignored for Polish
    // letters as well.
    EXPECT_EQ(szukaj(1, QStringLiteral("ŁÓDŹ")), QStringList({"1/05/2024", "10/05/2024"}));
    d.chbNazwaKontrahenta->setChecked(false);
    // With neither the identifier nor the name to search in, the result is empty instead of the
    // whole list.
    EXPECT_TRUE(szukaj(1, "x").isEmpty()) << "no box checked";
    EXPECT_FALSE(d.btnWczytaj->isVisible());
    // The % must be found as written in "Usługa 50% rabatu".
    EXPECT_EQ(szukaj(2, "50%"), QStringList{"1/05/2024"});
    // 2/05/2024 has "usługa drobna" with a small letter and is not found, unlike the contractor
    // search, which ignores case.
    EXPECT_EQ(szukaj(2, QStringLiteral("Usługa")), QStringList{"1/05/2024"})
        << "items match case-sensitively";
    EXPECT_TRUE(szukaj(2, "0_r").isEmpty()) << "a typed _ is a plain character";

    // Enter with no result does nothing; with one it loads and goes to the editor.
    szukaj(0, "brak");
    // The key goes to the result grid and not to the search box, because it is the grid's Enter
    // that loads the current row.
    QTest::keyClick(d.DBGrid_Find, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    szukaj(0, "10/05");
    e()->Query1->first();
    QTest::keyClick(d.DBGrid_Find, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "10/05/2024");
    // The editor also remembers which stored document it holds, apart from the number shown, which
    // the user can edit.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).wczytany_numer, "10/05/2024");
    EXPECT_EQ(okno->PageControl1->currentIndex(), 0);
}

// Over-long search texts are cut to the longest column they are matched against and searched without a
// database error, also when the pattern with its wildcards is longer than the column.
TEST_F(Rejestr, OverLongSearchTextsStopAtTheColumns)
{
    TDlg_Find_Faktury d(Zakladka<TTabFaktury>(*okno));
    d.show();
    // Asks the database for the column's length, so the expected limits follow the schema and need
    // no change here when a column is widened.
    auto dlugosc = [&](const char* tabela, const char* kolumna) {
        return e()->DB->tableInfo(QLatin1String(tabela)).column(QLatin1String(kolumna))->length;
    };
    // Limited from the start, before any option is chosen.
    QTest::keyClicks(d.edSzukanyCiagZnakow, QString(40, QLatin1Char('1')));
    EXPECT_EQ(d.edSzukanyCiagZnakow->text().size(), dlugosc("FAKTURY", "NR_FAKTURY"));
    struct P
    {
        int opcja;
        int dlugosc;
    };
    // Options 0, 1 and 2 are limited by the invoice number, the contractor's company name and the
    // item name.
    for (const P& p : {P{0, dlugosc("FAKTURY", "NR_FAKTURY")}, P{1, dlugosc("KONTRAHENCI", "FIRMA")},
                       P{2, dlugosc("WYST_POZYCJE", "NAZWA")}}) {
        d.rgOpcjeSzukania->setItemIndex(p.opcja);
        d.rgOpcjeSzukaniaClick();
        d.chbNazwaKontrahenta->setChecked(true);
        // A thousand percent signs are the hardest case: each one left after the cut gets an
        // escape character, and the wildcards are added around them, so the pattern is more than
        // twice the column's length.
        d.edSzukanyCiagZnakow->setText(QString(1000, QLatin1Char('%')));
        d.btnSzukajClick();
        EXPECT_EQ(d.edSzukanyCiagZnakow->text().size(), p.dlugosc) << p.opcja;
        // No stored text consists of percent signs, so the right answer is an empty result. Read
        // as wildcards, they would match every row.
        EXPECT_TRUE(numery(e()->Query1).isEmpty()) << p.opcja;
    }
    d.rgOpcjeSzukania->setItemIndex(0);
    d.rgOpcjeSzukaniaClick();
    d.edSzukanyCiagZnakow->setText(QStringLiteral("10/05/2024"));
    d.btnSzukajClick();
    EXPECT_EQ(numery(e()->Query1), QStringList{"10/05/2024"});
    // Covers all the searches above at once: none of them may have raised a box.
    EXPECT_EQ(boxes->texts(), QStringList());
}

// Opens the dialog three times. Each block destroys its dialog at the closing brace, so whatever
// the next one shows must have been kept outside the object.
TEST_F(Rejestr, SearchConditionsAreRememberedOnlyWhenAsked)
{
    {
        TDlg_Find_Faktury d(Zakladka<TTabFaktury>(*okno));
        d.chbZapamietajWarWyszukiwania->setChecked(true);
        d.rgOpcjeSzukania->setItemIndex(1);
        d.edSzukanyCiagZnakow->setText(QStringLiteral("Łódź"));
        d.chbNazwaKontrahenta->setChecked(true);
        // The dialog is closed by rejecting it, so the conditions have to be stored on that way
        // out too and not only after a successful load.
        d.reject();
    }
    {
        TDlg_Find_Faktury d(Zakladka<TTabFaktury>(*okno));
        EXPECT_EQ(d.rgOpcjeSzukania->itemIndex(), 1);
        EXPECT_EQ(d.edSzukanyCiagZnakow->text(), QStringLiteral("Łódź"));
        EXPECT_TRUE(d.chbNazwaKontrahenta->isChecked());
        // Contractor options apply to search option 1, so restoring the option must also enable
        // their group, as a user's click would.
        EXPECT_TRUE(d.OpcjeKontrahenta->isEnabled());
        // Turning the box off has to forget the conditions kept before, which the third dialog
        // checks by showing its defaults: option 0, an empty text and the identifier box checked.
        d.chbZapamietajWarWyszukiwania->setChecked(false);
        d.reject();
    }
    TDlg_Find_Faktury d(Zakladka<TTabFaktury>(*okno));
    EXPECT_EQ(d.rgOpcjeSzukania->itemIndex(), 0);
    EXPECT_TRUE(d.edSzukanyCiagZnakow->text().isEmpty());
    EXPECT_TRUE(d.chbIdKontrahenta->isChecked());
}

// Deleting the pro forma depends on the export invoice really being stored. The same action is run
// twice, first closing the export form and then saving in it.
TEST_F(Rejestr, TheProFormaIsOfferedForDeletionOnlyOnceItsNewFormIsStored)
{
    podzakladka(1);
    Zakladka<TTabFaktury>(*okno).checkUsun->setChecked(true);
    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    // The export editor is closed without storing: no question, the pro forma stays.
    TForm_Faktury_Expo& expo = Zakladka<TTabWystaw>(*okno).FormaExpo();
    // Queued before ZapiszJako, which opens the export form. The click is delivered while that
    // form is open and ends it without saving.
    QTimer::singleShot(0, [&expo] { expo.btnZamknij->click(); });
    Zakladka<TTabFaktury>(*okno).ZapiszJako(-1);
    // The default answer is "Yes", so a question asked at the wrong moment would delete the pro
    // forma. Both the missing box and the remaining row are checked for that reason.
    EXPECT_TRUE(boxes->records().isEmpty());
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_PROFORMA").toInt(), 1);
    // Stored by the export editor under a new export number, not the pro forma's own: its lines stay,
    // then the pro forma goes.
    okno->PageControl1->setCurrentIndex(1);
    podzakladka(1);
    QTimer::singleShot(0, [&expo] { expo.btnZapisz->click(); });
    Zakladka<TTabFaktury>(*okno).ZapiszJako(-1);
    // Read from the form after the save, as the number is given there and is not known beforehand.
    const QString numer = expo.DB_Numer->text();
    // LIST joins all matching numbers into one text, so a second new export invoice would make the
    // comparison fail as well.
    EXPECT_EQ(val("SELECT LIST(NR_F_EXPO) FROM FAKTURY_EXPO WHERE NR_F_EXPO <> 'E/1/2024'").toString(),
              numer);
    EXPECT_FALSE(numer.endsWith("/pro")) << numer.toStdString();
    // The pro forma's one line must be stored under the new export number and still be there after
    // the pro forma is deleted.
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE_EXPO WHERE NR_F_EXPO = :N", {{"N", numer}}).toInt(), 1);
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_PROFORMA").toInt(), 0);
}

} // namespace
