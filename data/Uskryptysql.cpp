/*
 * Runs the DDL that builds and upgrades the database: it drops and creates views, creates tables
 * and tightens the numbering table. The routines hand their statement lines to one helper, which
 * executes them on the caller's command, reports a database failure and turns it into false. While
 * a PrzechwytBledowSkryptow object lives, failures are also recorded in it and are not shown, and
 * a lock timeout is thrown on to stop the upgrade. Views read one another, so they are created in
 * dependency order and dropped in the reverse one.
 */
#include "data/Uskryptysql.h"

#include "common/Util.h"
#include "data/SchemaWidoki.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/SqlCommand.h"
#include "platform/system/Exception.h"

#include <QStringList>

#include <iterator>
#include <utility>
#include <vector>

void WykonajDDL(k7::db::SqlCommand& update_db)
{
    // The layer commits DDL on its own and reports a refused commit.
    update_db.execute();
}

namespace {
// The innermost living capture, or null when there is none. It is a plain pointer without a lock,
// so captures and the routines reporting to them have to stay on one thread.
PrzechwytBledowSkryptow* g_przechwyt = nullptr;
} // namespace

// Remembers the capture active until now, so captures can be nested and failures go to the newest
// one alone.
PrzechwytBledowSkryptow::PrzechwytBledowSkryptow() : m_poprzedni(g_przechwyt)
{
    g_przechwyt = this;
}

PrzechwytBledowSkryptow::~PrzechwytBledowSkryptow()
{
    // Captures have to end in the reverse order of their creation, as local objects do; ended
    // otherwise, the pointer could be left on a destroyed one.
    g_przechwyt = m_poprzedni;
}

void ZglosBladSkryptu(const char* routine, const std::exception& e, bool pokaz)
{
    const QString origin = QString::fromLatin1(routine) + QStringLiteral("()");
    if (g_przechwyt) {
        // Overwritten at each failure, so it holds the latest one, in the form "Script_Ksiega():
        // message".
        g_przechwyt->m_ostatni = origin + QStringLiteral(": ") + TekstWyjatku(e);
        // Only the first disk-full failure is kept: the statements after it may fail for other
        // reasons, and those would hide the cause in m_ostatni.
        if (g_przechwyt->m_brakMiejsca.isEmpty() &&
            k7::db::engineFailureOf(e) == k7::db::EngineFailure::DiskFull)
            g_przechwyt->m_brakMiejsca = g_przechwyt->m_ostatni;
    }
    // The failure is passed to ZapiszLog in either case; an active capture only switches the pokaz
    // flag off, because its owner already holds the text.
    ZapiszLog(origin, e, pokaz && !g_przechwyt);
}

namespace {

// Puts the statement lines into the command and executes it. A database failure is logged under the
// routine's origin and gives false; anything else goes on to the caller.
bool wykonaj(k7::db::SqlCommand& update_db, const char* routine, const QStringList& linie, bool pokaz = true)
{
    try {
        // The entries become lines of one statement, and the line break keeps the last word of one
        // entry apart from the first word of the next.
        update_db.setSql(linie.join(QLatin1Char('\n')));
        WykonajDDL(update_db);
        return true;
    } catch (const k7::Exception& e) {
        // Reported before the lock timeout test, so the capture holds the text even when the
        // exception goes on. Without a capture a lock timeout ends in false like other database
        // failures.
        ZglosBladSkryptu(routine, e, pokaz);
        // Another workstation uses the object: the upgrade stops there and says so, rather than waiting
        // again at each of the routine's further statements.
        if (g_przechwyt && k7::db::isLockTimeout(e))
            throw;
        return false;
    }
}

void porzuc(k7::db::SqlCommand& update_db, const char* routine, const char* widok)
{
    // The result is not passed on: a failed drop is reported but does not change what the calling
    // routine returns. A lock timeout under a capture still leaves as an exception.
    wykonaj(update_db, routine, {QStringLiteral("DROP VIEW %1;").arg(QLatin1String(widok))});
}

} // namespace

