// The export invoice editor on real databases: taking over the document of the "Wystaw" tab, saving it
// under a new number and again under the same one, the checks of the parties, all or nothing on a
// failure, the terms parser, and the window's size and columns kept over a restart.

#include "editor/TabWystaw.h"
#include "platform/widgets/MessageService.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "common/NumerDokumentu.h"
#include "data/DB_Engine_FireBird.h"
#include "editor/Form_Faktury_Expo.h"
#include "platform/dataset/Table.h"
#include "platform/system/Printers.h"
#include "platform/widgets/DataGrid.h"
#include "shell/TabAdministracja.h"
#include "support/RunProgram.h"
#include "support/Zakladki.h"

#include <QProcess>

#include <QHeaderView>
#include <QPlainTextEdit>

namespace {

// The issue date given to the main tab. The export number is built from this date, while a new
// export invoice is itself dated today, so the tests compare the two separately.
const QDate wystawienie(2024, 3, 5);

// Gives each test a shown program window with one seller, a buyer, a separate receiver and three
// goods lines. Documents are read back through db, the shared database, while the lines being
// edited live in the engine's second connection, DB2.
class Expo : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        okno = oknotest::pokazaneOknoBiura(folder);
        // Without a window there is nothing to set up: the next statements go through the pointer,
        // and o and db stay null.
        if (!okno)
            return;
        o = okno->okno;
        db = o->Engine->DB;
        // The counter starts at 3 and is the yardstick of the tests: 3 afterwards means no number
        // was used, 4 means one save took one.
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', NRFAKTURYEXPO = 3 WHERE ID_NUMERACJI = 1");
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, ID_NUMERACJI) VALUES ('FIRMA', 'Firma', "
             "'Kraków', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('KLIENT', 'Klient GmbH')");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('ODBIORCA', 'Lager Süd')");
        // The rows above went in by plain SQL, past these data sets, so they are read again before
        // the editor looks parties and numbering up in them.
        for (k7::db::Table* t : {e()->Numeracje, e()->Sprzedawcy, e()->Kontrahenci})
            t->refresh();

        Zakladka<TTabWystaw>(*o).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
        // Marks the main document as new. Set to true, with the main tab's number stored as an
        // export invoice, the editor reopens that invoice under its own number instead.
        Zakladka<TTabWystaw>(*o).flaga_wydruku = false;
        Zakladka<TTabWystaw>(*o).ED_NrFaktury->setText(QStringLiteral("1/03/2024"));
        Zakladka<TTabWystaw>(*o).DateTimePicker1->setDate(wystawienie);
        Zakladka<TTabWystaw>(*o).DateTimePicker2->setDate(QDate(2024, 3, 19));
        Zakladka<TTabWystaw>(*o).ED_MiejscWyst->setText(QStringLiteral("Kraków"));
        Zakladka<TTabWystaw>(*o).CB_FormaPl->setEditText(QStringLiteral("przelewem"));
        Zakladka<TTabWystaw>(*o).CB_TerminPl->setEditText(QStringLiteral("14 dni"));
        // The total of the three lines below, 3 x 123 gross.
        Zakladka<TTabWystaw>(*o).ED_Brutto->setText(QStringLiteral("369"));
        ASSERT_TRUE(e()->Numeracje->locate("ID_NUMERACJI", 1));
        // The line numbers have gaps on purpose: 5, 7 and 9 must be stored as 1, 2 and 3, which
        // shows that a save numbers lines by their place.
        linie({{5, "Śruba M8"}, {7, "Nakrętka"}, {9, "Podkładka"}});
        // Drops whatever the set-up made the program say, so a test counts only its own messages.
        boxes->clear();
    }
    void TearDown() override
    {
        okno.reset();
        // The printer override is static and would outlive the window, so it is cleared here and
        // not passed on to the next test.
        k7::Printers::setFakeSystemPrinters(std::nullopt);
    }

    TForm_Engine_FireBird* e() const { return o->Engine; }
    TForm_Faktury_Expo& x() const { return Zakladka<TTabWystaw>(*o).FormaExpo(); }
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    QVariant val(const char* sql, const QVariantMap& p = {})
    {
        return db->selectValue(QString::fromUtf8(sql), p);
    }
    // Reads the stored row and not the Numeracje data set, so a data set not yet refreshed cannot
    // hide or fake a counter step.
    int licznik() { return val("SELECT NRFAKTURYEXPO FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt(); }
    int ile(const char* tabela)
    {
        // A table name cannot be an SQL parameter, so it is put into the text. The temporary bytes
        // live until val() returns, which is long enough for the pointer passed.
        return val(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela).toUtf8()).toInt();
    }

    struct Linia
    {
        int lp;
        const char* nazwa;
    };
    // Replaces the work lines of the main document and has the data set read them. Each line is 2
    // pieces at 50: 100 net, 23 of VAT, 123 gross. An editor already shown has its own copy in
    // POZYCJE_EXPO, so call this before show().
    void linie(const std::vector<Linia>& l)
    {
        e()->DB2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
        for (const Linia& x : l)
            e()->DB2->execSql(
                QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, "
                               "KWOTAVAT, BRUTTO) VALUES (:LP, :N, 2, '23', 'szt.', 50, 100, 23, 123)"),
                {{"LP", x.lp}, {"N", QString::fromUtf8(x.nazwa)}});
        e()->pozycje->refresh();
    }
    // Types a value into a line of the grid's data set; the last one is left unposted, as the grid
    // leaves the line the user is still in.
    void wpisz(int wiersz, const char* pole, const QString& wartosc, bool zatwierdz = true)
    {
        k7::db::Table& p = *e()->pozycje_expo;
        // Rows count from 1 in the order shown. The call moves the data set's cursor, so later
        // reads through fieldByName come from this row.
        p.setRecNo(wiersz);
        p.edit();
        p.fieldByName(QLatin1String(pole))->setAsString(wartosc);
        if (zatwierdz)
            p.post();
    }
    // The stored lines of one export invoice as "LP|name|tariff code|country", sorted by LP so the
    // lists compare directly. A column left NULL reads as empty text: a line with neither code nor
    // country gives "1|Towar innej||".
    QStringList linieZapisane(const QString& numer)
    {
        QStringList l;
        k7::db::Query q(db);
        q.setSql(
            QStringLiteral("SELECT LP, NAZWA, KODTARYFY, KRAJ FROM WYST_POZYCJE_EXPO WHERE NR_F_EXPO = :NR "
                           "ORDER BY LP"));
        q.paramByName(QStringLiteral("NR"))->setAsString(numer);
        q.open();
        // The four values go into one arg() call, which fills all places in a single pass; chained
        // calls would replace a "%2" that happened to stand in a name.
        for (q.first(); !q.eof(); q.next())
            l << QStringLiteral("%1|%2|%3|%4")
                     .arg(q.fieldByName("LP")->asString(), q.fieldByName("NAZWA")->asString(),
                          q.fieldByName("KODTARYFY")->asString(), q.fieldByName("KRAJ")->asString());
        return l;
    }

    // Answers the program's message boxes and file dialogs from the script. An answer has to be
    // given before the click that opens the box, as the click returns only when the box is done.
    // Declared before okno, so it also outlives the window.
    k7test::ScriptedMessages boxes;
    std::unique_ptr<oknotest::Okno> okno;
    // Neither this pointer nor db owns anything: both point into what okno holds and are dead once
    // TearDown resets it.
    TForm_MainFaktury* o = nullptr;
    k7::db::Connection* db = nullptr;
};

