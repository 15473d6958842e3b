// Saving each document family from the "Wystaw" tab as a person does it, reading the stored rows back:
// the header columns, the lines, the counters, stock, the overwrite question, all-or-nothing on a
// failure part-way, renumbering, and the change check made after printing.

#include "editor/TabWystaw.h"
#include "register/TabFaktury.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/IKartoteki.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/Numeracja.h"
#include "editor/ZapisDokumentu.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "shell/TabAdministracja.h"
#include "support/ScriptedMessages.h"
#include "support/Zakladki.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>

#include <stdexcept>

namespace {

// The day is fixed because the numbering format takes month and year from it: with '#N/#MM/#YYYY'
// and counter 1 it gives 1/03/2024, the number the tests expect.
const QDate wystawienie(2024, 3, 5);

// Fixture that starts a test from a shown main window holding a complete VAT invoice, 1/03/2024,
// ready to be saved. A test then alters what it is about, saves through the editor and reads the
// rows back with SQL. A value changed in SetUp therefore moves the expected figures of many tests
// below.
class Zapis : public k7test::ProgramFolderTest
{
protected:
    // Works in three stages that depend on their order: database files and window, then rows
    // written by SQL and read into the window's tables, then the editor's fields. The fields come
    // last because the save looks the typed seller, customer and goods up among those rows.
    void SetUp() override
    {
        // The database files have to be in the program folder before the window is built, because
        // db is taken from the engine of that window a few lines below.
        oknotest::kopiujBazy(folder);
        okno = std::make_unique<oknotest::Okno>();
        okno->pokaz();
        db = (*okno)->Engine->DB;
        // The counters all start at 1, so the tests can state absolute values afterwards: 2 after
        // one save that raises a counter, 1 after a refused one.
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', AKTUALNY_NUMER = 1, NRFAKTURYPR = 1, "
             "NRFAKTURYZAL = 1, "
             "NRFAKTURYWEW = 1, NR_RRFUN = 1, NR_ZAK = 1 WHERE ID_NUMERACJI = 1");
        // The seller points at numbering scheme 1, the row set just above. That link gives
        // documents of FIRMA their format and counters.
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('FIRMA', 'Firma', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('KLIENT', 'Klient')");
        // T1 starts with 10 in stock and T2 with 20; the stock figures in the tests are counted
        // from these two.
        exec("INSERT INTO TOWARY (IDENT, NAZWA, MAGAZYN) VALUES ('T1', 'Śruba', 10)");
        exec("INSERT INTO TOWARY (IDENT, NAZWA, MAGAZYN) VALUES ('T2', 'Nakrętka', 20)");
        // The rows above went in by SQL, past the tables the window holds in memory. Without the
        // refresh the editor would look for the seller, customer and goods among rows read
        // earlier.
        for (k7::db::Table* t : {e()->Numeracje, e()->Sprzedawcy, e()->Kontrahenci, e()->Towary})
            t->refresh();
        // Boxes shown while the window started would otherwise count in tests that expect an empty
        // list or an exact one.
        boxes->clear();

        TForm_MainFaktury* o = w();
        Zakladka<TTabWystaw>(*o).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
        Zakladka<TTabWystaw>(*o).checkProforma->setChecked(false);
        // With clearing switched off the editor stays on the stored document after a save, which
        // the tests that save twice rely on.
        Zakladka<TTabWystaw>(*o).checkCzysc->setChecked(false);
        // Stock keeping is off unless a test switches it on, so saves elsewhere leave the stock at
        // 10 and 20.
        Zakladka<TTabAdministracja>(*o).checkMagazyn->setChecked(false);
        Zakladka<TTabAdministracja>(*o).checkZapis->setChecked(true);
        // This flag and the empty loaded number below mark the content as a new document. After a
        // save of an invoice both are set, and a save then treats the content as the stored
        // invoice.
        Zakladka<TTabWystaw>(*o).flaga_wydruku = false;
        Zakladka<TTabWystaw>(*o).wczytany_numer.clear();
        Zakladka<TTabWystaw>(*o).ED_Wplacono2->setVisible(false);
        rodzaj("faktura VAT");
        // Set after the seller and the kind, so that a number proposed on those changes cannot
        // stay in the box.
        Zakladka<TTabWystaw>(*o).ED_NrFaktury->setText(QStringLiteral("1/03/2024"));
        Zakladka<TTabWystaw>(*o).DateTimePicker1->setDate(wystawienie);
        // The three dates differ so that a swap between columns shows: this one is read back from
        // DATA_PL, the next from DATA_SP. 5 March plus the 14 days of the term gives 19 March.
        Zakladka<TTabWystaw>(*o).DateTimePicker2->setDate(QDate(2024, 3, 19));
        Zakladka<TTabWystaw>(*o).DateTimePicker3->setDate(QDate(2024, 3, 4));
        Zakladka<TTabWystaw>(*o).CB_TerminPl->setEditText(QStringLiteral("14 dni"));
        Zakladka<TTabWystaw>(*o).CB_FormaPl->setEditText(QStringLiteral("przelewem"));
        Zakladka<TTabWystaw>(*o).ED_Zamowienie->setText(QStringLiteral("ZAM/1"));
        Zakladka<TTabWystaw>(*o).checkMs->setChecked(true);
        Zakladka<TTabWystaw>(*o).ED_MiejscWyst->setText(QStringLiteral("Kraków"));
        ustawWalute(QStringLiteral("PLN"));
        Zakladka<TTabWystaw>(*o).ED_Kurs->setText(QStringLiteral("1"));
        // The rate's date is a text, stored in KURSZ as it stands. It differs from the three
        // document dates, so the column can be told apart from them.
        Zakladka<TTabWystaw>(*o).data_kursu = QStringLiteral("2024-03-04");
        // The apostrophe, semicolon and double quotes would break a statement that had the remark
        // pasted into its text, so a successful save shows that it travels as a value.
        Zakladka<TTabWystaw>(*o).ED_Uwagi->setText(QStringLiteral("Dla O'Briena; \"pilne\""));
        Zakladka<TTabWystaw>(*o).checkLiczOdNetto->setChecked(true);
        Zakladka<TTabWystaw>(*o).rabat = 5;
        // The lines also set the totals: net 100 + 60 = 160, tax at 23 % 36.80, gross 196.80.
        linie({{1, "Śruba", 2, 100, "T1"}, {2, "Nakrętka", 3, 60, "T2"}});
        // The payment figures are put straight into the editor's fields and agree with the totals:
        // 196.80 gross less 100 paid leaves 96.80. The remaining amount is set last, after the
        // text of the paid box, so a handler of that text cannot replace it.
        Zakladka<TTabWystaw>(*o).do_zaplaty = 100;
        Zakladka<TTabWystaw>(*o).ED_Wplacono->setText(QStringLiteral("100"));
        Zakladka<TTabWystaw>(*o).pozostalo = 96.8;
    }

    // Reaches the engine through the window, whose tables are the ones the program itself reads.
    // Tests use these to see what the user would see, and exec and val to see what is stored.
    TForm_Engine_FireBird* e() const { return (*okno)->Engine; }
    TForm_MainFaktury* w() const { return okno->okno; }
    // Runs on the main connection without going through the window's tables, so a caller that goes
    // on to use such a table has to refresh it. The text is decoded as UTF-8 because the
    // statements hold Polish letters.
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    // Reads one value on the main connection. The tests rely on getting a null value when no row
    // matches, for example to show that a refused document has no row.
    QVariant val(const char* sql, const QVariantMap& p = {})
    {
        return db->selectValue(QString::fromUtf8(sql), p);
    }
    // Reads the stored counter, not the copy in the Numeracje table. A column name cannot be a
    // bound parameter, so it is put into the text; callers pass literals. The UTF-8 bytes are a
    // temporary that lives until the whole expression ends, long enough for the call.
    int licznik(const char* kolumna)
    {
        return val(QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = 1")
                       .arg(kolumna)
                       .toUtf8()
                       .constData())
            .toInt();
    }
    // Asks the database and not the goods table in memory, so a test can compare the two.
    double magazyn(const char* ident)
    {
        return val("SELECT MAGAZYN FROM TOWARY WHERE IDENT = :I", {{"I", ident}}).toDouble();
    }
    // The argument is pasted behind FROM, so it may bring a condition along, as in "WYST_POZYCJE
    // WHERE NR_FAKTURY = '2/03/2024'". That is why it has to be a literal of the test and not a
    // typed text.
    int ile(const char* tabela)
    {
        return val(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela).toUtf8()).toInt();
    }

    // Chooses the kind by its text, which runs the editor's own handlers of that change.
    void rodzaj(const char* tekst)
    {
        // findText gives -1 for an unknown text and the box would then have no selection; the
        // check below catches a misspelt kind. ASSERT leaves this helper only, so the test itself
        // goes on with the failure recorded.
        Zakladka<TTabWystaw>(*w()).CB_Rodzaj->setCurrentIndex(
            Zakladka<TTabWystaw>(*w()).CB_Rodzaj->findText(QString::fromUtf8(tekst)));
        ASSERT_EQ(Zakladka<TTabWystaw>(*w()).CB_Rodzaj->currentText(), QString::fromUtf8(tekst));
    }
    // Selects a currency and puts its code into the list first if the list does not offer it,
    // since an index is needed to select. EUR in the pro forma test can be chosen this way
    // whatever the rate file lists.
    void ustawWalute(const QString& w3)
    {
        QComboBox* c = Zakladka<TTabWystaw>(*w()).CB_Waluta;
        if (c->findText(w3) < 0)
            c->addItem(w3);
        c->setCurrentIndex(c->findText(w3));
    }

    // One line of a test document. The net is the amount of the whole line, not a unit price: {1,
    // "Śruba", 2, 100} means 2 pieces at 50.
    struct Linia
    {
        int lp;
        const char* nazwa;
        double ilosc;
        double netto;
        const char* towar = ""; // the goods the line was added with
    };
    // Working lines at 23 %, stored straight into the scratch table as the line arithmetic leaves them.
    void linie(const std::vector<Linia>& l)
    {
        // The lines being edited live on the engine's second connection, apart from the stored
        // documents that exec, val and ile reach through db.
        k7::db::Connection* db2 = e()->DB2;
        // Each call replaces the lines of the one before, so linie({}) leaves a document without
        // lines.
        db2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
        double n = 0, v = 0;
        for (const Linia& x : l) {
            // For the two standard lines this gives 23.00 on 100 and 13.80 on 60.
            const double vat = x.netto * 0.23;
            // Unit prices are derived from the line amounts. A line given without goods gets a
            // null ID_TOWARU and not an empty text, which makes the save look its goods up by the
            // line's name.
            db2->execSql(
                QStringLiteral(
                    "INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, "
                    "BRUTTO, BRUTTO_JEDN, PKWIU, KLASA, RABAT, RABATPR, ID_TOWARU) VALUES (:LP, :NAZWA, "
                    ":ILOSC, '23', 'szt.', :NJ, :N, :V, :B, :BJ, '25.94', 'K1', 0, 0, :T)"),
                {{"LP", x.lp},
                 {"NAZWA", QString::fromUtf8(x.nazwa)},
                 {"ILOSC", x.ilosc},
                 {"NJ", x.netto / x.ilosc},
                 {"N", x.netto},
                 {"V", vat},
                 {"B", x.netto + vat},
                 {"BJ", (x.netto + vat) / x.ilosc},
                 {"T", *x.towar ? QVariant(QString::fromLatin1(x.towar)) : QVariant()}});
            n += x.netto;
            v += vat;
        }
        // The rows went in behind the table's back, so it has to read them again before the editor
        // or the save goes through the lines.
        e()->pozycje->refresh();
        // The editor's own arithmetic did not run for these rows, so the totals it would have left
        // are set here. The save stores them in the header, and the change check compares the net
        // total with the stored one.
        Zakladka<TTabWystaw>(*w()).suma_netto = n;
        Zakladka<TTabWystaw>(*w()).suma_vat = v;
        Zakladka<TTabWystaw>(*w()).suma_brutto = n + v;
    }