#define K7_DROP(routine, view)                                                                               \
    void routine(k7::db::SqlCommand& update_db)                                                              \
    {                                                                                                        \
        porzuc(update_db, #routine, view);                                                                   \
    }

// These routines do not ask whether the view exists, so dropping an absent one is reported as a
// failure. The order is the caller's concern, as the engine refuses to drop a view that another
// one still reads. The macro turns the routine's name into the origin given in the log.
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_VAT, "V_REJESTR_FAKTUR_VAT")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_VAT_SUMA, "V_REJESTR_FAKTUR_VAT_SUMA")
K7_DROP(Script_DROP_V_REJESTR_FKTR_KORYGUJACYCH, "V_REJESTR_FKTR_KORYGUJACYCH")
K7_DROP(Script_DROP_V_REJESTR_FKTR_KORYGUJACYCH_SUM, "V_REJESTR_FKTR_KORYGUJACYCH_SUM")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_ALL, "V_REJESTR_FAKTUR_ALL")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_ALL_SUMA, "V_REJESTR_FAKTUR_ALL_SUMA")
K7_DROP(Script_DROP_V_ZESTAWIENIE_FAKTUR_VAT, "V_ZESTAWIENIE_FAKTUR_VAT")
K7_DROP(Script_DROP_V_ZESTAWIENIE_FKTR_KORYGUJACYCH, "V_ZESTAWIENIE_FKTR_KORYGUJACYCH")
K7_DROP(Script_DROP_V_ZESTAWIENIE_FAKTUR_ALL, "V_ZESTAWIENIE_FAKTUR_ALL")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_VATN, "V_REJESTR_FAKTUR_VATN")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_VAT_SUMAN, "V_REJESTR_FAKTUR_VAT_SUMAN")
K7_DROP(Script_DROP_V_REJESTR_FKTR_KORYGUJACYCHN, "V_REJESTR_FKTR_KORYGUJACYCHN")
K7_DROP(Script_DROP_V_REJESTR_FKTR_KOR_SUMN, "V_REJESTR_FKTR_KOR_SUMN")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_ALLN, "V_REJESTR_FAKTUR_ALLN")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_ALL_SUMAN, "V_REJESTR_FAKTUR_ALL_SUMAN")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_ZAK, "V_REJESTR_FAKTUR_ZAK")
K7_DROP(Script_DROP_V_REJESTR_FAKTUR_ZAK_SUMA, "V_REJESTR_FAKTUR_ZAK_SUMA")
K7_DROP(Script_DROP_V_PKPIR, "V_PKPIR")
K7_DROP(Script_DROP_V_PKPIR_ALL, "V_PKPIR_ALL")

#undef K7_DROP