TEST_F(Expo, TakesOverTheMainDocumentAndSavesItUnderANewNumberThenTheSameOne)
{
    x().show();
    // The number takes the counter value 3 but the main document's date, not today's date shown in
    // CB_Data.
    EXPECT_EQ(x().DB_Numer->text(), numer_faktury(3, wystawienie, QStringLiteral("#N/#MM/#YYYY")));
    EXPECT_EQ(x().CB_Sprzedawcy->currentText(), "FIRMA");
    EXPECT_EQ(x().CB_Kupujacy->currentText(), "KLIENT");
    EXPECT_EQ(x().CB_Odbiorca->currentText(), "KLIENT") << "the receiver defaults to the buyer";
    EXPECT_EQ(x().CB_Data->date(), QDate::currentDate());
    // The due date is counted again from the terms, "14 dni" from today; the 19 March set in the
    // main tab is not taken over.
    EXPECT_EQ(x().DateTimePicker2->date(), QDate::currentDate().addDays(14));
    EXPECT_EQ(x().DB_Waluta->text(), QStringLiteral("zł"));
    EXPECT_EQ(x().DB_Miejsce_wyst->text(), QStringLiteral("Kraków"));
    EXPECT_EQ(e()->pozycje_expo->recordCount(), 3);
    EXPECT_EQ(e()->pozycje_expo->fieldByName("KRAJ")->asString(), "Poland");
    EXPECT_EQ(licznik(), 3) << "showing consumes no number";

    const QString numer = x().DB_Numer->text();
    x().CB_Odbiorca->setEditText(QStringLiteral("ODBIORCA"));
    x().DB_Waga->setText(QStringLiteral("120 kg"));
    x().DB_Warunki->setPlainText(QStringLiteral("FCA Kraków\nIncoterms 2020"));
    wpisz(1, "KODTARYFY", QStringLiteral("7318 15"));
    wpisz(2, "KODTARYFY", QStringLiteral("7318 16"), false);
    // A picture of the filled editor, taken only when the variable names a file for it.
    if (qEnvironmentVariableIsSet("K7_ZRZUT_EXPO"))
        x().grab().save(qEnvironmentVariable("K7_ZRZUT_EXPO"));
    x().btnZapisz->click();
    EXPECT_FALSE(x().isVisible());
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(licznik(), 4);
    // Joining with || gives NULL as soon as one part is NULL, so this one comparison also proves
    // that none of the nine columns was left unset.
    EXPECT_EQ(
        val("SELECT ID_SPRZEDAWCY || '|' || ID_KONTRAHENTA || '|' || ID_ODBIORCY || '|' || WAGA || '|' || "
            "MIEJSCE_WYST || '|' || WALUTA || '|' || TERMIN_PL || '|' || FORMA_PL || '|' || WARUNKI FROM "
            "FAKTURY_EXPO WHERE NR_F_EXPO = :N",
            {{"N", numer}})
            .toString(),
        QStringLiteral("FIRMA|KLIENT|ODBIORCA|120 kg|Kraków|zł|14 dni|przelewem|FCA Kraków\nIncoterms 2020"));
    EXPECT_DOUBLE_EQ(val("SELECT BRUTTO FROM FAKTURY_EXPO").toDouble(), 369);
    EXPECT_EQ(val("SELECT DATA_PL FROM FAKTURY_EXPO").toDate(), QDate::currentDate().addDays(14));
    EXPECT_EQ(linieZapisane(numer), (QStringList{QStringLiteral("1|Śruba M8|7318 15|Poland"),
                                                 QStringLiteral("2|Nakrętka|7318 16|Poland"),
                                                 QStringLiteral("3|Podkładka||Poland")}))
        << "the line still being edited is stored, lines numbered by place";

    // Shown again: a fresh number, the tariff codes typed before are gone. The first number typed over it
    // asks, as the main editor does: "Nie" stores nothing; "Tak" overwrites, its lines replaced (not
    // added), the counter untouched.
    x().show();
    EXPECT_EQ(x().DB_Numer->text(), numer_faktury(4, wystawienie, QStringLiteral("#N/#MM/#YYYY")));
    EXPECT_EQ(e()->pozycje_expo->fieldByName("KODTARYFY")->asString(), QString());
    // The document is new to the editor, so a number already held by an export invoice leads to a
    // question. A stored document renumbered the same way is refused outright, as a later test
    // shows.
    x().DB_Numer->setText(numer);
    x().DB_Waga->setText(QStringLiteral("80 kg"));
    wpisz(3, "KRAJ", QStringLiteral("Germany"));
    boxes->clear();
    boxes->answer(k7::MessageButton::No);
    x().btnZapisz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(boxes->messages()[0].text.startsWith(
        QStringLiteral("Faktura o podanym numerze już istnieje w zbiorze faktur.")));
    EXPECT_TRUE(x().isVisible());
    EXPECT_EQ(val("SELECT WAGA FROM FAKTURY_EXPO").toString(), "120 kg");
    // After "Nie" the window still holds the typed number, weight and country, so the same click
    // is simply repeated with the other answer.
    boxes->answer(k7::MessageButton::Yes);
    x().btnZapisz->click();
    EXPECT_FALSE(x().isVisible());
    EXPECT_EQ(ile("FAKTURY_EXPO"), 1);
    EXPECT_EQ(val("SELECT WAGA FROM FAKTURY_EXPO").toString(), "80 kg");
    // The codes 7318 15 and 7318 16 from the first save are gone: the old lines were replaced as a
    // whole, not merged with the new ones.
    EXPECT_EQ(linieZapisane(numer),
              (QStringList{QStringLiteral("1|Śruba M8||Poland"), QStringLiteral("2|Nakrętka||Poland"),
                           QStringLiteral("3|Podkładka||Germany")}));
    EXPECT_EQ(licznik(), 4);

    // A number typed by hand that is not stored yet still takes a counter step.
    x().show();
    // The number does not follow the numbering pattern, yet the counter goes from 4 to 5, because
    // a further document was stored.
    x().DB_Numer->setText(QStringLiteral("EX/9"));
    x().btnZapisz->click();
    EXPECT_EQ(ile("FAKTURY_EXPO"), 2);
    EXPECT_EQ(licznik(), 5);
}