    // Failures the save reported (the editor's own handlers may report others before it).
    int bledyZapisu()
    {
        // Compares whole texts with the messages a failed save can produce, so a question or a
        // notice from some other handler does not count.
        int n = 0;
        using k7::db::EngineFailure;
        for (const QString& t : boxes->texts()) {
            // Two general messages come first: the one for a database error that has no message of
            // its own and the one for any other exception.
            bool blad = t == k7::failureText(k7::EDatabaseError(QString())) ||
                        t == k7::failureText(std::runtime_error(""));
            for (EngineFailure f :
                 {EngineFailure::Truncation, EngineFailure::DiskFull, EngineFailure::ConnectionLost,
                  EngineFailure::LockConflict, EngineFailure::Transliteration, EngineFailure::KeyViolation})
                blad = blad || t == k7::db::engineFailureMessage(f);
            // The bool adds 0 or 1, so a box counts once even if its text equals more than one of
            // the messages.
            n += blad;
        }
        return n;
    }
    // Calls the handler itself instead of clicking, so the save runs whatever state the button is
    // in. Tests that want the button's own path use btnZapisz->click().
    void zapisz() { Zakladka<TTabWystaw>(*w()).btnZapiszClick(Zakladka<TTabWystaw>(*w()).btnZapisz); }
    // After a save the editor stays on the stored document; the user goes on with a new one of the same
    // content under this number.
    void nowyDokument(const QString& numer)
    {
        // Clearing the flag and the loaded number makes the next save an insert, or an overwrite
        // question if the number is taken. The other fields keep their content, so the next
        // document differs by number alone unless the test changes more.
        Zakladka<TTabWystaw>(*w()).flaga_wydruku = false;
        Zakladka<TTabWystaw>(*w()).wczytany_numer.clear();
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(numer);
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and a box raised while the window closes still has somewhere to go.
    k7test::ScriptedMessages boxes;
    // A pointer and not a plain member, because the window may be built only after SetUp has put
    // the database files in place.
    std::unique_ptr<oknotest::Okno> okno;
    // Borrowed from the window's engine and valid as long as okno lives.
    k7::db::Connection* db = nullptr;
};

// Compares the header and lines with the values from SetUp, read by separate queries so that
// nothing held by the editor can stand in for a stored value.
TEST_F(Zapis, InvoiceStoresEveryColumnAndItsLinesRaisesTheCounterAndStaysOnTheStoredInvoice)
{
    zapisz();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();

    k7::db::Query q(db, QStringLiteral("SELECT * FROM FAKTURY"));
    q.open();
    // ASSERT and not EXPECT: without a row the field reads below would have nothing to read.
    ASSERT_EQ(q.recordCount(), 1);
    const auto s = [&q](const char* n) { return q.fieldByName(QString::fromLatin1(n))->asString(); };
    const auto f = [&q](const char* n) { return q.fieldByName(QString::fromLatin1(n))->asFloat(); };
    EXPECT_EQ(s("NR_FAKTURY"), "1/03/2024");
    // The counter part is read back out of the number by the scheme's format: 1/03/2024 gives 1.
    EXPECT_EQ(q.fieldByName("NUMERFAKT")->asInteger(), 1);
    EXPECT_EQ(s("ID_SPRZEDAWCY"), "FIRMA");
    EXPECT_EQ(s("ID_KONTRAHENTA"), "KLIENT");
    EXPECT_EQ(q.fieldByName("RODZAJ")->asInteger(), 0);
    EXPECT_DOUBLE_EQ(f("NETTO"), 160);
    EXPECT_DOUBLE_EQ(f("WARTOSCVAT"), 36.8);
    EXPECT_DOUBLE_EQ(f("BRUTTO"), 196.8);
    EXPECT_EQ(q.fieldByName("DATA_WYST")->asDate(), wystawienie);
    EXPECT_EQ(q.fieldByName("DATA_PL")->asDate(), QDate(2024, 3, 19));
    EXPECT_EQ(q.fieldByName("DATA_SP")->asDate(), QDate(2024, 3, 4));
    EXPECT_EQ(s("TERMIN_PL"), "14 dni");
    EXPECT_EQ(s("FORMA_PL"), "przelewem");
    EXPECT_EQ(s("ZAMOWIENIE"), "ZAM/1");
    EXPECT_EQ(q.fieldByName("MIES_SP")->asInteger(), 1);
    EXPECT_EQ(q.fieldByName("RABAT")->asInteger(), 5);
    EXPECT_EQ(s("LICZOD"), "netto");
    // The flag reads the opposite way from its name: it is 1 here with 96.80 still open, and 0 in
    // the purchase test, where 0.004 is left.
    EXPECT_EQ(q.fieldByName("ZAPLACONA")->asInteger(), 1);
    EXPECT_DOUBLE_EQ(f("WPLACONO"), 100);
    EXPECT_DOUBLE_EQ(f("POZOSTALO"), 96.8);
    EXPECT_EQ(s("MIEJSCE_WYST"), "Kraków");
    // The home currency is chosen as PLN and stored as "zł"; the pro forma test shows that EUR is
    // stored as its code.
    EXPECT_EQ(s("WALUTA"), "zł");
    EXPECT_DOUBLE_EQ(f("KURS"), 1);
    EXPECT_EQ(s("KURSZ"), "2024-03-04");
    EXPECT_EQ(s("UWAGI"), "Dla O'Briena; \"pilne\"");
    // The save writes nothing into this column. The pro forma test puts a value there and checks
    // that a later save keeps it.
    EXPECT_TRUE(q.fieldByName("SP_WYSYLKI")->isNull());

    k7::db::Query l(db, QStringLiteral("SELECT * FROM WYST_POZYCJE ORDER BY LP"));
    l.open();
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(l.fieldByName("NR_FAKTURY")->asString(), "1/03/2024");
    EXPECT_EQ(l.fieldByName("NAZWA")->asString(), "Śruba");
    EXPECT_DOUBLE_EQ(l.fieldByName("ILOSC")->asFloat(), 2);
    // The net of 100 over 2 pieces gives 50 each; with 23 of tax the line's gross is 123.
    EXPECT_DOUBLE_EQ(l.fieldByName("NETTO_JEDN")->asFloat(), 50);
    EXPECT_DOUBLE_EQ(l.fieldByName("BRUTTO")->asFloat(), 123);
    EXPECT_EQ(l.fieldByName("PKWIU")->asString(), "25.94");
    EXPECT_EQ(l.fieldByName("WYDANO")->asInteger(), 0);
    l.next();
    EXPECT_EQ(l.fieldByName("LP")->asInteger(), 2);
    EXPECT_EQ(l.fieldByName("NAZWA")->asString(), "Nakrętka");

    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 2);
    // A print made now carries the stored number, and saving again updates the same invoice.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "1/03/2024");
    EXPECT_TRUE(Zakladka<TTabWystaw>(*w()).flaga_wydruku);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).wczytany_numer, "1/03/2024");
    // A saved remark joins the list of suggestions, and exactly one match means it was added
    // without a double.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w())
                  .lbPodpowiedz->findItems("Dla O'Briena; \"pilne\"", Qt::MatchExactly)
                  .size(),
              1);
    // The register's list shows it once its tab is shown, and the invoice table stands on it for the
    // change check.
    w()->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(e()->L_Faktury->recordCount(), 1);
    EXPECT_EQ(e()->Faktury->fieldByName("NR_FAKTURY")->asString(), "1/03/2024");
}

TEST_F(Zapis, EachKindRaisesItsOwnCounterAndItsNextNumberHasItsSuffix)
{
    // A kind of document, the counter column it has to raise and the number the editor has to
    // propose after the save.
    struct Przypadek
    {
        const char* rodzaj;
        const char* licznik;
        const char* nastepny;
    };
    // Both RR kinds share NR_RRFUN, so the second of them continues the first: the counter goes 1,
    // 2, 3 and the proposals are 2/03/2024/RR and 3/03/2024/RR. The last kind uses the counter of
    // the plain VAT invoice and has no suffix.
    const Przypadek przypadki[] = {
        {"VAT wew.", "NRFAKTURYWEW", "2/03/2024/W"},
        {"VAT RR", "NR_RRFUN", "2/03/2024/RR"},
        {"VAT RR fundusz", "NR_RRFUN", "3/03/2024/RR"},
        {"rachunek", "AKTUALNY_NUMER", "2/03/2024"},
    };
    // The typed numbers start at 10, away from the counters. This shows that a save raises the
    // counter from its own value: 10/03/2024/… is not needed to be next, and after storing
    // 10/03/2024 the proposal is still 2/03/2024/W.
    int nr = 10;
    for (const Przypadek& p : przypadki) {
        rodzaj(p.rodzaj);
        nowyDokument(QStringLiteral("%1/03/2024").arg(nr++));
        // Read before the save because the shared RR counter already stands at 2 when its second
        // kind is reached.
        const int przed = licznik(p.licznik);
        zapisz();
        EXPECT_EQ(licznik(p.licznik), przed + 1) << p.rodzaj;
        // After a save the editor keeps showing the stored number, so the next one has to be asked
        // for. It is built from the raised counter, the month of the issue date and the suffix of
        // the kind.
        Zakladka<TTabWystaw>(*w()).PokazNumer(OperacjaNumeru::NowyDokument, false);
        EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), QString::fromUtf8(p.nastepny)) << p.rodzaj;
    }
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 2) << "only the plain kind raised the plain counter";
    EXPECT_EQ(ile("FAKTURY"), 4);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

TEST_F(Zapis, WithClearAfterSavingEveryFamilyEndsOnANewDocument)
{
    Zakladka<TTabWystaw>(*w()).checkCzysc->setChecked(true);
    // A kind, the state of the pro forma box and the table the document must land in. The pro
    // forma is no kind of its own: it is a VAT invoice with the box checked.
    struct Przypadek
    {
        const char* rodzaj;
        bool proforma;
        const char* tabela;
    };
    const Przypadek przypadki[] = {{"faktura VAT", false, "FAKTURY"},
                                   {"faktura VAT", true, "FAKTURY_PROFORMA"},
                                   {"faktura zaliczkowa", false, "FAKTURY_ZAL"},
                                   {"faktura zakupowa", false, "ZAKUPOWE"}};
    for (const Przypadek& p : przypadki) {
        rodzaj(p.rodzaj);
        Zakladka<TTabWystaw>(*w()).checkProforma->setChecked(p.proforma);
        // The table's name makes the number different for each family, because one number may name
        // only one sales document; the leading 7 gives the numbering format a counter to read.
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("7/%1").arg(p.tabela));
        // The clearing after the previous pass emptied the document, so seller, customer and lines
        // are entered again before every save.
        Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
        linie({{1, "Śruba", 2, 100}});
        // A real click, as the user does it; the clearing is part of what the button starts.
        Zakladka<TTabWystaw>(*w()).btnZapisz->click();
        EXPECT_EQ(ile(p.tabela), 1) << p.tabela;
        EXPECT_EQ(e()->pozycje->recordCount(), 0) << p.tabela << ": a new document has no lines";
        // A new document proposes a number of its own, so the box must not still show the one just
        // stored.
        EXPECT_NE(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), QStringLiteral("7/%1").arg(p.tabela))
            << p.tabela;
    }
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

TEST_F(Zapis, RefusalsWriteNothing)
{
    // Each refused state is put right before the next is set up, so each save has one reason to be
    // refused. The reasons run through an empty customer, an unknown customer, an unknown seller
    // and no lines.
    Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QString());
    zapisz();
    Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("NIKT"));
    zapisz();
    Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText(QStringLiteral("NIKT"));
    zapisz();
    Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
    linie({});
    zapisz();
    // The whole list is compared, which fixes the order of the messages and also shows that no
    // save asked or reported anything else.
    EXPECT_EQ(boxes->texts(),
              (QStringList{"Sprzedawca lub kontrahent nie zostali wybrani.", "Nie znaleziono kontrahenta.",
                           "Nie znaleziono sprzedawcy.", "Brak towarów lub usług !"}));
    // Counts cannot be negative, so a sum of 0 means both tables are empty.
    EXPECT_EQ(ile("FAKTURY") + ile("WYST_POZYCJE"), 0);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 1);
}

// A date typed into the editor's date box that is none (31.02) stops the save with a box naming it,
// instead of storing the date the box held before the typing; the preview stops alike.
TEST_F(Zapis, AnImpossibleDateTypedIntoADateBoxStopsTheSaveAndThePreview)
{
    TTabWystaw& t = Zakladka<TTabWystaw>(*w());
    // Typed keys go to the widget with the focus, and focus needs an active window; the test stops
    // here if the window system does not grant it.
    w()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
    {
        QDateEdit* d = t.DateTimePicker1;
        // Kept to show at the end that the box still has its old date beneath the typed text.
        const QDate przed = d->date();
        QLineEdit* tekst = d->findChild<QLineEdit*>();
        d->setFocus();
        // The click near the left edge puts the cursor into the first section of the date, so the
        // typed digits fill day, month and year in turn.
        QTest::mouseClick(tekst, Qt::LeftButton, {}, QPoint(3, tekst->height() / 2));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31.02.2024"));
        // The preview is tried second without typing again, so the refused save must have left the
        // impossible text in the box.
        for (const bool podglad : {false, true}) {
            boxes->clear();
            if (podglad)
                t.btnPodglad->click();
            else
                zapisz();
            ASSERT_EQ(boxes->texts().size(), 1) << d->objectName().toStdString() << podglad;
            EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("\"31.02.2024\" nie jest poprawną datą")))
                << boxes->texts()[0].toStdString();
        }
        EXPECT_EQ(ile("FAKTURY"), 0);
        // Escape gives up the typed text, and the box returns to the date it held before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(d->date(), przed);
    }
}