#define K7_VIEW(routine, text)                                                                               \
    bool routine(k7::db::SqlCommand& update_db)                                                              \
    {                                                                                                        \
        return wykonaj(update_db, #routine, text());                                                         \
    }

K7_VIEW(Script_V_ZESTAWIENIE_FAKTUR_VAT, WidokZestawieniaFakturVat)
K7_VIEW(Script_V_ZESTAWIENIE_FKTR_KORYGUJACYCH, WidokZestawieniaKorekt)
K7_VIEW(Script_V_ZESTAWIENIE_FAKTUR_ALL, WidokZestawieniaWszystkich)
K7_VIEW(Script_V_REJESTR_FAKTUR_VAT, WidokRejestruFakturVat)
K7_VIEW(Script_V_REJESTR_FAKTUR_VAT_SUMA, WidokRejestruFakturVatSuma)
K7_VIEW(Script_V_REJESTR_FKTR_KORYGUJACYCHN, WidokRejestruKorekt)
K7_VIEW(Script_V_REJESTR_FKTR_KORYGUJACYCH_SUM, WidokRejestruKorektSuma)
K7_VIEW(Script_V_REJESTR_FAKTUR_ALL, WidokRejestruWszystkich)
K7_VIEW(Script_V_REJESTR_FAKTUR_ALL_SUMA, WidokRejestruWszystkichSuma)
K7_VIEW(Script_V_REJESTR_FAKTUR_ZAK, WidokRejestruZakupow)
K7_VIEW(Script_V_REJESTR_FAKTUR_ZAK_SUMA, WidokRejestruZakupowSuma)
K7_VIEW(Script_V_PKPIR, WidokKsiegi)
K7_VIEW(Script_V_PKPIR_ALL, WidokKsiegiWszystkich)

#undef K7_VIEW

namespace {

using OpisWidoku = std::pair<const char*, QStringList (*)()>;

// The advance views and what is still due (it reads the advances' split, and the advance summary reads
// it), in an order in which each reads only those before it.
const OpisWidoku WidokiZaliczek[] = {{"V_ZAL_LANCUCH", WidokLancuchaZaliczek},
                                     {"V_ZAL_ROZLICZENIE", WidokRozliczeniaZaliczek},
                                     {"V_NALEZNOSCI", WidokNaleznosci},
                                     {"V_REJESTR_FAKTUR_ZALN", WidokRejestruZaliczek},
                                     {"V_ZESTAWIENIE_FAKTUR_ZAL", WidokZestawieniaZaliczek},
                                     {"V_PKPIR_ZAL", WidokKsiegiZaliczek}};

// Drops the views that exist, last first, and makes them all again from their texts, in the order given:
// each reads only those before it. Every view is attempted, so that one failure does not leave the others
// missing.
bool OdtworzWidoki(k7::db::SqlCommand& update_db, const char* routine, const std::vector<OpisWidoku>& widoki)
{
    k7::db::Connection* db = update_db.connection();
    // Views may have been made or dropped since the metadata was last read, and the list of names
    // below decides which drops are attempted.
    db->clearMetadataCache();
    const QStringList sa = db->viewNames();
    // Going backwards drops a reader before the view it reads: of the advance views V_PKPIR_ZAL
    // goes first and V_ZAL_LANCUCH last. Names not in the list are skipped, so a new database
    // gives no failed drops.
    for (auto it = widoki.rbegin(); it != widoki.rend(); ++it)
        if (sa.contains(QLatin1String(it->first), Qt::CaseInsensitive))
            porzuc(update_db, routine, it->first);
    bool ok = true;
    // The call stands left of the && on purpose: with ok first, one failure would short-circuit
    // the creation of the views after it.
    for (const auto& [nazwa, tekst] : widoki)
        ok = wykonaj(update_db, routine, tekst()) && ok;
    return ok;
}

} // namespace

// Remakes the advance block alone; Script_WidokiDokumentow remakes the same views as the middle
// part of its longer list.
bool Script_WidokiZaliczek(k7::db::SqlCommand& update_db)
{
    return OdtworzWidoki(update_db, "Script_WidokiZaliczek",
                         {std::begin(WidokiZaliczek), std::end(WidokiZaliczek)});
}

bool Script_WidokiDokumentow(k7::db::SqlCommand& update_db)
{
    // In an order in which each reads only those before it: the invoices' registers and summaries, the
    // advances', then the book, which reads both.
    std::vector<OpisWidoku> widoki = {{"V_REJESTR_FAKTUR_VATN", WidokRejestruFakturVat},
                                      {"V_REJESTR_FAKTUR_VAT_SUMAN", WidokRejestruFakturVatSuma},
                                      {"V_REJESTR_FKTR_KORYGUJACYCHN", WidokRejestruKorekt},
                                      {"V_REJESTR_FKTR_KOR_SUMN", WidokRejestruKorektSuma},
                                      {"V_REJESTR_FAKTUR_ALLN", WidokRejestruWszystkich},
                                      {"V_REJESTR_FAKTUR_ALL_SUMAN", WidokRejestruWszystkichSuma},
                                      {"V_REJESTR_FAKTUR_ZAK", WidokRejestruZakupow},
                                      {"V_REJESTR_FAKTUR_ZAK_SUMA", WidokRejestruZakupowSuma},
                                      {"V_ZESTAWIENIE_FAKTUR_VAT", WidokZestawieniaFakturVat},
                                      {"V_ZESTAWIENIE_FKTR_KORYGUJACYCH", WidokZestawieniaKorekt},
                                      {"V_ZESTAWIENIE_FAKTUR_ALL", WidokZestawieniaWszystkich}};
    // The position matters: the book's views added after this read the advance views, so those
    // have to exist by then.
    widoki.insert(widoki.end(), std::begin(WidokiZaliczek), std::end(WidokiZaliczek));
    widoki.push_back({"V_PKPIR", WidokKsiegi});
    widoki.push_back({"V_PKPIR_ALL", WidokKsiegiWszystkich});
    bool ok = OdtworzWidoki(update_db, "Script_WidokiDokumentow", widoki);
    // Views of older releases that worked the advances' split out in SQL: the stored rows replace them.
    k7::db::Connection* db = update_db.connection();
    // The rebuild above has changed the set of views, so the names are read afresh.
    db->clearMetadataCache();
    const QStringList sa = db->viewNames();
    // Dropped only after the rebuild, because advance views stored by an older release could still
    // read these two and the engine would then refuse. Whether these drops succeed does not affect
    // the result returned.
    for (const char* stary : {"V_ZAL_WPLATY", "V_ZAL_STAWKI"})
        if (sa.contains(QLatin1String(stary), Qt::CaseInsensitive))
            porzuc(update_db, "Script_WidokiDokumentow", stary);
    return ok;
}

bool Script_UWAGI_OBRAZ(k7::db::SqlCommand& update_db)
{
    // A plain CREATE, so a second run on a database that has the table fails and gives false; the
    // same holds for the other CREATE TABLE routines below. Sub_type 0 stores raw bytes without a
    // character set.
    return wykonaj(update_db, "Script_UWAGI_OBRAZ",
                   {"CREATE TABLE UWAGI_OBRAZ (", "  ID Integer,", "  OBRAZ Blob sub_type 0", ");"});
}

// Works in three stages: the counter's type, its default, then NOT NULL on the listed columns. It
// stops at the first failure and can be run again, since the type and the NOT NULL state are read
// from the database before being changed. Its failures are reported with pokaz false.
bool Script_ALTER_NUMERACJE(k7::db::SqlCommand& update_db)
{
    const char* const routine = "Script_ALTER_NUMERACJE";
    // The engine forbids writing its column catalogue and adding a NOT NULL column to a table with
    // rows: empty values are filled first and the column is then declared NOT NULL by ALTER.
    bool jest = false;
    bool juzBigInt = false;
    try {
        if (update_db.connection()) {
            update_db.connection()->clearMetadataCache();
            const auto kolumny = update_db.connection()->columns(QStringLiteral("NUMERACJE"));
            for (const auto& k : kolumny)
                if (k.name == QLatin1String("AKTUALNY_NUMER")) {
                    jest = true;
                    // Either the mapped field type or the engine's own type name is enough to
                    // count the column as widened already.
                    juzBigInt =
                        k.type == k7::db::FieldType::LargeInt || k.typeName == QLatin1String("BIGINT");
                }
        }
    } catch (const k7::Exception& e) {
        ZglosBladSkryptu(routine, e, false);
        return false;
    }

    if (!juzBigInt) {
        // Widened in place, so the counters never leave the database and a start killed at any point
        // loses none. A table without the column (broken by an interrupted older upgrade) gets it back
        // starting at 1.
        const QStringList zmiana =
            jest ? QStringList{"ALTER TABLE NUMERACJE ALTER AKTUALNY_NUMER TYPE BigInt;"}
                 : QStringList{"ALTER TABLE NUMERACJE ADD ", "AKTUALNY_NUMER BigInt DEFAULT 1 NOT NULL;"};
        // An Integer counter at 57 is still 57 after the change, and the next run finds BIGINT and
        // skips this block.
        if (!wykonaj(update_db, routine, zmiana, false))
            return false;
    }
    // New schemes start at 1, as the added column did.
    if (!wykonaj(update_db, routine, {"ALTER TABLE NUMERACJE ALTER AKTUALNY_NUMER SET DEFAULT 1;"}, false))
        return false;

    const QStringList kolumny{"AKTUALNY_NUMER", "FORMAT",       "NRFAKTURYEXPO",
                              "NRFAKTURYWEW",   "NRFAKTURYZAL", "NRFAKTURYPR",
                              "NRFAKTURYKOR",   "NRNOTYKOR",    "NR_NK"};
    // A column declared NOT NULL already is left alone: the engine adds one more constraint at each ALTER.
    const auto niepusta = [&](const QString& k) {
        // NOT NULL is looked for in two places: the column's own null flag, and a constraint of
        // that type, for which the engine keeps the column's name in RDB$TRIGGER_NAME. Either one
        // counts. The names are trimmed because the catalogue pads them with blanks.
        k7::db::Connection& db = *update_db.connection();
        const QVariantMap p{{QStringLiteral("K"), k}};
        return db.selectValue(
                     QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                    "TRIM(RDB$RELATION_NAME) = 'NUMERACJE' AND TRIM(RDB$FIELD_NAME) = :K "
                                    "AND RDB$NULL_FLAG = 1"),
                     p)
                       .toInt() > 0 ||
               db.selectValue(QStringLiteral(
                                  "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS R JOIN "
                                  "RDB$CHECK_CONSTRAINTS C ON C.RDB$CONSTRAINT_NAME = "
                                  "R.RDB$CONSTRAINT_NAME WHERE TRIM(R.RDB$RELATION_NAME) = 'NUMERACJE' "
                                  "AND R.RDB$CONSTRAINT_TYPE = 'NOT NULL' AND TRIM(C.RDB$TRIGGER_NAME) = :K"),
                              p)
                       .toInt() > 0;
    };
    for (const QString& k : kolumny) {
        try {
            if (niepusta(k))
                continue;
        } catch (const k7::Exception& e) {
            // If the catalogue cannot be read, the routine gives up rather than alter a column
            // whose state is unknown.
            ZglosBladSkryptu(routine, e, false);
            return false;
        }
        // The inner quotes belong to the SQL literal. The counter AKTUALNY_NUMER gets '1' as well,
        // which the engine converts to a number.
        const QString wartosc =
            k == QLatin1String("FORMAT") ? QStringLiteral("'#N/#MM/#YYYY'") : QStringLiteral("'1'");
        // Only nulls are filled, so numbers already in use stay. For FORMAT the statement reads
        // UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY' WHERE FORMAT IS NULL.
        if (!wykonaj(update_db, routine,
                     {"UPDATE NUMERACJE ", "SET " + k + " = " + wartosc + " ", "WHERE " + k + " IS NULL;"},
                     false))
            return false;
        // Has to follow the update, since a null left in the column would contradict the
        // constraint. A run broken off between the two is repaired by the next one, which finds
        // the column still nullable.
        if (!wykonaj(update_db, routine, {"ALTER TABLE NUMERACJE ALTER " + k + " SET NOT NULL;"}, false))
            return false;
    }
    return true;
}