TEST_F(Expo, LinesKeepTheirOrderWhateverOrderTheyWereStoredIn)
{
    x().show();
    // The scratch lines as the engine may keep them after being emptied and refilled: stored out of order.
    const QString nr = x().DB_Numer->text();
    e()->DB2->execSql(QStringLiteral("DELETE FROM POZYCJE_EXPO"));
    for (const Linia& l : std::vector<Linia>{{9, "Podkładka"}, {5, "Śruba M8"}, {7, "Nakrętka"}})
        e()->DB2->execSql(
            QStringLiteral("INSERT INTO POZYCJE_EXPO (NR_F_EXPO, LP, NAZWA, ILOSC, VAT, JM, "
                           "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO, KRAJ) VALUES (:NR, :LP, :N, 2, "
                           "'23', 'szt.', 50, 100, 23, 123, 'Poland')"),
            {{"NR", nr}, {"LP", l.lp}, {"N", QString::fromUtf8(l.nazwa)}});
    e()->pozycje_expo->refresh();
    x().btnZapisz->click();
    ASSERT_FALSE(x().isVisible()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(linieZapisane(x().DB_Numer->text()),
              (QStringList{QStringLiteral("1|Śruba M8||Poland"), QStringLiteral("2|Nakrętka||Poland"),
                           QStringLiteral("3|Podkładka||Poland")}));
}

TEST_F(Expo, ADocumentLoadedFromTheListKeepsItsNumberAndAForeignCurrencyShowsItsCode)
{
    // The stored row carries the main tab's number. Together with flaga_wydruku below it makes the
    // editor treat the document as a loaded one; the flag alone, without such a row, still gives a
    // new number.
    exec("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA) VALUES ('1/03/2024', 'FIRMA', "
         "'KLIENT')");
    Zakladka<TTabWystaw>(*o).flaga_wydruku = true;
    Zakladka<TTabWystaw>(*o).CB_Waluta->addItem(QStringLiteral("EUR"));
    Zakladka<TTabWystaw>(*o).CB_Waluta->setCurrentIndex(
        Zakladka<TTabWystaw>(*o).CB_Waluta->findText(QStringLiteral("EUR")));
    // Must be set before show(), which fills the receiver box. Without it the receiver would be
    // the buyer, KLIENT.
    x().odbiorca_wczytany = QStringLiteral("ODBIORCA");
    x().show();
    EXPECT_EQ(x().DB_Numer->text(), "1/03/2024");
    EXPECT_EQ(x().CB_Odbiorca->currentText(), "ODBIORCA");
    // A loaded document keeps the date of the main tab; only a new one is dated today.
    EXPECT_EQ(x().CB_Data->date(), wystawienie);
    EXPECT_EQ(x().DB_Waluta->text(), "EUR");
    x().btnZamknij->click();
    EXPECT_FALSE(x().isVisible());
    EXPECT_EQ(ile("FAKTURY_EXPO"), 1);
    // The three lines were shown in the editor but never saved, so closing leaves none behind.
    EXPECT_EQ(ile("WYST_POZYCJE_EXPO"), 0);
}

// One number names one sales document: a stored export invoice renumbered into the number of another
// export invoice, an invoice, advance or pro forma is refused and nothing is written.
TEST_F(Expo, AStoredExportInvoiceRenumberedIntoATakenNumberIsNotStored)
{
    exec("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA) VALUES ('1/03/2024', 'FIRMA', "
         "'KLIENT')");
    // The weight "inna" and the line "Towar innej" are markers: if a save ever wrote into this
    // invoice, the checks after the loop would find them changed.
    exec("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, WAGA) VALUES ('5/03/2024', "
         "'FIRMA', 'KLIENT', 'inna')");
    exec("INSERT INTO WYST_POZYCJE_EXPO (NR_F_EXPO, LP, NAZWA) VALUES ('5/03/2024', 1, 'Towar innej')");
    exec("INSERT INTO FAKTURY (NR_FAKTURY, NUMERFAKT, DATA_WYST) VALUES ('2/03/2024', 2, '2024-03-05')");
    exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NUMERFAKT, DATA_WYST) VALUES ('3/03/2024', 3, '2024-03-05')");
    exec("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, NUMERFAKT, DATA_WYST) VALUES ('4/03/2024', 4, "
         "'2024-03-05')");
    Zakladka<TTabWystaw>(*o).flaga_wydruku = true;
    x().odbiorca_wczytany = QStringLiteral("ODBIORCA");
    // A number held by another document and the words the refusal uses for that document's kind.
    struct Przypadek
    {
        const char* numer;
        const char* rodzina;
    };
    for (const Przypadek& p :
         {Przypadek{"5/03/2024", "faktura eksportowa"}, Przypadek{"2/03/2024", "faktura"},
          Przypadek{"3/03/2024", "faktura zaliczkowa"}, Przypadek{"4/03/2024", "faktura pro forma"}}) {
        boxes->clear();
        // Each pass starts from the stored document again. The ASSERT on the number makes sure
        // that the one typed in the pass before did not survive the closing.
        x().show();
        ASSERT_EQ(x().DB_Numer->text(), "1/03/2024");
        x().DB_Numer->setText(QLatin1String(p.numer));
        x().btnZapisz->click();
        EXPECT_EQ(boxes->texts(),
                  QStringList{QStringLiteral("Dokument o numerze %1 jest już zapisany jako %2. "
                                             "Ten dokument nie został zapisany; zmień jego numer.")
                                  .arg(QLatin1String(p.numer), QString::fromUtf8(p.rodzina))});
        EXPECT_TRUE(x().isVisible());
        // The refusal must also end its transaction; one left open could hold locks and would mix
        // with the next pass.
        EXPECT_FALSE(db->inTransaction());
        boxes->answer(k7::MessageButton::No); // the typed number is dropped
        x().btnZamknij->click();
        EXPECT_FALSE(x().isVisible());
    }
    EXPECT_EQ(ile("FAKTURY_EXPO"), 2);
    EXPECT_EQ(val("SELECT WAGA || '|' || ID_KONTRAHENTA FROM FAKTURY_EXPO WHERE NR_F_EXPO = '5/03/2024'")
                  .toString(),
              "inna|KLIENT");
    EXPECT_EQ(linieZapisane(QStringLiteral("5/03/2024")), QStringList{QStringLiteral("1|Towar innej||")});
    EXPECT_EQ(ile("WYST_POZYCJE_EXPO"), 1);
    EXPECT_EQ(licznik(), 3);
}

