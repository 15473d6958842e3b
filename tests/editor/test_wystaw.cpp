// The "Wystaw" tab driven as a person uses it: a real main window on real
// databases made by the test, with a seller, contractors and goods.

#include "data/test_engine_fixture.h"
#include "editor/TabWystaw.h"
#include "support/Zakladki.h"

#include "app/OknoGlowne.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "shell/MainFaktury.h"
#include "shell/TabAdministracja.h"
#include "support/ScriptedMessages.h"
#include "support/Zakladki.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace {

// One main window, one database folder and one message recorder serve the whole suite, so state
// passes from test to test. SetUp resets the editor, not the databases: a test that stores rows,
// moves a counter or switches an option elsewhere in the window has to put it back itself, as
// CounterSteps and StockKeeping do. The helpers work through the same controls and datasets as the
// window.
class Wystaw : public ::testing::Test
{
protected:
    // Rows and ini files are written before UtworzOknoGlowne builds the window, because the tests
    // expect the seller, the lists and the exchange rates to be there from the first document on.
    // Moving an insert below the window's creation would leave it to a later refresh.
    static void SetUpTestSuite()
    {
        s_folder = new k7test::FolderZBazami();
        s_folder->naBazieGlownej([](k7::db::Connection& db) {
            auto sql = [&](const char* s, const QVariantMap& p = {}) { db.execSql(QString::fromUtf8(s), p); };
            // NewDocumentNumberAndSuffixPerKind expects this seller's town and name in the new
            // document. ID_NUMERACJI 1 ties the seller to the NUMERACJE row that the counter test
            // reads and sets directly.
            sql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, NAZWISKO, ID_NUMERACJI) VALUES ('Firma', "
                "'Firma Sp. z o.o.', 'Łódź', 'Jan Kowalski', 1)");
            sql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, USUNIETY, RABAT, TERMIN) VALUES ('Klient', "
                "'Klient S.A.', 'Anna Nowak', 0, 0, '')");
            sql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY, RABAT) VALUES ('Rabatowy', 'R', 0, 10)");
            // Flagged USUNIETY = 1, this contractor must stay out of the lists. It is also made a
            // member of the group below, so a group filter that forgot the flag would show it.
            sql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY) VALUES ('Ukryty', 'U', 1)");
            sql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY, RABAT, FORMA, TERMIN, RODZAJ, WALUTA) "
                "VALUES ('Terminowy', 'T', 0, 0, 'przelewem', '10 dni', 'rachunek', 'EUR')");
            // The doubled quotes are SQL escapes; the stored name is Grupa 'A'. A group query that
            // pasted the name into its text unescaped would break on it.
            sql("INSERT INTO GRUPYK (IDENT, OPIS) VALUES ('Grupa ''A''', 'z apostrofem')");
            sql("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('Grupa ''A''', 'Klient')");
            sql("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('Grupa ''A''', 'Ukryty')");
            // Round prices keep the expected totals easy to check. B100 is chosen so both ways of
            // counting agree: 81,30 x 0,23 = 18,699, rounded to 18,70, gives 100,00 gross, and 100
            // x 23/123 also rounds to 18,70.
            const struct
            {
                const char* ident;
                double netto;
                const char* vat;
                double brutto;
            } towary[] = {{"T23", 100, "23", 123},
                          {"T8", 100, "8", 108},
                          {"TZW", 100, "zw.", 100},
                          {"B100", 81.30, "23", 100},
                          {"R1500", 1500, "zw.", 1500}};
            // Three stock situations for StockKeeping: less than one unit left, none left, and 3
            // left under a minimum of 5. The goods in the other table get a stock of 100 and a
            // minimum of 0, well clear of these limits.
            struct
            {
                const char* ident;
                double magazyn, minimum;
            } zapasy[] = {{"Pol", 0.5, 0}, {"Brak", 0, 0}, {"Malo", 3, 5}};
            for (const auto& z : zapasy)
                db.execSql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, MAGAZYN, "
                                          "MINIMUM) VALUES (:I, :I, 10, '23', 12.3, :M, :MIN)"),
                           {{"I", QString::fromLatin1(z.ident)}, {"M", z.magazyn}, {"MIN", z.minimum}});
            for (const auto& t : towary)
                db.execSql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, "
                                          "MAGAZYN, MINIMUM) VALUES (:I, :N, :NE, :V, :B, 'szt.', 100, 0)"),
                           {{"I", QString::fromLatin1(t.ident)},
                            {"N", QStringLiteral("Towar ") + QString::fromLatin1(t.ident)},
                            {"NE", t.netto},
                            {"V", QString::fromLatin1(t.vat)},
                            {"B", t.brutto}});
        });
        k7::IniFile ini(s_folder->sciezka(QStringLiteral("Kalvento7.ini")));
        // Names the seller by its IDENT, the same 'Firma' inserted above; the two must stay equal
        // for new documents to open with that seller's data.
        ini.writeString("MainForm", "Id_sprzed", "Firma");
        k7::IniFile waluty(s_folder->sciezka(QStringLiteral("waluty.ini")));
        waluty.writeInteger("Ogolne", "Ilosc", 1);
        // This date is shown on the tab as "Dane z dnia: 2025-01-27", and the rates below are
        // written with a decimal comma, as ED_Kurs is expected to show them: 4,3123.
        waluty.writeString("Ogolne", "Data", "2025-01-27");
        waluty.writeString("0", "Kod", "PLN");
        waluty.writeString("0", "Kurs", "1");
        waluty.writeString("1", "Kod", "EUR");
        waluty.writeString("1", "Kurs", "4,3123");

        // The recorder exists before the window and is deleted after it, so it is in place for
        // messages raised while the window is being built or destroyed.
        s_boxes = new k7test::ScriptedMessages();
        s_okno = UtworzOknoGlowne();
        s_okno->show();
    }
    static void TearDownTestSuite()
    {
        // Reverse order of creation: the window works on databases inside the folder, so the
        // folder goes last.
        delete s_okno;
        delete s_boxes;
        delete s_folder;
    }
    void SetUp() override
    {
        TForm_MainFaktury& w = W();
        // The kind is chosen before the new document is started because "Nowa" keeps the last
        // kind. Without this, a test that ended on "VAT wew." would give the next one numbers
        // ending in "/W".
        Wybierz(Zakladka<TTabWystaw>(w).CB_Rodzaj_Tmp, QStringLiteral("faktura VAT"));
        // A click toggles the box, so it is made only when the state is wrong. Clicking, rather
        // than setting the state, takes the same route as a user's change.
        if (Zakladka<TTabWystaw>(w).checkProforma->isChecked())
            Zakladka<TTabWystaw>(w).checkProforma->click();
        if (!Zakladka<TTabWystaw>(w).checkLiczOdNetto->isChecked())
            Zakladka<TTabWystaw>(w).checkLiczOdNetto->click();
        Wybierz(Zakladka<TTabWystaw>(w).CB_Waluta, QStringLiteral("PLN"));
        // TermsDueDatesAndPaidAmounts leaves a form that counts the document as paid in full,
        // under which the paid amount follows the total. Going back to a transfer lets the next
        // test start with nothing paid.
        Wybierz(Zakladka<TTabWystaw>(w).CB_FormaPl, QStringLiteral("przelewem"));
        // Each test starts on a fresh document, whatever the one before left unsaved.
        Zakladka<TTabWystaw>(w).btnNowaClick(Zakladka<TTabWystaw>(w).btnNowa);
        (*s_boxes)->clear();
    }

    static TForm_MainFaktury& W() { return *s_okno; }
    static k7::db::Table& Pozycje() { return *W().Engine->pozycje; }

    // A choice from a combo's list, as the mouse makes it.
    static void Wybierz(QComboBox* c, const QString& tekst)
    {
        // findText matches the whole text with letter case, so a wrong name gives -1 and stops
        // here. ASSERT_GE returns from this helper alone; the calling test goes on after the
        // recorded failure.
        const int i = c->findText(tekst);
        ASSERT_GE(i, 0) << tekst.toStdString();
        c->setCurrentIndex(i);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so it is sent by
        // hand. It is sent even when the index was already current, just as a user picking the
        // same entry again would cause.
        emit c->activated(i);
    }
    static void DodajTowar(const char* ident)
    {
        // The name is typed into the combo without checking that it is in the list, which is what
        // lets UnknownGoodsAreRefused pass a name that does not exist.
        Zakladka<TTabWystaw>(W()).CB_Towary->setEditText(QString::fromLatin1(ident));
        Zakladka<TTabWystaw>(W()).btnDodajTowar->click();
    }
    static QStringList KodyStawek()
    {
        QStringList k;
        // Walks the window's own dataset of rates, so its cursor is left at the end; a test that
        // reads a row afterwards has to call first() itself.
        auto& s = *W().Engine->stawkiVAT;
        for (s.first(); !s.eof(); s.next())
            k << s.fieldByName("VAT")->asString();
        return k;
    }
    // The goods kept with each line, in the order shown.
    static QStringList TowaryLinii()
    {
        QStringList t;
        // This moves the current line of the live document to the end. Since new goods go after
        // the current line and deletion acts on it, a test must position the dataset again after
        // calling this helper.
        for (Pozycje().first(); !Pozycje().eof(); Pozycje().next())
            t << Pozycje().fieldByName("ID_TOWARU")->asString();
        return t;
    }
    static QString MiesiacRok() { return QDate::currentDate().toString(QStringLiteral("MM/yyyy")); }

    static inline k7test::FolderZBazami* s_folder = nullptr;
    static inline k7test::ScriptedMessages* s_boxes = nullptr;
    static inline TForm_MainFaktury* s_okno = nullptr;
};