bool Script_ALTER_TABLE_POZYCJE_DB2(k7::db::SqlCommand& update_db)
{
    // The column is nullable and has no default, so rows stored earlier hold null in it. Adding it
    // a second time fails and gives false.
    return wykonaj(update_db, "Script_ALTER_TABLE_POZYCJE_DB2",
                   {"ALTER TABLE POZYCJE ADD ", "RABATOLD Integer;"});
}

bool Script_CREATE_TABLE_STAWKIVAT_ZAL_ROZL(k7::db::SqlCommand& update_db)
{
    // The table has no key, so the engine accepts repeated rows for one rate. Amounts are binary
    // floating point here, unlike the Numeric(18,4) of the purchase tables.
    return wykonaj(update_db, "Script_CREATE_TABLE_STAWKIVAT_ZAL_ROZL",
                   {"CREATE TABLE STAWKIVAT_ZAL_ROZL (", "  VAT Varchar(10),", "  NETTO Double precision,",
                    "  KWOTA_VAT Double precision,", "  BRUTTO Double precision,", "  SYMBOL Varchar(1)",
                    ");"});
}

bool Script_Zakupowe(k7::db::SqlCommand& update_db)
{
    // The number alone is the key, so one number holds one purchase whoever the seller is. Amounts
    // and KURS keep four decimals, the precision the rate table counts in. ID_DOKUMENTU, which the
    // identity checks read from this table, is not among these columns, so another step has to add
    // it.
    return wykonaj(update_db, "Script_Zakupowe",
                   {"CREATE TABLE ZAKUPOWE (",
                    "  NR_FAKTURY Varchar(25) NOT NULL,",
                    "  ID_SPRZEDAWCY Varchar(100),",
                    "  ID_KONTRAHENTA Varchar(100),",
                    "  NETTO Numeric(18,4),",
                    "  WARTOSCVAT Numeric(18,4),",
                    "  BRUTTO Numeric(18,4),",
                    "  DATA_WYST Date,",
                    "  DATA_PL Date,",
                    "  DATA_SP Date,",
                    "  TERMIN_PL Varchar(20),",
                    "  FORMA_PL Varchar(20),",
                    "  ZAMOWIENIE Varchar(255),",
                    "  ZAPLACONA Smallint,",
                    "  WPLACONO Numeric(18,4),",
                    "  POZOSTALO Numeric(18,4),",
                    "  MIEJSCE_WYST Varchar(20),",
                    "  WALUTA Varchar(10),",
                    "  KURS Numeric(18,4),",
                    "  UWAGI Varchar(200),",
                    "  LICZOD Varchar(10),",
                    "  ZDARZENIE VARCHAR(50),",
                    "  KOL VARCHAR(2),",
                    "  PRIMARY KEY (NR_FAKTURY)",
                    ");"});
}