// A new export invoice is numbered in the export family: the proposal skips numbers another family
// holds, and a number another family took after it was shown is replaced in the save by the first free one.
TEST_F(Expo, ANewExportInvoiceNeverTakesANumberAnotherFamilyHolds)
{
    const QString wzor = QStringLiteral("#N/#MM/#YYYY");
    const QDate dzis = QDate::currentDate();
    const auto nr = [&](int n) { return numer_faktury(n, dzis, wzor); };
    // The number takes its month and year from this date, so it is set to today, in line with
    // CURRENT_DATE in the rows inserted below.
    Zakladka<TTabWystaw>(*o).DateTimePicker1->setDate(dzis);
    // The counter stands at 3 and an invoice already has that number, so the editor must propose
    // 4.
    exec("INSERT INTO FAKTURY (NR_FAKTURY, NUMERFAKT, DATA_WYST) VALUES (:N, 3, CURRENT_DATE)",
         {{"N", nr(3)}});
    x().show();
    EXPECT_EQ(x().DB_Numer->text(), nr(4));
    // Taken after the editor has shown 4. The save finds 4 held by an advance and 5 by a pro
    // forma, and settles on 6.
    exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NUMERFAKT, DATA_WYST) VALUES (:N, 4, CURRENT_DATE)",
         {{"N", nr(4)}});
    exec("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, NUMERFAKT, DATA_WYST) VALUES (:N, 5, CURRENT_DATE)",
         {{"N", nr(5)}});
    x().btnZapisz->click();
    EXPECT_FALSE(x().isVisible());
    // Only the number the user saw is explained, with the family that holds it; 5, skipped on the
    // way, is not mentioned.
    EXPECT_EQ(boxes->texts(),
              QStringList{QStringLiteral("Dokument o numerze %1 jest już zapisany jako faktura "
                                         "zaliczkowa. Ten dokument zapisano pod numerem %2.")
                              .arg(nr(4), nr(6))});
    EXPECT_EQ(x().DB_Numer->text(), nr(6)) << "a print after the save shows the stored number";
    EXPECT_EQ(val("SELECT LIST(NR_F_EXPO) FROM FAKTURY_EXPO").toString(), nr(6));
    EXPECT_EQ(linieZapisane(nr(6)).size(), 3);
    // The counter goes to one past the number really used, 6 + 1, and not one past the number
    // proposed.
    EXPECT_EQ(licznik(), 7);
}