TEST_F(Wystaw, NewDocumentNumberAndSuffixPerKind)
{
    TForm_MainFaktury& w = W();
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(), QStringLiteral("1/") + MiesiacRok());
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_MiejscWyst->text(), QStringLiteral("Łódź"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_ImieNazwS->text(), QStringLiteral("Jan Kowalski"));
    // The kind is picked by text in CB_Rodzaj_Tmp, while CB_Rodzaj holds the index in zapisany,
    // and the two do not share an order: "rachunek" comes last here yet has index 4. The sufiks
    // column is what follows the month and year in the number.
    const struct
    {
        const char* rodzaj;
        const char* sufiks;
        int zapisany;
    } rodzaje[] = {{"faktura VAT z przelewem", "", 10},
                   {"VAT wew.", "/W", 3},
                   {"VAT RR", "/RR", 5},
                   {"VAT RR fundusz", "/RR", 9},
                   {"faktura zaliczkowa", "/ZAL", 6},
                   {"faktura zakupowa", "/ZAK", 11},
                   {"rachunek", "", 4}};
    // Nothing is saved between the kinds, so the number starts with 1 each time and just the
    // ending changes, for example 1/MM/yyyy/RR for both RR kinds.
    for (const auto& r : rodzaje) {
        // The advance kind asks which chain the invoice belongs to: a new one.
        QTimer::singleShot(0, [] {
            // The callback is queued before the choice because the modal dialog blocks inside
            // Wybierz; it runs in that dialog's event loop and closes it. When no dialog is open,
            // activeModalWidget gives null, the cast gives null and nothing happens.
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        Wybierz(Zakladka<TTabWystaw>(w).CB_Rodzaj_Tmp, QString::fromUtf8(r.rodzaj));
        EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_Rodzaj->currentIndex(), r.zapisany) << r.rodzaj;
        EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(),
                  QStringLiteral("1/") + MiesiacRok() + QString::fromLatin1(r.sufiks))
            << r.rodzaj;
    }
    // A purchase invoice is entered from the buyer's side.
    Wybierz(Zakladka<TTabWystaw>(w).CB_Rodzaj_Tmp, QStringLiteral("faktura zakupowa"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).lblSprzedawcy->text(), QStringLiteral("Kontrahent"));
    EXPECT_FALSE(Zakladka<TTabWystaw>(w).btnDrukujSmall->isEnabled());
    EXPECT_EQ(Zakladka<TTabWystaw>(w).Kolumna->currentText(), QStringLiteral("14"));
    // The kind chosen last comes back with the next new document.
    Wybierz(Zakladka<TTabWystaw>(w).CB_Rodzaj_Tmp, QStringLiteral("VAT wew."));
    Zakladka<TTabWystaw>(w).btnNowa->click();
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_Rodzaj_Tmp->currentText(), QStringLiteral("VAT wew."));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(),
              QStringLiteral("1/") + MiesiacRok() + QStringLiteral("/W"));
    // A pro forma of any kind takes its own counter and "/pro", and stays one
    // across new documents.
    Zakladka<TTabWystaw>(w).checkProforma->click();
    // The pro forma ending replaces that of the kind: 1/MM/yyyy/W becomes 1/MM/yyyy/pro, not
    // /W/pro. The kind itself is kept underneath, which is why unchecking the box at the end
    // brings "/W" back.
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(),
              QStringLiteral("1/") + MiesiacRok() + QStringLiteral("/pro"));
    Zakladka<TTabWystaw>(w).btnNowa->click();
    EXPECT_TRUE(Zakladka<TTabWystaw>(w).ED_NrFaktury->text().endsWith(QStringLiteral("/pro")));
    Zakladka<TTabWystaw>(w).checkProforma->click();
    EXPECT_TRUE(Zakladka<TTabWystaw>(w).ED_NrFaktury->text().endsWith(QStringLiteral("/W")));
}