// The editor stays on the invoice it stored; another desk deletes it and issues its number for another
// customer. Saved again over its number ("Tak" to the question, which names the newcomer) or under another
// number, the save is refused with the box naming the number: the newcomer stays as it is, nothing is stored.
TEST_F(Zapis, AnInvoiceWhoseNumberWentToAnotherIsNeitherWrittenOverNorRenamed)
{
    // Storing the invoice through the editor makes it hold that row's identity, which is what the
    // later saves are judged by.
    zapisz();
    ASSERT_EQ(ile("FAKTURY"), 1);
    exec("DELETE FROM WYST_POZYCJE");
    exec("DELETE FROM FAKTURY");
    exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('INNY', 'Inny')");
    // The newcomer takes the same number but gets its own ID_DOKUMENTU, so the number alone no
    // longer shows whose document it is. It has no lines, so any line found later would have come
    // from the editor.
    exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, BRUTTO, UWAGI) VALUES "
         "('1/03/2024', 'FIRMA', 'INNY', '2024-03-06', 50, 'inny')");
    const QVariant inny = val("SELECT ID_DOKUMENTU FROM FAKTURY");
    // Under the old number the overwrite question comes first and is answered with "Tak".
    // 7/03/2024 is free, so nothing is asked about it; there the danger is that the save renames
    // the row now holding 1/03/2024.
    for (const char* numer : {"1/03/2024", "7/03/2024"}) {
        SCOPED_TRACE(numer);
        boxes->clear();
        boxes->answer(k7::MessageButton::Yes);
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QString::fromLatin1(numer));
        Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("zmienione"));
        zapisz();
        const QStringList teksty = boxes->texts();
        ASSERT_FALSE(teksty.isEmpty());
        // The question describes the row as it is stored now, so the user sees INNY and not the
        // customer in the editor.
        if (QString::fromLatin1(numer) == QStringLiteral("1/03/2024"))
            EXPECT_TRUE(teksty.first().contains(QStringLiteral("Istniejący dokument: kontrahent INNY,")))
                << teksty.first().toStdString();
        // The refusal is the last box: for the taken number it follows the question, for the free
        // one it need not.
        EXPECT_TRUE(
            teksty.last().startsWith(QStringLiteral("Dokument nr 1/03/2024 został usunięty na innym "
                                                    "stanowisku, a jego numer ma teraz inny dokument.")))
            << teksty.join(" | ").toStdString();
        EXPECT_EQ(ile("FAKTURY"), 1);
        EXPECT_EQ(ile("WYST_POZYCJE"), 0);
        // The identity is compared too, since a row deleted and inserted again under the same
        // number would pass a check of number and count.
        EXPECT_EQ(val("SELECT ID_DOKUMENTU FROM FAKTURY WHERE NR_FAKTURY = '1/03/2024'"), inny);
        EXPECT_EQ(val("SELECT UWAGI FROM FAKTURY").toString(), "inny");
    }
}

TEST_F(Zapis, StockFollowsTheLinesAndADeclinedOverwriteLeavesItExactly)
{
    // Switched on before the first save, because a save changes the stock according to the setting
    // at that moment.
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(true);
    // No goods kept with the lines: the goods are found by name; a service matches none, quantity 0 changes
    // nothing.
    linie({{1, "Śruba", 2.5, 100}, {2, "Nakrętka", 3, 60}, {3, "Usługa", 1, 10}, {4, "Śruba", 0, 0}});
    zapisz();
    // 10 - 2.5 = 7.5 and 20 - 3 = 17. The fourth line names T1 as well, but its quantity is 0.
    EXPECT_DOUBLE_EQ(magazyn("T1"), 7.5);
    EXPECT_DOUBLE_EQ(magazyn("T2"), 17);
    // lookup searches the rows held in memory, so this value shows that the save renewed them and
    // not just the database.
    EXPECT_DOUBLE_EQ(e()->Towary->lookup("IDENT", {"T1"}, "MAGAZYN").toDouble(), 7.5)
        << "the goods list is fresh";

    // The same number again, declined by Enter (no answer: the box's default): nothing is written, the
    // stock is exactly as before. The question names the stored invoice.
    nowyDokument(QStringLiteral("1/03/2024"));
    // The remark is changed so that an overwrite done in spite of the refusal would show in the
    // stored row.
    Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("inna"));
    boxes->clear();
    zapisz();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, "Pytanie");
    // "Nie" is the default, so pressing Enter without reading cannot destroy a stored document.
    EXPECT_EQ(boxes->messages()[0].defaultButton, k7::MessageButton::No);
    // Date and amount are taken from the stored row and formatted by the program's own functions,
    // so the expected text holds whatever the date format is.
    EXPECT_EQ(
        boxes->messages()[0].text,
        QStringLiteral("Faktura o podanym numerze już istnieje w zbiorze faktur. Czy chcesz nadpisać "
                       "istniejący dokument ?\n\nIstniejący dokument: kontrahent KLIENT, data wystawienia "
                       "%1, brutto %2 zł.")
            .arg(k7::dateToStr(val("SELECT DATA_WYST FROM FAKTURY").toDate()),
                 k7::formatFloat(QStringLiteral("#,##0.00"), val("SELECT BRUTTO FROM FAKTURY").toDouble())));
    EXPECT_DOUBLE_EQ(magazyn("T1"), 7.5);
    EXPECT_DOUBLE_EQ(magazyn("T2"), 17);
    EXPECT_EQ(val("SELECT UWAGI FROM FAKTURY").toString(), "Dla O'Briena; \"pilne\"");
    // Still the 2 from the first save: a declined overwrite uses up no number.
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 2);

    // Confirmed: the row is edited in place, its lines replaced, the counter still raised. The goods
    // kept with the line are its goods whatever its name.
    boxes->answer(k7::MessageButton::Yes);
    // The name says Śruba but the goods kept with the line are T2, so 17 - 1 = 16 and T1 stays at
    // 7.5. Looking it up by name would have taken the piece from T1.
    linie({{1, "Śruba", 1, 40, "T2"}});
    zapisz();
    EXPECT_DOUBLE_EQ(magazyn("T1"), 7.5);
    EXPECT_DOUBLE_EQ(magazyn("T2"), 16);
    EXPECT_EQ(ile("FAKTURY"), 1);
    EXPECT_EQ(ile("WYST_POZYCJE"), 1);
    EXPECT_EQ(val("SELECT UWAGI FROM FAKTURY").toString(), "inna");
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 3);

    // A pro forma never touches the stock.
    Zakladka<TTabWystaw>(*w()).checkProforma->setChecked(true);
    // A pro forma is stored in its own table under its own number, so no overwrite question
    // interferes here.
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024/pro"));
    const double t1 = magazyn("T1");
    zapisz();
    EXPECT_DOUBLE_EQ(magazyn("T1"), t1);

    // Another workstation changed the stock after this one read the goods: the goods list shows the
    // stock as stored, its change included, for the goods the save changed.
    exec("UPDATE TOWARY SET MAGAZYN = 50 WHERE IDENT = 'T2'");
    Zakladka<TTabWystaw>(*w()).checkProforma->setChecked(false);
    nowyDokument(QStringLiteral("2/03/2024"));
    // The save has to subtract from the stock as stored: 50 - 4 = 46. Counting from the 16 this
    // window last read would give 12 and lose the other desk's change.
    linie({{1, "Nakrętka", 4, 40, "T2"}});
    zapisz();
    EXPECT_DOUBLE_EQ(magazyn("T2"), 46);
    EXPECT_DOUBLE_EQ(e()->Towary->lookup("IDENT", {"T2"}, "MAGAZYN").toDouble(), 46);
    // T1 was not on the document; its row in the list still agrees with the database.
    EXPECT_DOUBLE_EQ(e()->Towary->lookup("IDENT", {"T1"}, "MAGAZYN").toDouble(), magazyn("T1"));
}

TEST_F(Zapis, AFailurePartWayLeavesNoTraceOfTheDocument)
{
    // Stock keeping is on so that there is also a stock change to be undone.
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(true);
    // The database refuses the second line.
    exec("ALTER TABLE WYST_POZYCJE ADD CONSTRAINT CHK_TEST_NAZWA CHECK (NAZWA <> 'Odrzucona')");
    // The first line satisfies the constraint and the second breaks it, so the failure comes when
    // the save is already under way. A line refused at the start would prove less.
    linie({{1, "Śruba", 2, 100}, {2, "Odrzucona", 3, 50}});
    zapisz();
    ASSERT_EQ(boxes->messages().size(), 1);
    // A broken CHECK has no message of its own, so the user gets the general text for a database
    // error.
    EXPECT_EQ(boxes->messages()[0].text, k7::failureText(k7::EDatabaseError(QString())));
    // Header, lines, stock and counter are written as one transaction, so the failure must leave
    // all of them as they were.
    EXPECT_EQ(ile("FAKTURY"), 0);
    EXPECT_EQ(ile("WYST_POZYCJE"), 0);
    EXPECT_DOUBLE_EQ(magazyn("T1"), 10);
    EXPECT_DOUBLE_EQ(magazyn("T2"), 20);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 1);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "1/03/2024");
    EXPECT_EQ(e()->Faktury->recordCount(), 0) << "the invoice table forgets the row it was writing";
    // The copies in memory are checked as well: showing a counter of 2 or a smaller stock after
    // the rollback would mislead the user although the database is right.
    EXPECT_EQ(e()->Numeracje->lookup("ID_NUMERACJI", {1}, "AKTUALNY_NUMER").toInt(), 1);
    EXPECT_DOUBLE_EQ(e()->Towary->lookup("IDENT", {"T1"}, "MAGAZYN").toDouble(), 10);

    // The same for a rate that is no number, in every family: refused by the box's name, kept for correction.
    linie({{1, "Śruba", 2, 100}});
    // Letters in the rate are found before the database is asked for anything. The value stays in
    // the box through the loop, so each family meets the same one.
    Zakladka<TTabWystaw>(*w()).ED_Kurs->setText(QStringLiteral("x"));
    for (const char* k : {"faktura VAT", "faktura zaliczkowa", "faktura zakupowa"}) {
        rodzaj(k);
        boxes->clear();
        zapisz();
        EXPECT_EQ(boxes->texts(),
                  QStringList{QStringLiteral("Pole \"Kurs\": \"x\" nie jest liczbą.\nProszę wpisać "
                                             "liczbę, na przykład 1847,35.")})
            << k;
        EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_Kurs->text(), QStringLiteral("x"));
    }
    // The pro forma is the fourth family; its box decides the table whatever kind the loop left
    // selected.
    Zakladka<TTabWystaw>(*w()).checkProforma->setChecked(true);
    zapisz();
    EXPECT_EQ(ile("FAKTURY") + ile("FAKTURY_ZAL") + ile("ZAKUPOWE") + ile("FAKTURY_PROFORMA"), 0);
    EXPECT_EQ(
        ile("WYST_POZYCJE") + ile("WYST_POZYCJE_ZAL") + ile("POZYCJE_ZAK") + ile("WYST_POZYCJE_PROFORMA"), 0);
    EXPECT_DOUBLE_EQ(magazyn("T1"), 10);
    // Four counters that started at 1 add up to 4, so none of them moved.
    EXPECT_EQ(val("SELECT AKTUALNY_NUMER + NRFAKTURYZAL + NR_ZAK + NRFAKTURYPR FROM NUMERACJE").toInt(), 4);
    // A transaction left open by a refusal would go on holding its view of the data and take in
    // whatever is written next.
    EXPECT_FALSE(db->inTransaction());
}