// The main editor holding a stored invoice (one just saved) or pro forma (one being saved as an export
// invoice): the export invoice is a new document with its own number, not a second one under theirs.
TEST_F(Expo, AStoredInvoiceOrProFormaInTheMainEditorBecomesANewExportInvoice)
{
    exec("INSERT INTO FAKTURY (NR_FAKTURY, NUMERFAKT, DATA_WYST) VALUES ('1/03/2024', 1, '2024-03-05')");
    exec("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, NUMERFAKT, DATA_WYST) VALUES ('1/03/2024/pro', 1, "
         "'2024-03-05')");
    // The flag says the main document is stored, but its number is in FAKTURY or FAKTURY_PROFORMA
    // and not in FAKTURY_EXPO, so the editor must not keep it.
    Zakladka<TTabWystaw>(*o).flaga_wydruku = true;
    int n = 3;
    for (const char* zapisany : {"1/03/2024", "1/03/2024/pro"}) {
        boxes->clear();
        Zakladka<TTabWystaw>(*o).ED_NrFaktury->setText(QLatin1String(zapisany));
        x().show();
        const QString numer = numer_faktury(n, wystawienie, QStringLiteral("#N/#MM/#YYYY"));
        EXPECT_EQ(x().DB_Numer->text(), numer) << zapisany;
        x().btnZapisz->click();
        EXPECT_FALSE(x().isVisible());
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
        EXPECT_EQ(linieZapisane(numer).size(), 3) << zapisany;
        // Checks the counter and moves n on for the next pass: the first save uses 3 and leaves 4,
        // the second uses 4 and leaves 5.
        EXPECT_EQ(licznik(), ++n);
    }
    EXPECT_EQ(ile("FAKTURY_EXPO"), 2);
}