TEST_F(Wystaw, UnknownGoodsAreRefused)
{
    DodajTowar("nieznany");
    EXPECT_EQ((*s_boxes)->texts(), QStringList{QStringLiteral("Proszę wybrać towar z listy.")});
    EXPECT_TRUE(Pozycje().isEmpty());
}

TEST_F(Wystaw, StockKeeping)
{
    TForm_MainFaktury& w = W();
    // Stock checking is a setting on another tab of the shared window and SetUp does not touch it,
    // so it is switched off again before the expectations, where a failing ASSERT could end the
    // test early.
    Zakladka<TTabAdministracja>(w).checkMagazyn->setChecked(true);
    DodajTowar("Pol");
    DodajTowar("Brak");
    DodajTowar("Malo");
    Zakladka<TTabAdministracja>(w).checkMagazyn->setChecked(false);
    // "Pol" raises no message: its 0,5 is above its minimum of 0. "Brak" is refused with the first
    // text, and "Malo" is added with the second one, a warning that reports the stock of 3 before
    // this line takes anything.
    EXPECT_EQ(
        (*s_boxes)->texts(),
        (QStringList{
            QStringLiteral("Brak towaru w magazynie !"),
            QStringLiteral("Ilość towaru w magazynie jest poniżej ustalonego minimum ! Stan magazynu: 3")}));
    ASSERT_EQ(Pozycje().recordCount(), 2);
    Pozycje().first();
    // The line takes what is left when less than one unit is in stock, here 0,5; "Malo", with 3 in
    // stock, gets the usual quantity of 1.
    EXPECT_DOUBLE_EQ(Pozycje().fieldByName("ILOSC")->asFloat(), 0.5);
    Pozycje().next();
    EXPECT_DOUBLE_EQ(Pozycje().fieldByName("ILOSC")->asFloat(), 1);
}

