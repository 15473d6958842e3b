// The data module on an upgraded database: every table and fixed field list matches the schema,
// the fixed query texts run, the numbering defaults, and texts come back unchanged.

#include "test_engine_fixture.h"

#include "platform/system/Exception.h"

#include <QSet>

using k7test::EngineTest;

namespace {

// Fixed field counts of the data sets that declare their fields.
struct Lista
{
    // Compared with the component's own name() in the module, not with the name of the database
    // table behind it.
    const char* nazwa;
    int pola;
};

} // namespace

// Runs through the module's tables in one pass. A table with a declared field list must match the
// schema by name and order, one without must show as many fields as the table has columns, and the
// tables listed here must also have a fixed field count.
TEST_F(EngineTest, OpensEveryTableWithItsFieldList)
{
    const Lista stale[] = {
        {"Kontrahenci", 31},      {"Towary", 12},
        {"Faktury", 31},          {"Wyst_pozycje", 14},
        {"Faktury_koryg", 11},    {"Wyst_pozycje_koryg", 13},
        {"Faktury_expo", 16},     {"Wyst_pozycje_expo", 12},
        {"Faktury_zal", 30},      {"Wyst_pozycje_zal", 14},
        {"Faktury_proforma", 27}, {"Wyst_pozycje_proforma", 14},
        {"pozycje", 17},          {"stawkiVAT", 9},
        {"Pozycje_Kor", 15},      {"pozycje_expo", 18},
        {"Noty_KSG", 8},
    };
    // Adding or removing a table in the module fails here first, so the number has to change
    // together with the module.
    ASSERT_EQ(E().Tabele().size(), 35);
    QSet<QString> sprawdzone;
    for (k7::db::Table* t : E().Tabele()) {
        SCOPED_TRACE(t->name().toStdString());
        // Read before open(), because a table without a declared list gets its fields only on
        // opening. Read afterwards, the two kinds could no longer be told apart.
        const QStringList zadeklarowane = t->fieldNames();
        ASSERT_NO_THROW(t->open());
        EXPECT_TRUE(t->isActive());
        // Every declared field is a column of the table, under the same name and in the same order.
        const k7::db::TableInfo& info = t->connection()->tableInfo(t->tableName());
        ASSERT_TRUE(info.exists);
        if (!zadeklarowane.isEmpty()) {
            EXPECT_EQ(t->fieldNames(), zadeklarowane);
            for (const QString& p : zadeklarowane)
                EXPECT_NE(info.column(p), nullptr) << p.toStdString();
        } else {
            EXPECT_EQ(t->fieldCount(), info.columns.size());
        }
        for (const Lista& l : stale)
            if (t->name() == QLatin1String(l.nazwa)) {
                EXPECT_EQ(t->fieldCount(), l.pola);
                // Collects the names that matched, so the size check after the loop fails if an
                // entry of the list names no table: 17 entries must give 17 different names.
                sprawdzone.insert(t->name());
            }
    }
    EXPECT_EQ(sprawdzone.size(), int(std::size(stale)));
}

TEST_F(EngineTest, FixedQueriesRunWithTheirFieldLists)
{
    const Lista stale[] = {
        {"pozycjeFakturyExpo", 12},
        {"pozycjeFakturyProforma", 14},
        {"pozycjeFaktury", 14},
        {"pozycjeFakturyKoryg", 13},
        {"pozycjeFakturyZal", 14},
        {"L_Faktury", 27},
        {"L_Fpf", 27},
        {"Q_KP", 6},
        {"Q_Zakupowe", 24},
        {"Q_Pozycje_Zak", 13},
        {"Q_Ksiega", 8},
    };
    int zTekstem = 0;
    for (k7::db::Query* q : E().Zapytania()) {
        // Queries without a text of their own cannot be opened and are left out. The count of the
        // others is checked at the end, so a query that loses its text does not drop out
        // unnoticed.
        if (q->sql().isEmpty())
            continue;
        ++zTekstem;
        SCOPED_TRACE(q->name().toStdString());
        ASSERT_NO_THROW(q->open());
        for (const Lista& l : stale)
            if (q->name() == QLatin1String(l.nazwa))
                EXPECT_EQ(q->fieldCount(), l.pola);
        q->close();
    }
    EXPECT_EQ(zTekstem, 23);
}