TEST_F(Expo, AMissingPartyWritesNothingAndKeepsTheWindow)
{
    // The party box is named by a member pointer, so one loop body can spoil a different box in
    // each pass while the other two keep valid parties. Each case therefore expects exactly one
    // message.
    struct Przypadek
    {
        QComboBox* TForm_Faktury_Expo::*lista;
        const char* komunikat;
    };
    for (const Przypadek& p :
         {Przypadek{&TForm_Faktury_Expo::CB_Sprzedawcy, "Nie znaleziono sprzedawcy w bazie danych."},
          Przypadek{&TForm_Faktury_Expo::CB_Kupujacy, "Nie znaleziono kupujacego w bazie danych."},
          Przypadek{&TForm_Faktury_Expo::CB_Odbiorca, "Nie znaleziono odbiorcy w bazie danych."}}) {
        boxes->clear();
        x().show();
        (x().*p.lista)->setEditText(QStringLiteral("NIKT"));
        x().btnZapisz->click();
        EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(p.komunikat)});
        EXPECT_TRUE(x().isVisible());
        boxes->answer(k7::MessageButton::No); // the typed party is dropped
        x().btnZamknij->click();
        EXPECT_FALSE(x().isVisible());
    }
    // Counts cannot be negative, so a sum of 0 means both tables are empty.
    EXPECT_EQ(ile("FAKTURY_EXPO") + ile("WYST_POZYCJE_EXPO"), 0);
    EXPECT_EQ(licznik(), 3);
}