TEST_F(Wystaw, CounterSteps)
{
    TForm_MainFaktury& w = W();
    // SpeedButton58 steps the counter up and SpeedButton57 down. The path is 1, 2, then 1, 0, and
    // 0 once more, so the number text and aktualny_licznik are both checked at the lower limit.
    Zakladka<TTabWystaw>(w).SpeedButton58->click();
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(), QStringLiteral("2/") + MiesiacRok());
    EXPECT_EQ(Zakladka<TTabWystaw>(w).aktualny_licznik, 2);
    Zakladka<TTabWystaw>(w).SpeedButton57->click();
    Zakladka<TTabWystaw>(w).SpeedButton57->click();
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(), QStringLiteral("0/") + MiesiacRok());
    Zakladka<TTabWystaw>(w).SpeedButton57->click(); // 0 stays 0
    EXPECT_EQ(Zakladka<TTabWystaw>(w).aktualny_licznik, 0);
    Zakladka<TTabWystaw>(w).SpeedButton58->click();
    // Starting the program with no invoice at all restarts no counter.
    Zakladka<TTabWystaw>(w).SpeedButton58->click();
    Zakladka<TTabWystaw>(w).AktNumeracje();
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(), QStringLiteral("2/") + MiesiacRok());
    // Steps from 2 back to 1. The counter is stored in the shared database, and other tests expect
    // their first number to start with "1/".
    Zakladka<TTabWystaw>(w).SpeedButton57->click();
}

// The counter buttons go through the numbering's command over the counter the editor shows: a step back to
// an issued number is asked first ("Nie" stores nothing) and, agreed, the number shown is said to be taken; a
// counter another desk moved since the editor read it is not overwritten.
TEST_F(Wystaw, CounterStepsGoOnlyOverTheShownCounterAndNeverOntoAnIssuedNumberUnsaid)
{
    TForm_MainFaktury& w = W();
    TTabWystaw& t = Zakladka<TTabWystaw>(w);
    k7::db::Connection& db = *w.Engine->DB;
    const QString m = QStringLiteral("/") + MiesiacRok();
    // Reads the stored counter straight from the database, so the test can tell what was saved
    // from what the editor merely shows.
    const auto licznik = [&] {
        return db.selectValue(QStringLiteral("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 1"))
            .toInt();
    };
    for (const char* nr : {"1", "2"})
        db.execSql(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, DATA_WYST) VALUES (:NR, "
                                  "'Firma', :D)"),
                   {{"NR", QString::fromLatin1(nr) + m}, {"D", QDate::currentDate()}});
    // The counter is changed behind the editor's back, so a new document is needed for it to read
    // 3. Numbers 1 and 2 are now issued, which makes the next step down, to 2, a step onto a taken
    // number.
    db.execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 3 WHERE ID_NUMERACJI = 1"));
    t.btnNowaClick(t.btnNowa);
    ASSERT_EQ(t.ED_NrFaktury->text(), "3" + m);
    // The order matters: "not agreed" leaves the counter at 3, so "agreed" starts from the same
    // place and takes it to 2. The last block then relies on the editor showing 2.
    const struct
    {
        const char* nazwa;
        k7::MessageButton odpowiedz;
        int zapisany;
        QStringList komunikaty; // after the question
    } przypadki[] = {
        {"not agreed", k7::MessageButton::No, 3, {}},
        {"agreed",
         k7::MessageButton::Yes,
         2,
         {"Numer 2" + m +
          " jest już zajęty: nosi go zapisany dokument albo wskazuje go zapisana korekta, wpłata "
          "lub nota. Pierwszy wolny numer to 3" +
          m + "."}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        (*s_boxes)->clear();
        (*s_boxes)->answer(p.odpowiedz);
        t.SpeedButton57->click();
        const QStringList teksty = (*s_boxes)->texts();
        // The size is asserted before teksty[0] is read, so a missing question ends the test with
        // the texts listed rather than with an index out of range. One question plus the messages
        // of the case are expected.
        ASSERT_EQ(teksty.size(), 1 + p.komunikaty.size()) << teksty.join('|').toStdString();
        EXPECT_TRUE(teksty[0].contains("najwyższy zapisany numer to 2" + m)) << teksty[0].toStdString();
        EXPECT_EQ(teksty.mid(1), p.komunikaty);
        EXPECT_EQ(licznik(), p.zapisany);
        EXPECT_EQ(t.ED_NrFaktury->text(), QString::number(p.zapisany) + m);
    }

    // Another desk raised the counter to 7 since: "+" stores nothing and the stored counter is shown.
    db.execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 7 WHERE ID_NUMERACJI = 1"));
    (*s_boxes)->clear();
    // The editor still holds 2 while the database has 7. The step would have made 3; instead the
    // stored 7 is kept and shown, neither 3 nor 8.
    t.SpeedButton58->click();
    EXPECT_EQ(
        (*s_boxes)->texts(),
        QStringList{"Licznik numeracji został w tym czasie zmieniony na innym stanowisku (było 2, jest 7), "
                    "więc nie został zmieniony. Pokazany jest numer z zapisanego licznika."});
    EXPECT_EQ(licznik(), 7);
    EXPECT_EQ(t.ED_NrFaktury->text(), "7" + m);

    // Puts the shared database back for the other tests: no invoices and counter 1. The refresh is
    // needed because the direct UPDATE does not pass through the window's Numeracje dataset.
    db.execSql(QStringLiteral("DELETE FROM FAKTURY"));
    db.execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 1 WHERE ID_NUMERACJI = 1"));
    w.Engine->Numeracje->refresh();
}