// What is typed as paid is stored as the one reader of typed numbers reads it, or refused by the box's name;
// never stored as the number the text starts with. A rate typed is refused by name when it is left.
TEST_F(Zapis, TypedAmountsAreStoredAsReadOrRefusedByName)
{
    TTabWystaw& t = Zakladka<TTabWystaw>(*w());
    // A blank between thousands is accepted in both no-break forms, and the decimal sign may be a
    // comma or a dot. Refused are an exponent, trailing letters, a dot and a comma together, and a
    // negative amount. A lenient conversion would read "12a" as 12 and "1e3" as 1000.
    struct Przypadek
    {
        const char* wpisane;
        double zapisane; // < 0: refused
        const char* odmowa;
    } przypadki[] = {
        {"+5", 5, ""},
        {"1\u202f847,35", 1847.35, ""},
        {"1\u00a0847.35", 1847.35, ""},
        {"1e3", -1, "Pole \"Wpłacono\": \"1e3\" nie jest liczbą."},
        {"12a", -1, "Pole \"Wpłacono\": \"12a\" nie jest liczbą."},
        {"1.847,35", -1, "Pole \"Wpłacono\": \"1.847,35\" nie jest liczbą."},
        {"-5", -1, "Pole \"Wpłacono\": kwota wpłacona nie może być ujemna."},
    };
    // Raised only after a stored document, so a refused number is used again. The accepted amounts
    // take 1, 2 and 3, and the refused ones all try 4.
    int numer = 1;
    for (const Przypadek& p : przypadki) {
        const QString wpisane = QString::fromUtf8(p.wpisane);
        nowyDokument(QStringLiteral("%1/03/2024").arg(numer));
        // SetUp left "100" in the box, and the keys below would be added to it.
        t.ED_Wplacono->clear();
        // Typed key by key, the blanks between thousands included.
        for (const QChar c : wpisane)
            QTest::sendKeyEvent(QTest::Click, t.ED_Wplacono, Qt::Key_unknown, QString(c), {});
        boxes->clear();
        zapisz();
        // For a refused amount no row has this number, and the null value is checked below.
        const QVariant zapisane = val("SELECT WPLACONO FROM FAKTURY WHERE NR_FAKTURY = :N",
                                      {{"N", QStringLiteral("%1/03/2024").arg(numer)}});
        if (p.zapisane >= 0) {
            EXPECT_TRUE(boxes->texts().isEmpty()) << p.wpisane << boxes->texts().join(" | ").toStdString();
            EXPECT_DOUBLE_EQ(zapisane.toDouble(), p.zapisane) << p.wpisane;
            ++numer;
        } else {
            ASSERT_EQ(boxes->texts().size(), 1) << p.wpisane;
            // Only the start is compared, because advice on what to type may follow the sentence.
            EXPECT_TRUE(boxes->texts()[0].startsWith(QString::fromUtf8(p.odmowa)))
                << boxes->texts()[0].toStdString();
            EXPECT_TRUE(zapisane.isNull()) << p.wpisane;
            // The text must stay exactly as typed, not cleared and not turned into a number, so
            // the user can correct it.
            EXPECT_EQ(t.ED_Wplacono->text(), wpisane) << "kept for correction";
        }
    }
    EXPECT_EQ(ile("FAKTURY"), 3);

    // The rate: letters are refused when Enter is pressed, before any save.
    boxes->clear();
    t.ED_Kurs->setFocus();
    // Selecting the old rate makes the typed text replace it instead of joining it.
    t.ED_Kurs->selectAll();
    QTest::keyClicks(t.ED_Kurs, QStringLiteral("4,3x"));
    // Enter alone brings the box here; no save is called in this part.
    QTest::keyClick(t.ED_Kurs, Qt::Key_Return);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Pole \"Kurs\": \"4,3x\" nie jest liczbą.\nProszę "
                                                         "wpisać liczbę, na przykład 1847,35.")});
}

// A full disk met by a save: the engine refuses the commit, as it does when the database file cannot grow.
// One box for the failed save, in Polish, in every family, with boxes that run the event loop while open;
// nothing is stored.
TEST_F(Zapis, AFullDiskDuringASaveGivesOneBoxAndStoresNothing)
{
    // The exception carries the wording the engine uses for a full disk, since the text is what
    // the program has to recognise. Its name is needed by the trigger created next.
    exec(
        "CREATE EXCEPTION E_TEST_DYSK 'I/O error during \"write\" operation for file \"/dane/Kalvento7.fdb\" "
        "- Error while trying to write to file - No space left on device'");
    // At the commit, as a database file that cannot grow refuses the pages of the transaction: only a
    // transaction that wrote a document.
    exec("CREATE TRIGGER T_TEST_DYSK ON TRANSACTION COMMIT AS BEGIN IF (EXISTS(SELECT 1 FROM FAKTURY) OR "
         "EXISTS(SELECT 1 FROM FAKTURY_ZAL) OR EXISTS(SELECT 1 FROM ZAKUPOWE) OR EXISTS(SELECT 1 FROM "
         "FAKTURY_PROFORMA)) THEN EXCEPTION E_TEST_DYSK; END");
    // The expected text comes from the program's own table of engine failures, so a reworded
    // message needs no change here.
    const QString dysk = k7::db::engineFailureMessage(k7::db::EngineFailure::DiskFull);
    // Boxes as the program shows them: modal, with their own event loop.
    k7test::ScriptedMessages modalne(k7test::ScriptedMessages::Boxes::Modal);
    struct P
    {
        const char* rodzaj;
        bool proforma;
    };
    for (const P& p : {P{"faktura VAT", false}, P{"faktura zaliczkowa", false}, P{"faktura zakupowa", false},
                       P{"faktura VAT", true}}) {
        rodzaj(p.rodzaj);
        Zakladka<TTabWystaw>(*w()).checkProforma->setChecked(p.proforma);
        // Emptied for each family, so the count below belongs to one save.
        modalne->clear();
        zapisz();
        // Exactly one: a second box could come from a handler that runs while the first is open,
        // or from a clean-up that fails after the refused commit.
        ASSERT_EQ(modalne->texts().size(), 1) << p.rodzaj << p.proforma << "\n"
                                              << modalne->texts().join("\n---\n").toStdString();
        // The end of the text is compared, which leaves room for words in front of the disk
        // message.
        EXPECT_TRUE(modalne->texts()[0].endsWith(dysk)) << modalne->texts()[0].toStdString();
        // Runs what the failed save may have left in the event queue before the next family
        // begins.
        QCoreApplication::processEvents();
    }
    // The trigger looks at the tables at commit and lets a transaction pass when they are empty,
    // so these reads are not disturbed by it.
    EXPECT_EQ(ile("FAKTURY") + ile("FAKTURY_ZAL") + ile("ZAKUPOWE") + ile("FAKTURY_PROFORMA"), 0);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(Zapis, ALoadedInvoiceRenumberedOrSavedTwiceStaysOneDocument)
{
    zapisz();
    ASSERT_EQ(ile("FAKTURY"), 1);
    // Loaded from the register and given a new number; stock keeping on changes no stock for it.
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(true);
    Zakladka<TTabWystaw>(*w()).flaga_wydruku = true;
    // The flag and the number are set by hand to imitate opening the invoice from the register.
    // The loaded number tells the save which row to rename, while the box holds the new one.
    Zakladka<TTabWystaw>(*w()).wczytany_numer = QStringLiteral("1/03/2024");
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("7/03/2024"));
    // Three lines in place of two, so the count shows that the old lines were replaced and not
    // kept alongside.
    linie({{1, "Śruba", 1, 100}, {2, "Nakrętka", 1, 50}, {3, "Podkładka", 1, 5}});
    zapisz();
    // LIST joins the numbers of all rows into one text, so this one value shows both that the new
    // number is there and that the old one is gone.
    EXPECT_EQ(val("SELECT LIST(NR_FAKTURY) FROM FAKTURY").toString(), "7/03/2024");
    // Lines left under the old number would belong to no invoice, so they have to move with the
    // header.
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/03/2024'").toInt(), 0);
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = '7/03/2024'").toInt(), 3);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 2) << "a loaded invoice raises no counter";
    EXPECT_DOUBLE_EQ(magazyn("T1"), 10);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "7/03/2024")
        << "the editor stays on the stored invoice";

    // A second click updates the same invoice in place.
    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    // Stored under its own number now, the document may raise the overwrite question, which the
    // default answer "Tak" settles.
    zapisz();
    EXPECT_EQ(ile("FAKTURY"), 1);
    EXPECT_EQ(ile("WYST_POZYCJE"), 3);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 2);
}

TEST_F(Zapis, ProformaInsertsThenUpdatesWithTheRateAsTyped)
{
    Zakladka<TTabWystaw>(*w()).checkProforma->setChecked(true);
    rodzaj("faktura zaliczkowa"); // the box wins over the kind
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024/pro"));
    // This form of payment with 96.80 still open leaves the row marked as unpaid, which is the 1
    // checked below.
    Zakladka<TTabWystaw>(*w()).CB_FormaPl->setEditText(QStringLiteral("gotówką"));
    zapisz();
    EXPECT_EQ(ile("FAKTURY_PROFORMA"), 1);
    EXPECT_EQ(ile("FAKTURY_ZAL"), 0);
    // The two lines come from SetUp; they go to the pro forma's own line table.
    EXPECT_EQ(ile("WYST_POZYCJE_PROFORMA"), 2);
    EXPECT_EQ(licznik("NRFAKTURYPR"), 2);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "1/03/2024/pro")
        << "the editor stays on the stored pro forma";
    EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY_PROFORMA").toInt(), 1);
    // 6 is the position of "faktura zaliczkowa" in the list of kinds, the same value the test of
    // restored kinds writes to the settings. The box decides the table, and the kind is stored
    // nevertheless.
    EXPECT_EQ(val("SELECT RODZAJ FROM FAKTURY_PROFORMA").toInt(), 6);
    EXPECT_TRUE(val("SELECT SP_WYSYLKI FROM FAKTURY_PROFORMA").isNull());
    // Stands for a value that came into the row from elsewhere. The update further down must leave
    // a column it does not handle as it is.
    exec("UPDATE FAKTURY_PROFORMA SET SP_WYSYLKI = 'kurier'");

    // Loaded again in euro with the rate 4,2150 and a remark with an apostrophe.
    Zakladka<TTabWystaw>(*w()).flaga_wydruku = true;
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024/pro"));
    ustawWalute(QStringLiteral("EUR"));
    // Typed with a comma and a trailing zero; the column holds the number 4.215.
    Zakladka<TTabWystaw>(*w()).ED_Kurs->setText(QStringLiteral("4,2150"));
    Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("it's paid"));
    // The wording of the payment form settles the document: with "zapłacono" in it the stored mark
    // goes from 1 to 0.
    Zakladka<TTabWystaw>(*w()).CB_FormaPl->setEditText(QStringLiteral("zapłacono gotówką"));
    linie({{1, "Śruba", 1, 10}});
    boxes->answer(k7::MessageButton::Yes);
    zapisz();
    // One box is the overwrite question; a second would be a failure, for example over the
    // apostrophe in the remark.
    EXPECT_EQ(boxes->texts().size(), 1);
    EXPECT_DOUBLE_EQ(val("SELECT KURS FROM FAKTURY_PROFORMA").toDouble(), 4.215);
    EXPECT_EQ(val("SELECT WALUTA FROM FAKTURY_PROFORMA").toString(), "EUR");
    EXPECT_EQ(val("SELECT UWAGI FROM FAKTURY_PROFORMA").toString(), "it's paid");
    EXPECT_EQ(val("SELECT SP_WYSYLKI FROM FAKTURY_PROFORMA").toString(), "kurier");
    EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY_PROFORMA").toInt(), 0);
    EXPECT_EQ(ile("WYST_POZYCJE_PROFORMA"), 1);
    // An update uses up no number, so the counter stays at the 2 that the insert left.
    EXPECT_EQ(licznik("NRFAKTURYPR"), 2);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "1/03/2024/pro");
}