TEST_F(Expo, AFailurePartWayLeavesNoTraceAndTheWindowKeepsTheInput)
{
    exec("ALTER TABLE WYST_POZYCJE_EXPO ADD CONSTRAINT CHK_TEST_NAZWA CHECK (NAZWA <> 'Odrzucona')");
    // The first line passes the constraint and the second breaks it, so the save fails in the
    // middle of the lines and has to take back what it had already written.
    linie({{1, "Śruba M8"}, {2, "Odrzucona"}});
    x().show();
    x().DB_Waga->setText(QStringLiteral("120 kg"));
    x().btnZapisz->click();
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->texts()[0], k7::failureText(k7::EDatabaseError(QString())))
        << "the engine's text goes to the log only";
    EXPECT_EQ(ile("FAKTURY_EXPO") + ile("WYST_POZYCJE_EXPO"), 0);
    EXPECT_EQ(licznik(), 3);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(x().isVisible());
    EXPECT_EQ(x().DB_Waga->text(), "120 kg");
    EXPECT_EQ(e()->pozycje_expo->recordCount(), 2);

    // A total that is no number is refused by its box's name before anything is written, and stays for
    // correction; thousands typed apart are read.
    boxes->clear();
    // Repairs the rejected line first, so that the total is the only thing left to stop the next
    // save.
    wpisz(2, "NAZWA", QStringLiteral("Nakrętka"));
    x().DB_Brutto->setText(QStringLiteral("dużo"));
    x().btnZapisz->click();
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].startsWith("Pole \"Łączna wartość towarów\": \"dużo\" nie jest liczbą."))
        << boxes->texts()[0].toStdString();
    EXPECT_EQ(x().DB_Brutto->text(), "dużo");
    EXPECT_EQ(ile("FAKTURY_EXPO"), 0);
    // The space is dropped and the dot read as the decimal separator: "1 847.35" is stored as
    // 1847.35.
    x().DB_Brutto->setText(QStringLiteral("1 847.35"));
    x().btnZapisz->click();
    EXPECT_EQ(ile("FAKTURY_EXPO"), 1);
    EXPECT_DOUBLE_EQ(val("SELECT BRUTTO FROM FAKTURY_EXPO").toDouble(), 1847.35);
    EXPECT_EQ(ile("WYST_POZYCJE_EXPO"), 2);
    // Three clicks on save but one number used: neither the failed save nor the refused total
    // moved the counter.
    EXPECT_EQ(licznik(), 4);
}