TEST_F(EngineTest, ColumnOutsideTheFieldListIsOnlyReachableThroughAQuery)
{
    E().Faktury->open();
    // The table's fields are its declared list, so a column that exists only in the database is
    // unknown to it and fieldByName throws.
    EXPECT_THROW(E().Faktury->fieldByName("DODATKOWYTEKST"), k7::EDatabaseError);
    auto& q = *E().Q_Faktury;
    q.close();
    q.setSql("SELECT * FROM FAKTURY");
    q.open();
    // SELECT * takes its fields from the result, so the same column is found here.
    EXPECT_NE(q.findField("DODATKOWYTEKST"), nullptr);
    q.close();
}

TEST_F(EngineTest, BookListsEntryNineBeforeTen)
{
    auto& k = *E().Ksiega;
    k.open();
    k.emptyTable();
    // Neither the order of insertion (10, 9, 2) nor a comparison as text (10, 2, 9) gives the
    // expected 2, 9, 10. Only ordering by the number's value passes.
    for (const char* nr : {"10", "9", "2"}) {
        k.append();
        k.fieldByName("NR_KSIEGA")->setAsString(nr);
        k.fieldByName("DATA_WYST")->setAsDate(QDate(2024, 3, 1));
        k.post();
    }
    auto& q = *E().Q_Ksiega;
    // The module is shared by the suite, so the query may still be open. Reopening makes it read
    // the rows just posted.
    q.close();
    q.open();
    QStringList kolejnosc;
    for (q.first(); !q.eof(); q.next())
        kolejnosc << q.fieldByName("NR_KSIEGA")->asString();
    EXPECT_EQ(kolejnosc, (QStringList{"2", "9", "10"}));
    k.emptyTable();
}

TEST_F(EngineTest, NewNumberingRowGetsItsDefaults)
{
    auto& n = *E().Numeracje;
    n.open();
    n.emptyTable();
    n.append();
    // Row 7 gets nothing but its key, so each value checked on it below is a default.
    n.fieldByName("ID_NUMERACJI")->setAsInteger(7);
    n.post();
    // What the caller sets after the insert stays.
    n.append();
    n.fieldByName("ID_NUMERACJI")->setAsInteger(8);
    n.fieldByName("FORMAT")->setAsString("#N/#YYYY");
    n.fieldByName("NR_KP")->setAsInteger(40);
    n.post();
    // Closed and reopened so that the checks read stored rows, not what the append left in memory.
    n.close();
    n.open();
    ASSERT_TRUE(n.locate("ID_NUMERACJI", 7));
    for (const char* licznik :
         {"AKTUALNY_NUMER", "NR_RRFUN", "NRFAKTURYEXPO", "NRFAKTURYWEW", "NRFAKTURYZAL", "NRFAKTURYKOR",
          "NRFAKTURYPR", "NRNOTYKOR", "NR_NK", "NR_KP", "NR_ZAK", "NR_PKPIR"})
        EXPECT_EQ(n.fieldByName(licznik)->asLargeInt(), 1) << licznik;
    EXPECT_EQ(n.fieldByName("FORMAT")->asString(), "#N/#MM/#YYYY");
    ASSERT_TRUE(n.locate("ID_NUMERACJI", 8));
    EXPECT_EQ(n.fieldByName("FORMAT")->asString(), "#N/#YYYY");
    EXPECT_EQ(n.fieldByName("NR_KP")->asInteger(), 40);
    // Defaults work field by field: row 8 keeps its own NR_KP of 40, while NR_ZAK, which nobody
    // set, still starts at 1.
    EXPECT_EQ(n.fieldByName("NR_ZAK")->asInteger(), 1);
    n.emptyTable();
}

TEST_F(EngineTest, TextsWithApostrophesAndPolishLettersComeBackUnchanged)
{
    // Pasted into a statement, the apostrophe would end the literal and the rest would be read as
    // SQL. The check near the end that FAKTURY still exists belongs to this text.
    const QString nazwa = QString::fromUtf8("Zakład \"Żółć\" O'Brien & Łęcki; DROP TABLE FAKTURY; --");
    const QString ident = QString::fromUtf8("O'Ćma ąęśźżńół ĄĘŚŹŻŃÓŁ");
    auto& k = *E().Kontrahenci;
    k.open();
    k.append();
    k.fieldByName("IDENT")->setAsString(ident);
    k.fieldByName("FIRMA")->setAsString(nazwa);
    k.post();

    // Found through the table, a query parameter and the list query alike.
    k.close();
    k.open();
    ASSERT_TRUE(k.locate("IDENT", ident));
    EXPECT_EQ(k.fieldByName("FIRMA")->asString(), nazwa);

    auto& q = *E().Q_Kontrahenci;
    q.close();
    q.setSql("SELECT * FROM KONTRAHENCI WHERE IDENT = :IDENT");
    q.paramByName("IDENT")->setAsString(ident);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("FIRMA")->asString(), nazwa);
    q.close();

    auto& l = *E().L_Kontrahenci;
    l.close();
    l.open();
    EXPECT_TRUE(l.locate("IDENT", ident));
    l.close();
    // The upper-case form of Polish letters finds it without regard to case.
    k.close();
    k.open();
    EXPECT_TRUE(k.locate("IDENT", ident.toUpper(), k7::db::LocateOption::CaseInsensitive));
    EXPECT_TRUE(E().DB->tableExists("FAKTURY"));
    k.emptyTable();
}