TEST_F(Wystaw, ThreeRatesAndTheirTotals)
{
    TForm_MainFaktury& w = W();
    DodajTowar("T23");
    DodajTowar("T8");
    DodajTowar("TZW");
    EXPECT_EQ(Pozycje().recordCount(), 3);
    EXPECT_EQ(KodyStawek(), (QStringList{"23", "8", "zw."}));
    // 100 + 100 + 100 net, and 23 + 8 + 0 tax because "zw." adds none, so the gross is 331.
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Netto->text(), QStringLiteral("300,00"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_VAT->text(), QStringLiteral("31,00"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Brutto->text(), QStringLiteral("331,00"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Slownie->text(), KwotaSlownie(QStringLiteral("331,00"), false));
    EXPECT_TRUE(Zakladka<TTabWystaw>(w).ED_Slownie->text().contains(QStringLiteral("zł")));
    EXPECT_EQ(TowaryLinii(), (QStringList{"T23", "T8", "TZW"}));

    // Deleting a line (answered Yes) takes its goods with it; deleting the last one
    // leaves zero totals.
    (*s_boxes)->answer(k7::MessageButton::Yes);
    // TowaryLinii has left the cursor at the end, so it is moved to T23 first. Removing that line
    // takes 123 off: 331 - 123 = 208.
    Pozycje().first();
    Zakladka<TTabWystaw>(w).btnUsunPoz->click();
    EXPECT_EQ(TowaryLinii(), (QStringList{"T8", "TZW"}));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Brutto->text(), QStringLiteral("208,00"));
    // Each deletion asks its own question, so the answer is scripted anew before each click. After
    // the second one the rates table must be empty too, not left with a row of zeros.
    for (int i = 0; i < 2; ++i) {
        (*s_boxes)->answer(k7::MessageButton::Yes);
        Zakladka<TTabWystaw>(w).btnUsunPoz->click();
    }
    EXPECT_TRUE(Pozycje().isEmpty());
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Brutto->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(KodyStawek().isEmpty());
}

TEST_F(Wystaw, GoodsGoAfterTheCurrentLine)
{
    DodajTowar("T23");
    DodajTowar("T8");
    DodajTowar("TZW");
    ASSERT_TRUE(Pozycje().locate("LP", 2));
    DodajTowar("B100");
    QStringList nazwy;
    QList<int> lp;
    for (Pozycje().first(); !Pozycje().eof(); Pozycje().next()) {
        nazwy << Pozycje().fieldByName("NAZWA")->asString();
        lp << Pozycje().fieldByName("LP")->asInteger();
    }
    EXPECT_EQ(nazwy, (QStringList{"Towar T23", "Towar T8", "Towar B100", "Towar TZW"}));
    EXPECT_EQ(lp, (QList<int>{1, 2, 3, 4}));
}

TEST_F(Wystaw, GrossAndNetWorkedTotals)
{
    TForm_MainFaktury& w = W();
    // SetUp left the box checked for net, so this click turns to gross: 100 x 23/123 rounds to
    // 18,70 tax and leaves 81,30 net.
    Zakladka<TTabWystaw>(w).checkLiczOdNetto->click(); // gross side
    DodajTowar("B100");
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Netto->text(), QStringLiteral("81,30"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_VAT->text(), QStringLiteral("18,70"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Brutto->text(), QStringLiteral("100,00"));
    // A fresh document drops the first B100 line, which would otherwise double the totals. The
    // next click returns to net, where 81,30 plus 18,70 must reach the same 100,00.
    Zakladka<TTabWystaw>(w).btnNowaClick(Zakladka<TTabWystaw>(w).btnNowa);
    Zakladka<TTabWystaw>(w).checkLiczOdNetto->click(); // net side
    DodajTowar("B100");
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Netto->text(), QStringLiteral("81,30"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_VAT->text(), QStringLiteral("18,70"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Brutto->text(), QStringLiteral("100,00"));
}

TEST_F(Wystaw, ForeignCurrencyRateAndWords)
{
    TForm_MainFaktury& w = W();
    EXPECT_EQ(Zakladka<TTabWystaw>(w).Label11->text(), QStringLiteral("Dane z dnia: 2025-01-27"));
    DodajTowar("T23");
    Wybierz(Zakladka<TTabWystaw>(w).CB_Waluta, QStringLiteral("EUR"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Kurs->text(), QStringLiteral("4,3123"));
    EXPECT_TRUE(Zakladka<TTabWystaw>(w).ED_Slownie->text().contains(QStringLiteral("EUR")))
        << Zakladka<TTabWystaw>(w).ED_Slownie->text().toStdString();
    EXPECT_FALSE(Zakladka<TTabWystaw>(w).ED_Slownie->text().contains(QStringLiteral("zł")));
    auto& s = *w.Engine->stawkiVAT;
    // The tight tolerance below is what tells the two ways apart: 123 x 4,3123 is 530,4129 and
    // would differ from 530,41 only in the third decimal place.
    s.first();
    // In złoty each of the rate's net and tax is converted and rounded once: 431,23 + 99,18 (not 123 x 4,3123).
    EXPECT_NEAR(s.fieldByName("BRUTTOPL")->asFloat(), 530.41, 1e-9);
    // A new document starts in the home currency at its rate, not in the euro of the one before.
    Zakladka<TTabWystaw>(w).ED_Kurs->setText(QStringLiteral("9"));
    // The rate typed just before must not survive either: the new document shows 1 for PLN, not 9.
    Zakladka<TTabWystaw>(w).btnNowaClick(Zakladka<TTabWystaw>(w).btnNowa);
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_Waluta->currentText(), QStringLiteral("PLN"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Kurs->text(), QStringLiteral("1"));
    EXPECT_EQ(k7::formats().currencyString, QStringLiteral("zł"));
    // A contractor without a currency of its own keeps it; one whose default is the euro chooses it.
    Wybierz(Zakladka<TTabWystaw>(w).CB_Kontrahenci, QStringLiteral("Klient"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_Waluta->currentText(), QStringLiteral("PLN"));
    Wybierz(Zakladka<TTabWystaw>(w).CB_Kontrahenci, QStringLiteral("Terminowy"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_Waluta->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Kurs->text(), QStringLiteral("4,3123"));
    Wybierz(Zakladka<TTabWystaw>(w).CB_Waluta, QStringLiteral("PLN"));
    EXPECT_EQ(k7::formats().currencyString, QStringLiteral("zł"));
}

TEST_F(Wystaw, FarmerFundLevy)
{
    TForm_MainFaktury& w = W();
    Wybierz(Zakladka<TTabWystaw>(w).CB_Rodzaj_Tmp, QStringLiteral("VAT RR fundusz"));
    DodajTowar("R1500");
    // The levy is taken off both net and gross: 1500 - 2 = 1498. R1500 is "zw.", so no tax stands
    // between the two totals.
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(w).kwota_funduszu, 2);
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Netto->text(), QStringLiteral("1498,00"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Brutto->text(), QStringLiteral("1498,00"));
}

TEST_F(Wystaw, ContractorDiscountRepricesEveryLine)
{
    TForm_MainFaktury& w = W();
    DodajTowar("T23");
    DodajTowar("T8");
    Zakladka<TTabWystaw>(w).CB_Kontrahenci->setEditText(QStringLiteral("rabatowy")); // another letter case
    // setEditText does not emit textEdited, which Qt sends for a user's typing, so the signal is
    // raised by hand for the typed name to be looked up. The contractor's 10 % then turns 100 into
    // 90 on lines added before the choice.
    emit Zakladka<TTabWystaw>(w).CB_Kontrahenci->lineEdit()->textEdited(
        Zakladka<TTabWystaw>(w).CB_Kontrahenci->currentText());
    EXPECT_EQ(Zakladka<TTabWystaw>(w).rabat, 10);
    QList<double> ceny;
    auto& p = Pozycje();
    for (p.first(); !p.eof(); p.next())
        ceny << p.fieldByName("NETTO_JEDN")->asFloat();
    EXPECT_EQ(ceny, (QList<double>{90, 90}));
    // The user raises every line to 20 % and confirms.
    for (p.first(); !p.eof(); p.next()) {
        p.edit();
        p.fieldByName("RABATPR")->setAsInteger(20);
        p.post();
    }
    Zakladka<TTabWystaw>(w).btnPotwierdzPoz->click();
    ceny.clear();
    for (p.first(); !p.eof(); p.next())
        ceny << p.fieldByName("NETTO_JEDN")->asFloat();
    EXPECT_EQ(ceny, (QList<double>{80, 80}));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Netto->text(), QStringLiteral("160,00"));
    // Confirming again, and once the lines are read afresh, takes nothing more off.
    Zakladka<TTabWystaw>(w).btnPotwierdzPoz->click();
    // Reading the lines again tests that the applied discount can still be recognised. Taken off a
    // second time, it would make 80 into 64 and the net total 128.
    p.refresh();
    Zakladka<TTabWystaw>(w).btnPotwierdzPoz->click();
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Netto->text(), QStringLiteral("160,00"));
}

TEST_F(Wystaw, TermsDueDatesAndPaidAmounts)
{
    TForm_MainFaktury& w = W();
    // setDate alone does not emit editingFinished, so the signal is sent to stand for leaving the
    // field. The sale date and the month in the number both follow: the number becomes 1/01/2025.
    Zakladka<TTabWystaw>(w).DateTimePicker1->setDate(QDate(2025, 1, 28));
    emit Zakladka<TTabWystaw>(w).DateTimePicker1->editingFinished();
    EXPECT_EQ(Zakladka<TTabWystaw>(w).DateTimePicker3->date(), QDate(2025, 1, 28)); // sale date follows
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_NrFaktury->text(), QStringLiteral("1/01/2025"));
    Wybierz(Zakladka<TTabWystaw>(w).CB_TerminPl, QStringLiteral("14 dni"));
    // 28 January plus 14 days is 11 February. The date is fixed rather than taken from today, so
    // the count crosses a month's end on every run.
    EXPECT_EQ(Zakladka<TTabWystaw>(w).DateTimePicker2->date(), QDate(2025, 2, 11));
    Wybierz(Zakladka<TTabWystaw>(w).CB_TerminPl, QStringLiteral("Inne"));
    EXPECT_TRUE(Zakladka<TTabWystaw>(w).DateTimePicker2->isEnabled());

    DodajTowar("T23");
    Zakladka<TTabWystaw>(w).ED_Wplacono->clear();
    // The amount goes in key by key, as typed input. 123,00 less 12,50 leaves 110,50.
    QTest::keyClicks(Zakladka<TTabWystaw>(w).ED_Wplacono, QStringLiteral("12.50"));
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(w).do_zaplaty, 12.5);
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Pozostalo->text(), QStringLiteral("110,50"));
    // Paid in full by the payment form: the whole amount is paid, nothing is
    // left.
    Wybierz(Zakladka<TTabWystaw>(w).CB_FormaPl, QStringLiteral("zapłacono gotówką"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Pozostalo->text(), QStringLiteral("0,00"));
    DodajTowar("T8");
    // The paid amount follows the total when a line is added afterwards: 123 + 108 = 231, so
    // nothing is left to pay.
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(w).do_zaplaty, 231);
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Wplacono->text(), QStringLiteral("231,00"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Pozostalo->text(), QStringLiteral("0,00"));
}