bool Script_Pozycje_Zakupowe(k7::db::SqlCommand& update_db)
{
    // No key ties the lines to ZAKUPOWE, so the engine neither removes them with their purchase
    // nor stops a repeated LP; the code that stores and deletes purchases has to see to both. VAT
    // takes three characters, which "zw." fills exactly.
    return wykonaj(update_db, "Script_Pozycje_Zakupowe",
                   {"CREATE TABLE POZYCJE_ZAK (", "  NR_FAKTURY Varchar(25) NOT NULL,",
                    "  LP Integer NOT NULL,", "  NAZWA Varchar(250),", "  ILOSC Numeric(18,4),",
                    "  VAT Varchar(3),", "  JM Varchar(10),", "  NETTO Numeric(18,4),",
                    "  NETTO_JEDN Numeric(18,4),", "  KWOTAVAT Numeric(18,4),", "  BRUTTO Numeric(18,4),",
                    "  PKWIU Varchar(20),", "  KLASA Varchar(10),", "  RABATPR Numeric(18,4)", ");"});
}

bool Script_Ksiega(k7::db::SqlCommand& update_db)
{
    // NR_KSIEGA is the key, while NR_DOKUMENTU is an ordinary column that may be null or repeated,
    // so several entries can name one document.
    return wykonaj(update_db, "Script_Ksiega",
                   {"CREATE TABLE KSIEGA (", "  NR_KSIEGA Varchar(25) NOT NULL,",
                    "  ID_SPRZEDAWCY Varchar(100),", "  ID_KONTRAHENTA Varchar(100),",
                    "  NR_DOKUMENTU Varchar(30),", "  KWOTA Numeric(18,4),", "  DATA_WYST Date,",
                    "  ZDARZENIE VARCHAR(50),", "  KOL VARCHAR(2),", "  PRIMARY KEY (NR_KSIEGA)", ");"});
}