TEST_F(Zapis, TheFamilysTableStandsOnTheStoredRowAsStoredAfterEverySave)
{
    // The invoice table is read before the saves: each save puts its row among the rows read.
    e()->Faktury->refresh();
    // Reads the row the window's invoice table stands on, without a query, so it shows what the
    // save left in memory.
    const auto biezacy = [this](const char* pole) { return e()->Faktury->fieldByName(pole)->asString(); };
    zapisz();
    nowyDokument(QStringLiteral("2/03/2024"));
    Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("druga"));
    zapisz();
    EXPECT_EQ(biezacy("NR_FAKTURY"), "2/03/2024");
    EXPECT_EQ(biezacy("UWAGI"), "druga");
    EXPECT_EQ(biezacy("ZAMOWIENIE"), "ZAM/1");
    // Counted before any refresh: both saves had to add their row to those already read.
    EXPECT_EQ(e()->Faktury->rowCount(), 2);
    // The change check compares the editor with the row this table stands on, so right after a
    // save it must find no difference.
    EXPECT_FALSE(Zakladka<TTabWystaw>(*w()).SprawdzCzySaZmianyWrekordzieZebyNadpisac());

    // Written over, the first one is shown once, with what was stored now.
    nowyDokument(QStringLiteral("1/03/2024"));
    Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("poprawiona"));
    boxes->answer(k7::MessageButton::Yes);
    zapisz();
    EXPECT_EQ(biezacy("NR_FAKTURY"), "1/03/2024");
    EXPECT_EQ(biezacy("UWAGI"), "poprawiona");
    // An overwritten document replaces its row in memory; adding it again would give 3.
    EXPECT_EQ(e()->Faktury->rowCount(), 2);
    // The same checks after a real read show that the rows kept by hand and the stored ones agree.
    e()->Faktury->refresh();
    EXPECT_EQ(e()->Faktury->rowCount(), 2);
    // After a read the table need not stand on the row it stood on before, so the invoice is
    // looked up again.
    EXPECT_TRUE(e()->Faktury->locate("NR_FAKTURY", QStringLiteral("1/03/2024")));
    EXPECT_EQ(biezacy("UWAGI"), "poprawiona");

    // A purchase invoice: its table too.
    rodzaj("faktura zakupowa");
    nowyDokument(QStringLiteral("FZ 1/2024"));
    zapisz();
    // The kind decides which table follows the save: here Zakupowe stands on the new row.
    EXPECT_EQ(e()->Zakupowe->fieldByName("NR_FAKTURY")->asString(), "FZ 1/2024");
    EXPECT_EQ(e()->Zakupowe->fieldByName("UWAGI")->asString(), "poprawiona");

    // Its list is ordered by the number as a text, in the database's collation: each purchase goes where
    // a read of the list would put it, and the list is not read again for it (a row another desk stored
    // meanwhile shows at the next read).
    db->execSql(QStringLiteral("INSERT INTO ZAKUPOWE (NR_FAKTURY) VALUES ('0 inne stanowisko')"));
    // Collects the numbers in the order in which the table shows them, going through the rows by
    // index.
    const auto numery = [](k7::db::Table& t) {
        QStringList n;
        for (int r = 0; r < t.rowCount(); ++r)
            n << t.valueAt(r, t.fieldByName("NR_FAKTURY")->index()).toString();
        return n;
    };
    // The set mixes small and capital letters, Polish letters and numbers of different length; as
    // texts "FZ 10/2024" comes before "fz 2/2024". A comparison by character codes would put "ż 1"
    // and "fz 2/2024" elsewhere than the collation does.
    for (const char* nr : {"fz 2/2024", "Śr 1", "S 1", "FZ 10/2024", "ż 1", "FZ 1/2024"}) {
        nowyDokument(QString::fromUtf8(nr));
        // This one is stored already, so the save asks first. It also shows that an overwritten
        // row keeps its place in the order.
        if (QString::fromUtf8(nr) == QLatin1String("FZ 1/2024"))
            boxes->answer(k7::MessageButton::Yes);
        zapisz();
        EXPECT_EQ(e()->Zakupowe->fieldByName("NR_FAKTURY")->asString(), QString::fromUtf8(nr));
    }
    QStringList pokazane = numery(*e()->Zakupowe);
    // The row from the other desk must not appear yet: its presence would mean that the save read
    // the whole list again.
    EXPECT_FALSE(pokazane.contains(QStringLiteral("0 inne stanowisko"))) << "the list was read again";
    // A fresh read gives the order of the database. The other desk's row turns up in it and is
    // taken out, so the two lists hold the same documents and differ at most in order.
    e()->Zakupowe->refresh();
    QStringList przeczytane = numery(*e()->Zakupowe);
    przeczytane.removeAll(QStringLiteral("0 inne stanowisko"));
    EXPECT_EQ(pokazane.join(QLatin1Char('|')).toStdString(),
              przeczytane.join(QLatin1Char('|')).toStdString());
}

TEST_F(Zapis, PurchaseRaisesItsCounterShowsZakAndBringsGoodsIn)
{
    rodzaj("faktura zakupowa");
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(true);
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("FZ 12/2024"));
    // 196.80 gross less 196.796 paid leaves 0.004, under half a grosz, which must count as nothing
    // left to pay.
    Zakladka<TTabWystaw>(*w()).ED_Wplacono->setText(QStringLiteral("196,796"));
    Zakladka<TTabWystaw>(*w()).do_zaplaty = 196.796;
    Zakladka<TTabWystaw>(*w()).pozostalo = 0.004;
    zapisz();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(licznik("NR_ZAK"), 2);
    // Unlike a sales document, a saved purchase does not stay in the number box: the next purchase
    // number is shown even though clearing is off. That is why the number is typed again further
    // down.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "2/03/2024/ZAK");
    // A purchase adds its quantities: 10 + 2 = 12 and 20 + 3 = 23.
    EXPECT_DOUBLE_EQ(magazyn("T1"), 12);
    EXPECT_DOUBLE_EQ(magazyn("T2"), 23);
    k7::db::Query q(db, QStringLiteral("SELECT * FROM ZAKUPOWE"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("ID_SPRZEDAWCY")->asString(), "FIRMA");
    EXPECT_EQ(q.fieldByName("ID_KONTRAHENTA")->asString(), "KLIENT");
    EXPECT_DOUBLE_EQ(q.fieldByName("KURS")->asFloat(), 1);
    // 0 marks a settled document; see the invoice test for the 1.
    EXPECT_EQ(q.fieldByName("ZAPLACONA")->asInteger(), 0) << "less than half a grosz left is settled";
    EXPECT_EQ(q.fieldByName("LICZOD")->asString(), "netto");
    EXPECT_EQ(ile("POZYCJE_ZAK"), 2);
    EXPECT_EQ(ile("FAKTURY"), 0);
    // Its rate table, which the purchase register and the book add up, states the tax the document states.
    const auto stawki = [this](const char* kolumna) {
        // The sum covers the document's rows for its different tax rates. RODZINA is part of the
        // condition because another family could hold the same number.
        return db
            ->selectValue(QStringLiteral("SELECT SUM(%1) FROM STAWKI_DOKUMENTU WHERE RODZINA = 3 AND "
                                         "NR_DOKUMENTU = 'FZ 12/2024'")
                              .arg(QLatin1String(kolumna)))
            .toDouble();
    };
    // Checked first, since two zeros would satisfy the comparison below without proving anything.
    EXPECT_GT(q.fieldByName("WARTOSCVAT")->asFloat(), 0);
    // At a rate of 1 the amounts in zł equal those of the document: 36.80 of tax and 160 net.
    EXPECT_NEAR(stawki("KWOTAVAT_ZL"), q.fieldByName("WARTOSCVAT")->asFloat(), 1e-9);
    EXPECT_NEAR(stawki("NETTO_ZL"), q.fieldByName("NETTO")->asFloat(), 1e-9);

    // Saved again under its number, confirmed: edited, lines replaced, no counter.
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("FZ 12/2024"));
    // Switched off so that the second save brings no goods in on top of the first.
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(false);
    linie({{1, "Śruba", 1, 10}});
    boxes->answer(k7::MessageButton::Yes);
    zapisz();
    EXPECT_EQ(ile("ZAKUPOWE"), 1);
    EXPECT_EQ(ile("POZYCJE_ZAK"), 1);
    EXPECT_EQ(licznik("NR_ZAK"), 2);
    // The new single line is worth 10, so a rate row left over from the old lines would show as
    // 170.
    EXPECT_NEAR(stawki("NETTO_ZL"), 10, 1e-9) << "the rows follow the lines";
}

TEST_F(Zapis, AdvanceInvoiceRecordsItsSettlementMarkPerNumber)
{
    rodzaj("faktura zaliczkowa");
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024/ZAL"));
    // An empty rate is allowed for an advance invoice and stored as null, while a rate that is
    // typed but is no number is refused.
    Zakladka<TTabWystaw>(*w()).ED_Kurs->setText(QString());
    zapisz();
    EXPECT_EQ(licznik("NRFAKTURYZAL"), 2);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "1/03/2024/ZAL");
    // The first advance of a chain names no predecessor; a null value reads as an empty text here.
    EXPECT_EQ(val("SELECT NR_POD FROM FAKTURY_ZAL").toString(), "");
    EXPECT_TRUE(val("SELECT KURS FROM FAKTURY_ZAL").isNull());
    EXPECT_EQ(ile("WYST_POZYCJE_ZAL"), 2);

    // The final one of the chain, by another seller's scheme with the same counter value.
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024/ZALK"));
    // This number goes into NR_POD and links the final invoice to the advance before it.
    Zakladka<TTabWystaw>(*w()).edtPoprzedniaFktZal->setText(QStringLiteral("1/03/2024/ZAL"));
    // The flag and the visible second payment box together set up the state of a final invoice,
    // which settles the advances.
    Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek = true;
    Zakladka<TTabWystaw>(*w()).ED_Wplacono2->setVisible(true);
    zapisz();
    EXPECT_EQ(val("SELECT NR_POD FROM FAKTURY_ZAL WHERE NR_F_ZAL = '1/03/2024/ZALK'").toString(),
              "1/03/2024/ZAL");
    // The registers read the mark from the row.
    EXPECT_EQ(val("SELECT KONCOWA FROM FAKTURY_ZAL WHERE NR_F_ZAL = '1/03/2024/ZALK'").toInt(), 1);
    EXPECT_EQ(val("SELECT KONCOWA FROM FAKTURY_ZAL WHERE NR_F_ZAL = '1/03/2024/ZAL'").toInt(), 0);
    k7::IniFile zal(PlikRozliczenZaliczek());
    // The settlement file keeps a mark under the counter value, here 1, in section AAA. Both
    // invoices read as counter 1, so this key alone cannot tell them apart.
    EXPECT_EQ(zal.readString("AAA", "1", ""), "1");
    // With a number it knows, the reader uses the mark of that number: true for the final invoice
    // and false for the advance, although both are asked with counter 1.
    EXPECT_TRUE(CzytajRozliczenieZaliczki("1/03/2024/ZALK", 1));
    EXPECT_FALSE(CzytajRozliczenieZaliczki("1/03/2024/ZAL", 1))
        << "a shared counter value keeps its own mark";
    EXPECT_TRUE(CzytajRozliczenieZaliczki("nieznany", 1)) << "unknown numbers fall back to the counter key";
    // Two inserts took the counter from 1 to 3, and the save below must leave it there.
    EXPECT_EQ(licznik("NRFAKTURYZAL"), 3);

    // Loaded and saved again under its number: edited, no counter.
    boxes->answer(k7::MessageButton::Yes);
    zapisz();
    EXPECT_EQ(ile("FAKTURY_ZAL"), 2);
    EXPECT_EQ(licznik("NRFAKTURYZAL"), 3);
}

TEST_F(Zapis, ChangeCheckAfterPrinting)
{
    zapisz(); // stores 1/03/2024
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("2/03/2024"));
    EXPECT_TRUE(SaZmianyWDokumencie(Zakladka<TTabWystaw>(*w()))) << "a new number always counts as changed";

    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024"));
    // Back under the stored number with nothing else touched, editor and stored row agree.
    EXPECT_FALSE(SaZmianyWDokumencie(Zakladka<TTabWystaw>(*w())));
    EXPECT_FALSE(w()->pozycje->isActive()) << "the window's own lines table is closed afterwards";

    // Puts back what the cases below alter, so each case differs from the stored invoice in one
    // respect. linie also resets the totals, which undoes the change of the net total.
    const auto przywroc = [this] {
        linie({{1, "Śruba", 2, 100}, {2, "Nakrętka", 3, 60}});
        Zakladka<TTabWystaw>(*w()).do_zaplaty = 100;
        Zakladka<TTabWystaw>(*w()).CB_TerminPl->setEditText(QStringLiteral("14 dni"));
        Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
        Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
    };
    // A description for the failure text, the change to make and whether the check has to notice
    // it.
    struct Przypadek
    {
        const char* opis;
        std::function<void()> zmien;
        bool zmiana;
    };
    // The net total is compared with a tolerance that lets 0.004 through, the paid amount more
    // strictly, so that 0.001 counts. The customer is compared and the seller is not. For the
    // lines both a changed name and a smaller number of lines count.
    const Przypadek przypadki[] = {
        {"net total by 0.004", [this] { Zakladka<TTabWystaw>(*w()).suma_netto += 0.004; }, false},
        {"paid by 0.001", [this] { Zakladka<TTabWystaw>(*w()).do_zaplaty += 0.001; }, true},
        {"term", [this] { Zakladka<TTabWystaw>(*w()).CB_TerminPl->setEditText("7 dni"); }, true},
        {"contractor", [this] { Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText("INNY"); }, true},
        {"seller (not compared)", [this] { Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText("INNY"); },
         false},
        {"a line's name",
         [this] {
             linie({{1, "Śruba", 2, 100}, {2, "Nakrętka M8", 3, 60}});
         },
         true},
        {"a line less",
         [this] {
             linie({{1, "Śruba", 2, 150}});
         },
         true},
    };
    for (const Przypadek& p : przypadki) {
        // Restored before the change and not after it, so a failed expectation in one case does
        // not spoil the next.
        przywroc();
        p.zmien();
        EXPECT_EQ(SaZmianyWDokumencie(Zakladka<TTabWystaw>(*w())), p.zmiana) << p.opis;
    }

    // A term stored as "Dzisiaj" is not compared.
    przywroc();
    exec("UPDATE FAKTURY SET TERMIN_PL = 'Dzisiaj'");
    // The term was changed by SQL, and the check reads the window's table, which would still hold
    // "14 dni".
    e()->Faktury->refresh();
    Zakladka<TTabWystaw>(*w()).CB_TerminPl->setEditText(QStringLiteral("7 dni"));
    EXPECT_FALSE(SaZmianyWDokumencie(Zakladka<TTabWystaw>(*w())));
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

// ---------------------------------------------------------------- numbers that cannot be found again