// The pane reads the paid amount as the save does (the one reader of typed numbers): a text that is no number
// counts as nothing paid, never as the number it starts with, and the save refuses it by name.
TEST_F(Wystaw, PaidAmountIsReadAsTheSaveReadsIt)
{
    TForm_MainFaktury& w = W();
    DodajTowar("T23"); // 123,00 to pay
    const struct
    {
        const char* wpisane;
        double zaplacono;
        const char* pozostalo;
    } przypadki[] = {
        {"12.50", 12.5, "110,50"},     // the point is a decimal separator too
        {"+5", 5, "118,00"},           // a leading plus
        {"1\u00a0000", 1000, "0,00"},  // thousands apart; more than the total leaves nothing
        {"-5", -5, "128,00"},          // read as typed; the save refuses it
        {"1a2", 0, "123,00"},          // not 1
        {"1e3", 0, "123,00"},          // not 1, nor 1000
        {"1 0,5", 0, "123,00"},        // a blank where no thousands are
        {"100,25PLN", 0, "123,00"},    // a currency after the amount
        {"abc", 0, "123,00"},
    };
    // The cases share one document with a total of 123,00; clearing the field before each keeps
    // the previous amount from mixing with the new text.
    for (const auto& p : przypadki) {
        Zakladka<TTabWystaw>(w).ED_Wplacono->clear();
        // The key simulator knows no non-breaking space: that one is pasted.
        const QString tekst = QString::fromUtf8(p.wpisane);
        if (tekst.contains(QChar(0xA0)))
            Zakladka<TTabWystaw>(w).ED_Wplacono->insert(tekst);
        else
            QTest::keyClicks(Zakladka<TTabWystaw>(w).ED_Wplacono, tekst);
        EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(w).do_zaplaty, p.zaplacono) << p.wpisane;
        EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Pozostalo->text(), QString::fromUtf8(p.pozostalo)) << p.wpisane;
    }
}