TEST_F(Expo, PdfSavesFirstThenPrintsTheSavedInvoice)
{
    x().show();
    x().CB_Odbiorca->setEditText(QStringLiteral("ODBIORCA"));
    x().DB_Waga->setText(QStringLiteral("120 kg"));
    x().DB_Warunki->setPlainText(QStringLiteral("FCA Kraków"));
    wpisz(1, "KODTARYFY", QStringLiteral("7318 15"));
    const QString numer = x().DB_Numer->text();
    // The PDF entry is looked up by name, since its place depends on the list of printers.
    Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox1->findText(k7::Printers::pdfName()));
    const QString plik = folder.filePath(QStringLiteral("invoice.pdf"));
    // The path is scripted before the click because the button does everything in one go: it
    // saves, closes the window and asks for the file.
    boxes->answerPath(plik);
    x().sbtnDrukujPDF->click();
    EXPECT_FALSE(x().isVisible());
    EXPECT_EQ(ile("FAKTURY_EXPO"), 1);
    // Fatal, because the text below can only be read from a file that exists; the messages shown
    // tell why it is missing.
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = k7test::pdfText(plik);
    for (const QString& s :
         {numer, QStringLiteral("Klient GmbH"), QStringLiteral("Lager Süd"), QStringLiteral("Śruba M8"),
          QStringLiteral("Podkładka"), QStringLiteral("7318 15"), QStringLiteral("Poland"),
          QStringLiteral("120 kg"), QStringLiteral("FCA Kraków")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString();
    // Keeps a copy for viewing when the variable is set. QFile::copy does not overwrite, so an
    // existing file of that name stays as it was.
    if (qEnvironmentVariableIsSet("K7_PDF_EXPO"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_EXPO"));
}

// Needs no window: the parser gets the issue date and today as arguments. The two dates differ, so
// every result shows which one was used.
TEST(TerminExpo, TermsGiveTheDueDate)
{
    const QDate w(2024, 3, 5);
    const QDate dzis(2024, 6, 1);
    // What a term must give: the due date, or none if the term sets none; the text to put in the
    // box, empty when the typed one stays; and whether the term was not understood.
    struct Przypadek
    {
        const char* termin;
        std::optional<QDate> data;
        const char* tekst;
        bool blad;
    };
    // A number is a count of days from the issue date: "-3 dni" gives 2 March and "dni" without a
    // number gives the issue date itself. Only one day gets its text completed, "1" to "1 dzień";
    // "10" stays as typed. "Inne" and an empty term have no date but are no error, unlike "za
    // tydzień".
    const Przypadek przypadki[] = {
        {"14 dni", w.addDays(14), "", false},
        {"14dni", w.addDays(14), "", false},
        {"dni", w, "", false},
        {"-3 dni", w.addDays(-3), "", false},
        {"W dniu odbioru", std::nullopt, "", false},
        {"1", w.addDays(1), "1 dzień", false},
        {"5 dzień", w.addDays(5), "", false},
        {"1 dzień", w.addDays(1), "1 dzień", false},
        {"10", w.addDays(10), "", false},
        {"za tydzień", std::nullopt, "", true},
        {"Inne", std::nullopt, "", false},
        {"", std::nullopt, "", false},
        {"Dzisiaj", dzis, "", false},
        {"W dniu wystawienia", w, "", false},
        {"Zgodnie z umową", w, "", false},
        {"W dniu dostawy", w, "", false},
    };
    for (const Przypadek& p : przypadki) {
        const ::TerminExpo t = CzytajTerminExpo(QString::fromUtf8(p.termin), w, dzis);
        EXPECT_EQ(t.data, p.data) << p.termin;
        EXPECT_EQ(t.tekst, QString::fromUtf8(p.tekst)) << p.termin;
        EXPECT_EQ(t.blad, p.blad) << p.termin;
    }
}

TEST_F(Expo, TheTermTypedIntoTheEditorMovesTheDueDateFromTheIssueDate)
{
    x().show();
    x().CB_Data->setDate(QDate(2024, 5, 10));
    x().CB_TerminPl->setEditText(QStringLiteral("1"));
    // setEditText does not emit editingFinished, so the signal a user causes by leaving the box is
    // sent by hand; the term is read on it.
    emit x().CB_TerminPl->lineEdit()->editingFinished();
    EXPECT_EQ(x().CB_TerminPl->currentText(), QStringLiteral("1 dzień"));
    EXPECT_EQ(x().DateTimePicker2->date(), QDate(2024, 5, 11));
    const QString numer = x().DB_Numer->text();
    EXPECT_EQ(numer, numer_faktury(3, wystawienie, QStringLiteral("#N/#MM/#YYYY")))
        << "the date does not rebuild it";
    x().CB_TerminPl->setEditText(QStringLiteral("bez terminu"));
    emit x().CB_TerminPl->lineEdit()->editingFinished();
    // A term that cannot be read leaves the last good due date, 10 May plus one day, in place.
    EXPECT_EQ(x().DateTimePicker2->date(), QDate(2024, 5, 11));
    EXPECT_TRUE(boxes->messages().isEmpty()) << "the parser only writes the log";
}

TEST_F(Expo, SizeAndColumnLayoutAreKeptOverARestart)
{
    x().show();
    x().resize(910, 540);
    QHeaderView* h = x().DBGrid_Pozycje_Expo->horizontalHeader();
    h->moveSection(h->visualIndex(x().DBGrid_Pozycje_Expo->columnOfField(QStringLiteral("KRAJ"))), 1);
    h->resizeSection(h->logicalIndex(x().DBGrid_Pozycje_Expo->columnOfField(QStringLiteral("NAZWA"))), 333);
    const QList<k7::GridColumn> kolumny = x().DBGrid_Pozycje_Expo->columns();
    // Fatal on purpose: had the move or the resize not taken effect, the comparison below would
    // pass on the default layout and prove nothing.
    ASSERT_EQ(kolumny[1].fieldName, "KRAJ");
    ASSERT_EQ(kolumny[2].width, 333);
    x().btnZamknij->click();
    EXPECT_EQ(ile("FAKTURY_EXPO"), 0);
    // Closing stored no invoice but did write the column layout, which the second editor below
    // depends on.
    EXPECT_TRUE(QFile::exists(TForm_Faktury_Expo::PlikKolumn()));

    // The next run's editor of the window reads both back.
    TForm_Faktury_Expo nowa(*o);
    EXPECT_EQ(nowa.size(), QSize(910, 540));
    const QList<k7::GridColumn> poRestarcie = nowa.DBGrid_Pozycje_Expo->columns();
    // The sizes must match before the loop reads both lists by the same index.
    ASSERT_EQ(poRestarcie.size(), kolumny.size());
    for (int i = 0; i < kolumny.size(); ++i) {
        EXPECT_EQ(poRestarcie[i].fieldName, kolumny[i].fieldName) << i;
        EXPECT_EQ(poRestarcie[i].title, kolumny[i].title) << i;
        EXPECT_EQ(poRestarcie[i].width, kolumny[i].width) << i;
    }
}

} // namespace