TEST_F(Zapis, NoSaveWithoutANumberTheSchemeCanReadBack)
{
    // Expected from three different actions below: the "+" button, a save without a number and a
    // save with a number typed in.
    const QString brakNumeracji = QStringLiteral("Sprzedawca nie ma numeracji faktur, więc dokument nie ma "
                                                 "numeru. Dodaj numerację w zakładce \"Administracja\".");
    // Blanks count as no number. The other two give nothing for #N to read: one does not have the
    // shape of the format at all, the other has letters in the place of the counter.
    const struct
    {
        const char* numer;
        const char* komunikat;
    } przypadki[] = {
        {"", "Dokument nie ma numeru. Wpisz numer dokumentu."},
        {"   ", "Dokument nie ma numeru. Wpisz numer dokumentu."},
        {"FV-ABC",
         "Numer \"FV-ABC\" nie pasuje do formatu numeracji \"#N/#MM/#YYYY\". Popraw numer albo format "
         "w zakładce \"Administracja\"."},
        {"abc/03/2024",
         "Numer \"abc/03/2024\" nie pasuje do formatu numeracji \"#N/#MM/#YYYY\". Popraw numer "
         "albo format w zakładce \"Administracja\"."},
    };
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(true);
    for (const auto& p : przypadki) {
        boxes->clear();
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QString::fromUtf8(p.numer));
        zapisz();
        // One box each, and it names the number and the format, so the user can tell which of the
        // two to correct.
        EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(p.komunikat)}) << p.numer;
    }
    EXPECT_EQ(ile("FAKTURY") + ile("WYST_POZYCJE"), 0);
    // A refused number must not use up a counter value either.
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 1);
    EXPECT_DOUBLE_EQ(magazyn("T1"), 10) << "a refused save takes no stock";

    // The only numbering row deleted in the Administracja tab, as its Part allows, at once.
    w()->PageControl1->setCurrentIndex(6);
    // The Delete key acts on the row the grid stands on, so the table is placed on the scheme
    // first.
    ASSERT_TRUE(e()->Numeracje->locate("ID_NUMERACJI", 1));
    QTest::keyClick(Zakladka<TTabAdministracja>(*w()).DBGrid_Numeracje, Qt::Key_Delete);
    ASSERT_EQ(ile("NUMERACJE"), 0);
    // Going back to the editor's tab is the moment at which the number shown is checked against
    // the schemes that are left.
    w()->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), QString()) << "no scheme, no number";

    // The editor's "+" says what is missing instead of starting a row nobody can store.
    boxes->clear();
    QTest::mouseClick(Zakladka<TTabWystaw>(*w()).SpeedButton58, Qt::LeftButton);
    EXPECT_EQ(boxes->texts(), QStringList{brakNumeracji});
    // No row was started in the numbering table by the "+" of the editor.
    EXPECT_EQ(ile("NUMERACJE"), 0);

    boxes->clear();
    Zakladka<TTabWystaw>(*w()).btnZapisz->click();
    EXPECT_EQ(boxes->texts(), QStringList{brakNumeracji});
    // Even with a number typed in: the scheme that would read it back is gone.
    boxes->clear();
    // This number fitted the format before the scheme was deleted, so the refusal is due to the
    // scheme alone.
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024"));
    Zakladka<TTabWystaw>(*w()).btnZapisz->click();
    EXPECT_EQ(boxes->texts(), QStringList{brakNumeracji});
    EXPECT_EQ(ile("FAKTURY") + ile("WYST_POZYCJE"), 0);
}

TEST_F(Zapis, TheNumberShownNeverRepeatsAStoredOneAfterTheSchemesChange)
{
    zapisz(); // 1/03/2024 is stored and the counter is 2
    ASSERT_EQ(ile("FAKTURY"), 1);
    // A new document takes its seller from here, and with the seller its numbering scheme.
    Zakladka<TTabWystaw>(*w()).domyslny_sprzedawca = QStringLiteral("FIRMA");
    Zakladka<TTabWystaw>(*w()).btnNowaClick(nullptr);
    // The new document starts without the customer of the last one, and the save at the end of the
    // test needs one.
    Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    Zakladka<TTabWystaw>(*w()).DateTimePicker1->setDate(wystawienie);
    // The new document is dated today. Running the date's handler builds the number again for
    // March 2024, so the expected texts do not depend on the day of the run.
    Zakladka<TTabWystaw>(*w()).DateTimePicker1Change(Zakladka<TTabWystaw>(*w()).DateTimePicker1);
    ASSERT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "2/03/2024");
    w()->PageControl1->setCurrentIndex(6);
    k7::db::Table* n = e()->Numeracje;

    // "+", then clicks into the cells of the new row, whose counter is 1.
    QTest::mouseClick(Zakladka<TTabAdministracja>(*w()).SpeedButton40, Qt::LeftButton);
    ASSERT_EQ(n->state(), k7::db::DataSetState::Insert);
    // Each colExit stands for leaving a cell of the grid, which makes the editor work out its
    // number again. With a counter of 1 in the new row the result would be the stored 1/03/2024,
    // so 2/03/2024 has to stay.
    emit Zakladka<TTabAdministracja>(*w()).DBGrid_Numeracje->colExit();
    emit Zakladka<TTabAdministracja>(*w()).DBGrid_Numeracje->colExit();
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "2/03/2024");
    // "−" drops the new row: the number comes from the seller's row again.
    n->fieldByName("AKTUALNY_NUMER")->setAsInteger(5);
    emit Zakladka<TTabAdministracja>(*w()).DBGrid_Numeracje->colExit();
    // A free number from the new row is shown at once, before the row is posted; dropping the row
    // must take that back.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "5/03/2024");
    QTest::mouseClick(Zakladka<TTabAdministracja>(*w()).SpeedButton38, Qt::LeftButton);
    EXPECT_EQ(ile("NUMERACJE"), 1);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "2/03/2024");

    // The counter typed back to 1 in the grid: the number stored under it is not offered again.
    ASSERT_TRUE(n->locate("ID_NUMERACJI", 1));
    n->edit();
    // Counter 1 would give 1/03/2024, which is stored, so the proposal moves on to the first free
    // number, 2/03/2024.
    n->fieldByName("AKTUALNY_NUMER")->setAsInteger(1);
    emit Zakladka<TTabAdministracja>(*w()).DBGrid_Numeracje->colExit();
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "2/03/2024");
    // Posted so that the save below really works with a counter of 1 in the database.
    n->post();
    w()->PageControl1->setCurrentIndex(0);

    // Saved without a question: no overwrite of invoice 1 is ever offered.
    boxes->clear();
    linie({{1, "Śruba", 1, 10}});
    zapisz();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(ile("FAKTURY"), 2);
    // The counter part stored with the invoice comes from its number, 2, and not from the counter,
    // which stands at 1.
    EXPECT_EQ(val("SELECT NUMERFAKT FROM FAKTURY WHERE NR_FAKTURY = '2/03/2024'").toInt(), 2);
}

// ---------------------------------------------------------------- the goods of each line

TEST_F(Zapis, StockIsTakenOffTheGoodsOfEachLineWhereverItMoved)
{
    // Three goods with 100 each, so whatever is missing from 100 was taken by the documents of
    // this test.
    for (const char* t : {"S1", "S2", "S3"})
        exec("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, MAGAZYN, MINIMUM) "
             "VALUES (:I, 'Towar ' || :I, 10, '23', 12.3, 'szt.', 100, 0)",
             {{"I", t}});
    e()->Towary->refresh();
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(true);
    k7::db::Table& p = *e()->pozycje;
    // Adds a line through the editor's own controls instead of linie, because the goods stored
    // with the line by that path are what this test is about.
    const auto dodaj = [&](const char* t) {
        Zakladka<TTabWystaw>(*w()).CB_Towary->setEditText(QString::fromLatin1(t));
        Zakladka<TTabWystaw>(*w()).btnDodajTowar->click();
    };
    // Finds the line by its name, since its number may have changed, and confirms the quantity as
    // the user does. The ASSERT leaves the lambda only.
    const auto ilosc = [&](const char* t, double q) {
        ASSERT_TRUE(p.locate("NAZWA", QStringLiteral("Towar ") + QLatin1String(t)));
        p.edit();
        p.fieldByName("ILOSC")->setAsFloat(q);
        Zakladka<TTabWystaw>(*w()).btnPotwierdzPoz->click();
    };

    // S1, S2; back to line 1; S3 goes in between and the lines are numbered again.
    linie({});
    dodaj("S1");
    dodaj("S2");
    p.first();
    dodaj("S3");
    ilosc("S2", 5);
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024"));
    zapisz();
    ASSERT_EQ(ile("FAKTURY"), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(magazyn("S1"), 99);
    EXPECT_DOUBLE_EQ(magazyn("S2"), 95);
    EXPECT_DOUBLE_EQ(magazyn("S3"), 99);

    // A line deleted from the middle takes its goods along; the lines after it keep theirs.
    linie({});
    dodaj("S1");
    dodaj("S2");
    p.first();
    dodaj("S3");
    ASSERT_TRUE(p.locate("NAZWA", QStringLiteral("Towar S3")));
    // Deleting a line asks first; the answer is prepared before the click.
    boxes->answer(k7::MessageButton::Yes);
    Zakladka<TTabWystaw>(*w()).btnUsunPoz->click();
    ilosc("S2", 5);
    nowyDokument(QStringLiteral("2/03/2024"));
    zapisz();
    ASSERT_EQ(ile("FAKTURY"), 2) << boxes->texts().join(" | ").toStdString();
    // Counted on from the first invoice: 99 - 1 = 98 and 95 - 5 = 90. S3 stays at 99 because its
    // line was deleted before the save.
    EXPECT_DOUBLE_EQ(magazyn("S1"), 98);
    EXPECT_DOUBLE_EQ(magazyn("S2"), 90);
    EXPECT_DOUBLE_EQ(magazyn("S3"), 99);
}

// ---------------------------------------------------------------- one number, one sales document

TEST_F(Zapis, EveryRestoredKindShowsAndStoresItsOwnFamilysNumber)
{
    // Different counters for the two families, 4 and 9, so the number shown tells which of them
    // was used.
    exec("UPDATE NUMERACJE SET NRFAKTURYZAL = 4, AKTUALNY_NUMER = 9 WHERE ID_NUMERACJI = 1");
    e()->Numeracje->refresh();
    // The program restarted with the advance kind remembered: the start's new document restores it.
    k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")))
        .writeInteger(QStringLiteral("MainForm"), QStringLiteral("CB_Rodzaj"), 6);
    Zakladka<TTabWystaw>(*w()).domyslny_sprzedawca = QStringLiteral("FIRMA");
    Zakladka<TTabWystaw>(*w()).btnNowaClick(nullptr);
    // The restored kind is asserted first, because the number below makes sense for an advance
    // invoice only.
    ASSERT_EQ(Zakladka<TTabWystaw>(*w()).CB_Rodzaj_Tmp->currentText(), "faktura zaliczkowa");
    // A new document is dated today, so the expected month and year come from the current date and
    // the 4 from the advance counter.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(),
              QStringLiteral("4/%1/ZAL").arg(QDate::currentDate().toString(QStringLiteral("MM/yyyy"))));
    // The issue date and the counter buttons stay in the family.
    Zakladka<TTabWystaw>(*w()).DateTimePicker1->setDate(wystawienie);
    Zakladka<TTabWystaw>(*w()).DateTimePicker1Change(Zakladka<TTabWystaw>(*w()).DateTimePicker1);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "4/03/2024/ZAL");
    // The "+" next to the number raises the counter of the current family in the database at once,
    // from 4 to 5, and shows the new number.
    Zakladka<TTabWystaw>(*w()).SpeedButton58Click(Zakladka<TTabWystaw>(*w()).SpeedButton58);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "5/03/2024/ZAL");
    EXPECT_EQ(licznik("NRFAKTURYZAL"), 5);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 9);

    // Saved, the advance takes that number and its own counter; the VAT series is untouched.
    Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    linie({{1, "Śruba", 2, 100}});
    boxes->clear();
    zapisz();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(val("SELECT LIST(NR_F_ZAL) FROM FAKTURY_ZAL").toString(), "5/03/2024/ZAL");
    // The save takes 5 and moves the counter to 6; the plain counter still has the 9 set at the
    // start.
    EXPECT_EQ(licznik("NRFAKTURYZAL"), 6);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 9);
}