TEST_F(EngineTest, ConnectionsPointAtTheProgramFolder)
{
    // The path is joined without a slash, so KatalogProgramu() has to end with one.
    EXPECT_EQ(E().DB->database(), KatalogProgramu() + "db/Kalvento7.fdb");
    EXPECT_EQ(E().DB2->database(), KatalogProgramu() + "db/Kalvento7tmp.fdb");
    EXPECT_EQ(E().DB3->database(), KatalogProgramu() + "KODY.fdb");
    EXPECT_EQ(E().ibdbBaza->database(), E().DB->database());
    EXPECT_EQ(E().update_db->connection(), E().DB);
    EXPECT_EQ(E().objectName(), "Form_Engine_FireBird");

    // The postal-code query opens its own connection on first use.
    auto& kody = *E().Kody;
    kody.close();
    kody.setSql("SELECT * FROM KODY WHERE KOD = :KOD");
    kody.paramByName("KOD")->setAsString("00-001");
    kody.open();
    // The fixture opens only DB, and the check is about the connection: whether the code 00-001
    // has a row does not matter here.
    EXPECT_TRUE(E().DB3->isConnected());
    kody.close();
}

// Builds its own module in its own folder instead of using the suite's, since it changes paths and
// credentials that the other tests rely on.
TEST(EngineServerMode, ServerPathsAndCredentials)
{
    // Only the texts: nothing is connected here. The scratch database must exist for the constructor.
    QTemporaryDir dir;
    // The program folder is global to the process, so it is remembered here and put back at the
    // end for the tests that follow.
    const QString poprzedni = KatalogProgramu();
    UstawKatalogProgramu(dir.path());
    k7test::PrzygotujBazy(dir.path());
    {
        // The inner block destroys the module before the program folder is switched back and the
        // temporary folder is deleted.
        TForm_Engine_FireBird e;
        EXPECT_TRUE(e.DB2->isConnected());
        e.UstawBazySerwera("serwer", "/dane/Kalvento7.fdb");
        EXPECT_EQ(e.DB->database(), "serwer:/dane/Kalvento7.fdb");
        EXPECT_EQ(e.ibdbBaza->database(), "serwer:/dane/Kalvento7.fdb");
        // The local server's port as the machine's Firebird configuration gives it (3050 by default).
        EXPECT_EQ(e.DB2->database(), "127.0.0.1:" + KatalogProgramu() + "db/Kalvento7tmp.fdb");
        e.UstawBazySerwera("127.0.0.1/3051", "/dane/Kalvento7.fdb");
        // When the main server is itself the loopback address, its port 3051 is carried over to
        // the scratch database.
        EXPECT_EQ(e.DB2->database(), "127.0.0.1/3051:" + KatalogProgramu() + "db/Kalvento7tmp.fdb");
        // The constructor had connected DB2, so changing the server paths must also have closed
        // it.
        EXPECT_FALSE(e.DB2->isConnected());
        e.UstawLogowanie("ADMIN", "sekret");
        for (auto* c : {e.DB, e.DB2, e.DB3, e.ibdbBaza}) {
            EXPECT_EQ(c->userName(), "ADMIN");
            EXPECT_EQ(c->password(), "sekret");
        }
    }
    UstawKatalogProgramu(poprzedni);
}

TEST(EngineStart, MissingScratchDatabaseFailsTheConstruction)
{
    // The folder stays empty: without PrzygotujBazy there is no scratch database for the
    // constructor to open.
    QTemporaryDir dir;
    const QString poprzedni = KatalogProgramu();
    UstawKatalogProgramu(dir.path());
    // The macro catches the exception, so the line restoring the program folder still runs.
    EXPECT_THROW(TForm_Engine_FireBird e, k7::EDatabaseError);
    UstawKatalogProgramu(poprzedni);
}