TEST_F(Wystaw, ContractorDefaults)
{
    TForm_MainFaktury& w = W();
    // One choice brings in the payment form, term, due date and kind together. The due date is
    // checked against the issue date in the picker, so the test does not depend on the day it
    // runs.
    Wybierz(Zakladka<TTabWystaw>(w).CB_Kontrahenci, QStringLiteral("Terminowy"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_FormaPl->currentText(), QStringLiteral("przelewem"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_TerminPl->currentText(), QStringLiteral("10 dni"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).DateTimePicker2->date(),
              Zakladka<TTabWystaw>(w).DateTimePicker1->date().addDays(10));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_Rodzaj_Tmp->currentText(), QStringLiteral("rachunek"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_Rodzaj->currentIndex(), 4);
}

TEST_F(Wystaw, GroupListsAndHiddenContractors)
{
    TForm_MainFaktury& w = W();
    auto items = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    EXPECT_EQ(items(Zakladka<TTabWystaw>(w).CB_Kontrahenci),
              (QStringList{"Klient", "Rabatowy", "Terminowy"}));
    Wybierz(Zakladka<TTabWystaw>(w).CB_Grupy_K, QStringLiteral("Grupa 'A'"));
    // "Ukryty" belongs to this group too, so a single entry shows that the group and the deleted
    // flag are applied together.
    EXPECT_EQ(items(Zakladka<TTabWystaw>(w).CB_Kontrahenci), (QStringList{"Klient"}));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).CB_Grupy_K->toolTip(), QStringLiteral("z apostrofem"));
    // Besides checking the full list, this removes the filter from the shared window. SetUp does
    // not reset the group, and with it still chosen a later test could not find "Terminowy".
    Wybierz(Zakladka<TTabWystaw>(w).CB_Grupy_K, QStringLiteral("-- wszyscy --"));
    EXPECT_EQ(items(Zakladka<TTabWystaw>(w).CB_Kontrahenci).size(), 3);
}