TEST_F(Zapis, ANumberAnotherSalesFamilyHoldsIsNeverStoredTwice)
{
    // An advance invoice already carries the number the editor shows for the next VAT invoice.
    exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NUMERFAKT, DATA_WYST) VALUES ('1/03/2024', 1, '2024-03-05')");
    // This pro forma is for the later parts: 7/03/2024 is first typed by hand and then reached by
    // the counter.
    exec("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, NUMERFAKT, DATA_WYST) VALUES ('7/03/2024', 7, "
         "'2024-03-05')");
    // The document is new, so a number taken in another family does not stop it: it is stored
    // under the next free one and a box tells the user.
    zapisz();
    EXPECT_EQ(boxes->texts(), QStringList{"Dokument o numerze 1/03/2024 jest już zapisany jako faktura "
                                          "zaliczkowa. Ten dokument zapisano pod numerem 2/03/2024."});
    EXPECT_EQ(val("SELECT LIST(NR_FAKTURY) FROM FAKTURY").toString(), "2/03/2024");
    EXPECT_EQ(val("SELECT NUMERFAKT FROM FAKTURY").toInt(), 2);
    EXPECT_EQ(ile("WYST_POZYCJE WHERE NR_FAKTURY = '2/03/2024'"), 2);
    // The counter passes the number really used: 2 was stored, so 3 comes next. Stopping at 2
    // would propose the new invoice's own number.
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 3);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "2/03/2024");

    // The stored invoice given a pro forma's number by hand is refused, and nothing is written.
    boxes->clear();
    // This time the editor holds a stored invoice and the user chose the number, so the save
    // refuses instead of picking another one.
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("7/03/2024"));
    zapisz();
    EXPECT_EQ(boxes->texts(), QStringList{"Dokument o numerze 7/03/2024 jest już zapisany jako faktura pro "
                                          "forma. Ten dokument nie został zapisany; zmień jego numer."});
    EXPECT_EQ(val("SELECT LIST(NR_FAKTURY) FROM FAKTURY").toString(), "2/03/2024");
    // The invoice still has both lines under its old number, so the refused renaming did not move
    // the lines alone.
    EXPECT_EQ(ile("WYST_POZYCJE WHERE NR_FAKTURY = '2/03/2024'"), 2);
    EXPECT_EQ(ile("WYST_POZYCJE WHERE NR_FAKTURY = '7/03/2024'"), 0);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 3);

    // A new document is never proposed a number another family holds.
    Zakladka<TTabWystaw>(*w()).btnNowaClick(nullptr);
    Zakladka<TTabWystaw>(*w()).DateTimePicker1->setDate(wystawienie);
    Zakladka<TTabWystaw>(*w()).DateTimePicker1Change(Zakladka<TTabWystaw>(*w()).DateTimePicker1);
    exec("UPDATE NUMERACJE SET AKTUALNY_NUMER = 7 WHERE ID_NUMERACJI = 1");
    // The counter was set by SQL: the table has to be read again, and the date's handler then
    // builds the number from it. 7 is held by the pro forma, so 8 is proposed.
    e()->Numeracje->refresh();
    Zakladka<TTabWystaw>(*w()).DateTimePicker1Change(Zakladka<TTabWystaw>(*w()).DateTimePicker1);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "8/03/2024");
}

// ---------------------------------------------------------------- a loaded document saved unchanged

TEST_F(Zapis, ALoadedForeignCurrencyInvoiceSavedUnchangedKeepsItsCurrencyRateAndRateDate)
{
    // The rate file lists only PLN, so the list offers the usual currencies without rates; the invoice is in
    // Norwegian krone, which none of them is, at 4,25 of 30 December, issued in Gdańsk.
    const int zwykle = Zakladka<TTabWystaw>(*w()).CB_Waluta->count();
    // The test depends on NOK not being offered; with the code in the list the loading would have
    // nothing to add.
    ASSERT_EQ(Zakladka<TTabWystaw>(*w()).CB_Waluta->findText("NOK"), -1);
    // Rate, rate date and place differ from those in SetUp, so a value left over from the editor
    // would show up in the stored row.
    exec("INSERT INTO FAKTURY (NR_FAKTURY, NUMERFAKT, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, "
         "WARTOSCVAT, BRUTTO, DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, MIES_SP, RABAT, LICZOD, "
         "WPLACONO, POZOSTALO, MIEJSCE_WYST, WALUTA, KURS, KURSZ, UWAGI) VALUES ('5/12/2025', 5, 'FIRMA', "
         "'KLIENT', 0, 100, 23, 123, '2025-12-30', '2026-01-13', '2025-12-30', '14 dni', 'przelewem', 0, 0, "
         "'netto', 0, 123, 'Gdańsk', 'NOK', 4.25, '2025-12-30', 'Eksport')");
    oknotest::WstawLinie(*db, "WYST_POZYCJE", "NR_FAKTURY", "5/12/2025", 1, "Śruba", 1, 100);
    Zakladka<TTabFaktury>(*w()).pgcFaktury->setCurrentIndex(0);
    // Closing and opening makes the register's list read the row just inserted by SQL; locate
    // works on the rows it has read.
    e()->L_Faktury->close();
    e()->L_Faktury->open();
    ASSERT_TRUE(e()->L_Faktury->locate("NR_FAKTURY", "5/12/2025"));
    boxes->answer(k7::MessageButton::No); // the lines typed before are dropped
    Zakladka<TTabFaktury>(*w()).btnWczytajFaktureClick(Zakladka<TTabFaktury>(*w()).btnWczytajFakture);
    ASSERT_EQ(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "5/12/2025");
    // The box shows the stored code although the list of currencies did not have it.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Waluta->currentText(), "NOK");
    EXPECT_FALSE(Zakladka<TTabWystaw>(*w()).NiezapisaneZmiany()) << "nothing was changed yet";

    boxes->setDefaultAnswer(k7::MessageButton::Yes);
    // The save runs on an untouched document, so currency, rate and rate date have to come back
    // exactly as they were inserted. The default answer "Tak" covers the overwrite question.
    zapisz();
    k7::db::Query q(db, QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = '5/12/2025'"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("WALUTA")->asString(), "NOK");
    EXPECT_DOUBLE_EQ(q.fieldByName("KURS")->asFloat(), 4.25);
    EXPECT_EQ(q.fieldByName("KURSZ")->asString(), "2025-12-30");
    EXPECT_EQ(q.fieldByName("MIEJSCE_WYST")->asString(), "Gdańsk");
    EXPECT_EQ(ile("FAKTURY"), 1);

    // A new document starts in the home currency, and its rate is dated as the rate table is.
    Zakladka<TTabWystaw>(*w()).btnNowaClick(nullptr);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Waluta->currentText(), "PLN");
    // The code added for the loaded invoice is taken out again, so the list does not grow with
    // each foreign invoice opened.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Waluta->count(), zwykle) << "the stored code leaves the list";
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).ED_Kurs->text(), "1");
    Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
    Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024"));
    linie({{1, "Śruba", 2, 100}});
    zapisz();
    // The date comes from the rate table of the test's folder. It is neither the 2024-03-04 from
    // SetUp nor the 2025-12-30 of the invoice loaded before.
    EXPECT_EQ(val("SELECT KURSZ FROM FAKTURY WHERE NR_FAKTURY = '1/03/2024'").toString(), "2026-01-02");
    EXPECT_EQ(val("SELECT WALUTA FROM FAKTURY WHERE NR_FAKTURY = '1/03/2024'").toString(), "zł");
}

// ---------------------------------------------------------------- unsaved work

TEST_F(Zapis, NowaExitAndClosingTheWindowAskBeforeUnsavedWorkIsDropped)
{
    // The same question is expected from the new-document button and from the exit button.
    const QString pytanie = QStringLiteral("Zapisać zmiany w dokumencie?");
    // "Anuluj" keeps the typed document.
    boxes->answer(k7::MessageButton::Cancel);
    // The document from SetUp has lines and was not saved, so the button has to ask. click() is
    // used because the question belongs to what the button does for the user.
    Zakladka<TTabWystaw>(*w()).btnNowa->click();
    ASSERT_EQ(boxes->texts(), QStringList{pytanie});
    EXPECT_EQ(boxes->messages()[0].buttons,
              k7::MessageButton::Yes | k7::MessageButton::No | k7::MessageButton::Cancel);
    // Both lines are still there, so cancelling stopped the new document before anything was
    // cleared.
    EXPECT_EQ(e()->pozycje->rowCount(), 2);
    // "Tak" saves it and then starts the new document.
    boxes->clear();
    boxes->answer(k7::MessageButton::Yes);
    Zakladka<TTabWystaw>(*w()).btnNowa->click();
    EXPECT_EQ(boxes->texts(), QStringList{pytanie});
    // The row shows that "Tak" really saved, and the empty lines below that the new document
    // followed in the same click.
    EXPECT_EQ(ile("FAKTURY"), 1);
    EXPECT_EQ(e()->pozycje->rowCount(), 0);
    // A new document without lines asks nothing; nor does one that a save holds.
    boxes->clear();
    // The editor holds a new document without lines at this point, so there is nothing to lose and
    // nothing to ask.
    Zakladka<TTabWystaw>(*w()).btnNowa->click();
    Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
    Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("5/03/2024"));
    linie({{1, "Śruba", 1, 10}});
    zapisz();
    ASSERT_EQ(ile("FAKTURY"), 2);
    // The document has just been saved and stays in the editor; its lines alone must not count as
    // unsaved work.
    Zakladka<TTabWystaw>(*w()).btnNowa->click();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    // "Nie" drops the changes.
    linie({{1, "Śruba", 1, 10}});
    boxes->answer(k7::MessageButton::No);
    Zakladka<TTabWystaw>(*w()).btnNowa->click();
    EXPECT_EQ(boxes->texts(), QStringList{pytanie});
    EXPECT_EQ(e()->pozycje->rowCount(), 0);
    // Two as before: the line entered last was dropped and not stored.
    EXPECT_EQ(ile("FAKTURY"), 2);

    // "Wyjście" asks too (as the window manager's close does); "Anuluj" keeps the window open.
    linie({{1, "Śruba", 1, 10}});
    boxes->clear();
    boxes->answer(k7::MessageButton::Cancel);
    // The window must stay open after "Anuluj", which is checked by its visibility.
    w()->SpeedButton14->click();
    EXPECT_TRUE(w()->isVisible());
    EXPECT_EQ(boxes->texts(), QStringList{pytanie});
    // A close by the program itself, as on a signal, asks nothing.
    boxes->clear();
    // The line entered above is still unsaved here, yet a direct close() goes through without the
    // question.
    w()->close();
    EXPECT_FALSE(w()->isVisible());
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

// ---------------------------------------------------------------- the favourite contractor

TEST_F(Zapis, AFavouriteContractorThatNoLongerExistsLeavesTheBoxEmpty)
{
    IKartoteki& kartoteki = *w()->Uslugi().kartoteki;
    // Kept to be put back on the last line, so the choice made for this test does not outlast it.
    const QString poprzedni = kartoteki.UlubionyKontrahent();
    kartoteki.UstawUlubionegoKontrahenta(QStringLiteral("STALY"));
    exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, FORMA) VALUES ('STALY', 'Stały', 'gotówką')");
    e()->Kontrahenci->refresh();
    Zakladka<TTabWystaw>(*w()).btnNowa->click();
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->currentText(), "STALY");
    // Choosing the favourite also brings in the form of payment stored with that customer.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_FormaPl->currentText(), "gotówką");

    exec("DELETE FROM KONTRAHENCI WHERE IDENT = 'STALY'");
    e()->Kontrahenci->refresh();
    // Set to another form, so a "gotówką" applied from the deleted customer could be told from one
    // left over from before.
    Zakladka<TTabWystaw>(*w()).CB_FormaPl->setCurrentIndex(
        Zakladka<TTabWystaw>(*w()).CB_FormaPl->findText("przelewem"));
    Zakladka<TTabWystaw>(*w()).btnNowa->click();
    // The favourite is still remembered by name, but with no such customer stored the box has to
    // stay empty rather than show a name the save would refuse.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->currentText(), QString());
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_FormaPl->currentText(), "przelewem")
        << "no default of the contractor applied";
    // The checks above are EXPECTs, so a failed one does not skip this line.
    kartoteki.UstawUlubionegoKontrahenta(poprzedni);
}

} // namespace

TEST_F(Zapis, TextsTheDatabaseCannotHoldAreRefusedAndOverLongTextsCutAlikeInEveryFamily)
{
    // A family with the table, key column and line table it is stored in. The name is local to
    // this test and hides the program's own Rodzina, which the last test uses.
    struct Rodzina
    {
        const char* rodzaj;
        bool proforma;
        const char* tabela;
        const char* klucz;
        const char* pozycje;
    };
    const Rodzina rodziny[] = {
        {"faktura VAT", false, "FAKTURY", "NR_FAKTURY", "WYST_POZYCJE"},
        {"faktura VAT", true, "FAKTURY_PROFORMA", "NR_F_PROFORMA", "WYST_POZYCJE_PROFORMA"},
        {"faktura zaliczkowa", false, "FAKTURY_ZAL", "NR_F_ZAL", "WYST_POZYCJE_ZAL"},
        {"faktura zakupowa", false, "ZAKUPOWE", "NR_FAKTURY", "POZYCJE_ZAK"}};
    // Lies outside the basic plane, so a QString holds it as two units. The message has to name
    // the whole character and not half of it.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    int licznikRodziny = 5; // one number names one sales document: each family its own
    for (const Rodzina& r : rodziny) {
        SCOPED_TRACE(std::string(r.tabela));
        ++licznikRodziny;
        // Ends the previous family's document first, so the next save does not take the content
        // for a loaded one.
        nowyDokument(QString());
        rodzaj(r.rodzaj);
        Zakladka<TTabWystaw>(*w()).checkProforma->setChecked(r.proforma);
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/%1").arg(r.tabela));

        // Refused before anything is looked up or written, naming the field and the character.
        struct Odmowa
        {
            // Puts one unacceptable text into its field; the field name and the character are what
            // the box must name.
            std::function<void()> ustaw;
            QString pole, znak;
        };
        const Odmowa odmowy[] = {
            {[&] { Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QString::fromUtf8("KLIENT Ø")); },
             "Kontrahent", "Ø"},
            {[&] { Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText("Pilne " + emoji); }, "Uwagi", emoji},
            {[&] { Zakladka<TTabWystaw>(*w()).ED_MiejscWyst->setText(QString::fromUtf8("Ørsted")); },
             "Miejsce wystawienia", "Ø"},
        };
        for (const Odmowa& o : odmowy) {
            boxes->clear();
            o.ustaw();
            zapisz();
            ASSERT_EQ(boxes->texts().size(), 1);
            EXPECT_EQ(
                boxes->texts()[0],
                QStringLiteral("Pole \"%1\" zawiera znak \"%2\", którego baza danych nie może zapisać.\n"
                               "Usuń go lub zastąp innym znakiem i zapisz dokument ponownie.")
                    .arg(o.pole, o.znak));
            // All three fields are put right after each case, so the next save has one bad field
            // and the box can name no other.
            Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
            Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("uwagi"));
            Zakladka<TTabWystaw>(*w()).ED_MiejscWyst->setText(QStringLiteral("Kraków"));
        }
        // A number longer than its column would name another document if cut.
        boxes->clear();
        // 26 digits against a column of 25. Cutting it silently could meet the number of a
        // different document, so it is refused while longer remarks are just cut.
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QString(26, QChar('7')));
        zapisz();
        EXPECT_EQ(boxes->texts(), QStringList{"Numer dokumentu ma 26 znaków, a może mieć najwyżej 25.\n"
                                              "Skróć numer i zapisz dokument ponownie."});
        EXPECT_EQ(ile(r.tabela) + ile(r.pozycje), 0) << "nothing is stored half";

        // Other texts are cut to their columns, the same in every family.
        boxes->clear();
        // 25 characters, read back as the counter
        const QString nr = QStringLiteral("%1/03/2024/").arg(licznikRodziny) + QString(15, QChar('N'));
        // For the first family this is "6/03/2024/", 10 characters, and 15 letters: exactly the 25
        // that are allowed. The counter has one digit for all four families, 6 to 9, so the length
        // stays the same.
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(nr);
        // A letter that takes two bytes in UTF-8: keeping 20 of them shows that the text is cut by
        // characters and not by bytes.
        Zakladka<TTabWystaw>(*w()).ED_MiejscWyst->setText(QString(30, QChar(u'ż')));
        Zakladka<TTabWystaw>(*w()).CB_TerminPl->setEditText(QString(30, QChar('t')));
        Zakladka<TTabWystaw>(*w()).CB_FormaPl->setEditText(QString(30, QChar('f')));
        Zakladka<TTabWystaw>(*w()).ED_Zamowienie->setText(QString(300, QChar('z')));
        Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QString(600, QChar('u')));
        linie({{1, "Śruba", 2, 100}});
        zapisz();
        // Failures are counted instead of expecting no box at all, because the editor may show
        // notices of its own about such texts.
        EXPECT_EQ(bledyZapisu(), 0) << boxes->texts().join(" | ").toStdString();
        const auto kolumna = [&](const char* k) {
            // Table and column names are put into the text and come from the literals above; the
            // number is bound as a value.
            return val(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :N").arg(k, r.tabela, r.klucz).toUtf8(),
                       {{"N", nr}})
                .toString();
        };
        EXPECT_EQ(kolumna("MIEJSCE_WYST"), QString(20, QChar(u'ż')));
        EXPECT_EQ(kolumna("TERMIN_PL"), QString(20, QChar('t')));
        EXPECT_EQ(kolumna("FORMA_PL"), QString(20, QChar('f')));
        EXPECT_EQ(kolumna("ZAMOWIENIE"), QString(255, QChar('z')));
        // The remark of a purchase is held to 200 characters, that of the sales families to 500.
        // Out of the 600 typed, that many remain.
        const int uwagi = QString::fromLatin1(r.tabela) == "ZAKUPOWE" ? 200 : 500;
        EXPECT_EQ(kolumna("UWAGI"), QString(uwagi, QChar('u')));
        Zakladka<TTabWystaw>(*w()).ED_MiejscWyst->setText(QStringLiteral("Kraków"));
        Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("uwagi"));
    }
}

TEST_F(Zapis, APastedMultiLineNumberStaysOneLineInTheDatabaseAndTheSettlementFile)
{
    rodzaj("faktura zaliczkowa");
    // The previous advance it names, stored: an advance of no stored chain is refused.
    exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL) VALUES ('1/ZAL 2')");
    // Written to the settlement file as it stands, this number would open a section and add the
    // key 99 with the value 1, a mark for a counter that has none.
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("2/ZAL\n[AAA]\r\n99=1"));
    Zakladka<TTabWystaw>(*w()).edtPoprzedniaFktZal->setText(QStringLiteral("1/ZAL\n2"));
    Zakladka<TTabWystaw>(*w()).ED_Kurs->setText(QString());
    // Marks the invoice as a final one, so that the save writes its number into the settlement
    // file.
    Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek = true;
    Zakladka<TTabWystaw>(*w()).ED_Wplacono2->setVisible(true);
    zapisz();
    EXPECT_EQ(bledyZapisu(), 0) << boxes->texts().join(" | ").toStdString();
    // Each line break character becomes a blank: one for the first break and two for the carriage
    // return with line feed. The condition leaves out the previous advance, which names no
    // predecessor.
    EXPECT_EQ(val("SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE NR_POD IS NOT NULL").toString(), "2/ZAL [AAA]  99=1");
    EXPECT_EQ(val("SELECT NR_POD FROM FAKTURY_ZAL WHERE NR_POD IS NOT NULL").toString(), "1/ZAL 2");
    // Read as raw bytes and not through IniFile, since the question is what lines the file has.
    QFile zal(PlikRozliczenZaliczek());
    ASSERT_TRUE(zal.open(QIODevice::ReadOnly));
    const QList<QByteArray> linie = zal.readAll().split('\n');
    for (const QByteArray& l : linie)
        EXPECT_FALSE(l.trimmed().startsWith("99=")) << "no line of the pasted text of its own";
    // With an unknown number the reader falls back to the counter key, and there must be no key
    // 99.
    EXPECT_FALSE(CzytajRozliczenieZaliczki("nieznany", 99));
    // The mark is found under the number in its one-line form, the same text the database holds.
    EXPECT_TRUE(CzytajRozliczenieZaliczki("2/ZAL [AAA]  99=1", 2));
}

TEST_F(Zapis, AProformaSaveLeavesItsTableOnTheStoredRow)
{
    // Read before the saves, so the rows that follow must have been added by the saves themselves.
    e()->Faktury_proforma->refresh();
    Zakladka<TTabWystaw>(*w()).checkProforma->setChecked(true);
    const auto biezacy = [this](const char* pole) {
        return e()->Faktury_proforma->fieldByName(pole)->asString();
    };
    for (const char* numer : {"1/03/2024/pro", "2/03/2024/pro"}) {
        // The second number is typed while the editor still holds the first pro forma, and the
        // result is a second row. A loaded invoice given a new number is renamed instead.
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QString::fromLatin1(numer));
        Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("uwagi %1").arg(QLatin1String(numer)));
        zapisz();
        EXPECT_EQ(biezacy("NR_F_PROFORMA"), numer);
        EXPECT_EQ(biezacy("UWAGI"), QStringLiteral("uwagi %1").arg(QLatin1String(numer)));
    }
    EXPECT_EQ(e()->Faktury_proforma->rowCount(), 2);
    // Written over, the first one is shown once, with what was stored now.
    Zakladka<TTabWystaw>(*w()).flaga_wydruku = true;
    Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("1/03/2024/pro"));
    Zakladka<TTabWystaw>(*w()).ED_Uwagi->setText(QStringLiteral("poprawiona"));
    boxes->answer(k7::MessageButton::Yes);
    // The first pro forma is written over while the table stands on the second one, so the save
    // has to move the table back to the right row.
    zapisz();
    EXPECT_EQ(biezacy("NR_F_PROFORMA"), "1/03/2024/pro");
    EXPECT_EQ(biezacy("UWAGI"), "poprawiona");
    // Two in memory and two stored: the overwritten row was replaced and not added again.
    EXPECT_EQ(e()->Faktury_proforma->rowCount(), 2);
    EXPECT_EQ(ile("FAKTURY_PROFORMA"), 2);
}

// A stored pro forma or invoice opened from its list carries its identity; opening a number that holds
// nothing leaves the editor on what it held. Another desk then deletes the pro forma and issues its number
// for another customer: saved again, the editor's pro forma is refused and the newcomer stays as it is.
TEST_F(Zapis, AnOpenedProformaIsWrittenOverOnlyWhileItsNumberHoldsIt)
{
    TTabWystaw& t = Zakladka<TTabWystaw>(*w());
    zapisz();
    t.checkProforma->setChecked(true);
    // Saved after the invoice, so both families have one stored document to open.
    t.ED_NrFaktury->setText(QStringLiteral("1/03/2024/pro"));
    zapisz();
    ASSERT_EQ(ile("FAKTURY_PROFORMA"), 1);
    // The identities are read from the database, to be compared with what the editor holds after
    // opening.
    const QVariant faktura = val("SELECT ID_DOKUMENTU FROM FAKTURY");
    const QVariant proforma = val("SELECT ID_DOKUMENTU FROM FAKTURY_PROFORMA");
    // The order matters: an existing number comes before an unused one in each family. Opening
    // 9/03/2024 finds nothing, so the identity of 1/03/2024 opened just before is expected again.
    const struct
    {
        Rodzina rodzina;
        const char* numer;
        const char* tabela;
        QVariant tozsamosc;
    } otwarte[] = {
        {Rodzina::Faktura, "1/03/2024", "FAKTURY", faktura},
        {Rodzina::Faktura, "9/03/2024", "FAKTURY", faktura},
        {Rodzina::Proforma, "1/03/2024/pro", "FAKTURY_PROFORMA", proforma},
        {Rodzina::Proforma, "9/03/2024/pro", "FAKTURY_PROFORMA", proforma},
    };
    for (const auto& o : otwarte) {
        SCOPED_TRACE(o.numer);
        ASSERT_TRUE(
            w()->Uslugi().edytor->OtworzDokument(o.rodzina, QString::fromLatin1(o.numer), false, false));
        EXPECT_EQ(t.trzymany.tabela, QString::fromLatin1(o.tabela));
        // Checked before it is read through the pointer form: an editor holding no stored document
        // has no identity.
        ASSERT_TRUE(t.trzymany.tozsamosc);
        EXPECT_EQ(*t.trzymany.tozsamosc, o.tozsamosc.toLongLong());
    }
    EXPECT_EQ(t.ED_NrFaktury->text(), QStringLiteral("1/03/2024/pro"));
    EXPECT_TRUE(t.checkProforma->isChecked());

    // Only the stored rows go; the editor still holds the identity of the deleted pro forma.
    exec("DELETE FROM WYST_POZYCJE_PROFORMA");
    exec("DELETE FROM FAKTURY_PROFORMA");
    exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('INNY', 'Inny')");
    exec("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, BRUTTO, "
         "UWAGI) VALUES ('1/03/2024/pro', 'FIRMA', 'INNY', '2024-03-06', 50, 'inny')");
    // The new row's identity differs from the one the editor holds, and that difference is what
    // makes the save refuse after the "Tak".
    const QVariant inny = val("SELECT ID_DOKUMENTU FROM FAKTURY_PROFORMA");
    boxes->clear();
    boxes->answer(k7::MessageButton::Yes);
    t.ED_Uwagi->setText(QStringLiteral("zmienione"));
    zapisz();
    ASSERT_FALSE(boxes->texts().isEmpty());
    EXPECT_TRUE(boxes->texts().last().startsWith(
        QStringLiteral("Dokument nr 1/03/2024/pro został usunięty na innym stanowisku, a jego numer ma teraz "
                       "inny dokument.")))
        << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(ile("FAKTURY_PROFORMA"), 1);
    // Number, identity and remark still belong to the newcomer, and no line of the editor's
    // document was added to it.
    EXPECT_EQ(val("SELECT ID_DOKUMENTU FROM FAKTURY_PROFORMA"), inny);
    EXPECT_EQ(val("SELECT UWAGI FROM FAKTURY_PROFORMA").toString(), "inny");
    EXPECT_EQ(ile("WYST_POZYCJE_PROFORMA"), 0);
}