TEST_F(Wystaw, RemarkCompletion)
{
    TForm_MainFaktury& w = W();
    // The suggestion list is replaced by one known remark, so the completion cannot depend on
    // remarks that were already there.
    Zakladka<TTabWystaw>(w).lbPodpowiedz->clear();
    Zakladka<TTabWystaw>(w).lbPodpowiedz->addItem(QStringLiteral("Dziękujemy za zakupy"));
    Zakladka<TTabWystaw>(w).ED_Uwagi->clear();
    QTest::keyClicks(Zakladka<TTabWystaw>(w).ED_Uwagi, QStringLiteral("dzi"));
    // Matching ignores letter case but keeps the typed letters: "dzi" stays lower case and the
    // rest comes from "Dziękujemy". That rest is left selected, so the next key typed replaces it.
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Uwagi->text(), QStringLiteral("dziękujemy za zakupy"));
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Uwagi->selectedText(), QStringLiteral("ękujemy za zakupy"));
    // Backspace removes the selected rest and must not complete again at once; otherwise the user
    // could never get rid of the suggestion.
    QTest::keyClick(Zakladka<TTabWystaw>(w).ED_Uwagi, Qt::Key_Backspace);
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Uwagi->text(), QStringLiteral("dzi"));
}

TEST_F(Wystaw, GridKeysAndColumnPopup)
{
    TForm_MainFaktury& w = W();
    DodajTowar("T23");
    // The handler is called directly with key codes: 45 opens a new line in the dataset and 13
    // stores it. The fields are filled in between, while the dataset is in the Insert state.
    int klawisz = 45; // Insert
    Zakladka<TTabWystaw>(w).DBGrid_PozycjeKeyDown(Zakladka<TTabWystaw>(w).DBGrid_Pozycje, klawisz);
    EXPECT_EQ(Pozycje().state(), k7::db::DataSetState::Insert);
    Pozycje().fieldByName("NAZWA")->setAsString(QStringLiteral("Usługa wolna"));
    Pozycje().fieldByName("VAT")->setAsString(QStringLiteral("8"));
    Pozycje().fieldByName("NETTO_JEDN")->setAsFloat(50);
    klawisz = 13; // Enter
    Zakladka<TTabWystaw>(w).DBGrid_PozycjeKeyDown(Zakladka<TTabWystaw>(w).DBGrid_Pozycje, klawisz);
    EXPECT_EQ(Pozycje().recordCount(), 2);
    // No quantity is entered, and the line counts as one unit: 50 net at 8 % is 54, added to 123
    // for T23.
    EXPECT_EQ(Zakladka<TTabWystaw>(w).ED_Brutto->text(), QStringLiteral("177,00"));

    // The menu entry is taken by position, so adding or moving entries in Popup_Pozycje needs a
    // new index here. The grid column is found by field name and does not depend on its place.
    QAction* vat = Zakladka<TTabWystaw>(w).Popup_Pozycje->actions().at(7);
    const int kolumna = Zakladka<TTabWystaw>(w).DBGrid_Pozycje->columnOfField(QStringLiteral("VAT"));
    vat->trigger();
    EXPECT_FALSE(Zakladka<TTabWystaw>(w).DBGrid_Pozycje->column(kolumna).visible);
    // The second trigger checks the way back and leaves the column visible in the window the suite
    // shares.
    vat->trigger();
    EXPECT_TRUE(Zakladka<TTabWystaw>(w).DBGrid_Pozycje->column(kolumna).visible);
}

} // namespace
