// The upgrade chain: versions kept in the settings file, runs over databases that already have the
// changes, the counters of the numbering table, logged and quiet failures, the step-specific cases.

#include "schema_fixture.h"

#include "data/KluczeNumerow.h"
#include "data/KopiaBazy.h"
#include "data/Naleznosc.h"
#include "data/NumerySprzedazy.h"
#include "data/OdnowaLancucha.h"
#include "data/PodzialZaliczki.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/RozliczenieZaliczek.h"
#include "data/Uskryptysql.h"
#include "data/WersjaBazy.h"
#include "data/ZmianyZapisanych.h"
#include "platform/dataset/RowLock.h"
#include "platform/dataset/SqlCommand.h"
#include "support/ScriptedMessages.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <tuple>

using namespace k7test;

namespace {

class Lancuch : public BazyTest
{
protected:
    QString log() const { return QString::fromLatin1(folder.readFile("output.log")); }
    // The step after `wersja` run twice on a database of that version whose indexes (name, table, column)
    // were dropped: each run says nothing and leaves every index on its column; `dalej` checks the rest.
    void indeksyKroku(int wersja, const std::vector<std::array<const char*, 3>>& indeksy,
                      const std::function<void(int)>& dalej = {})
    {
        QStringList warunki;
        for (const auto& [nazwa, tabela, kolumna] : indeksy) {
            DB->execSql(QStringLiteral("DROP INDEX ") + QLatin1String(nazwa));
            warunki << QStringLiteral("(I.RDB$INDEX_NAME = '%1' AND I.RDB$RELATION_NAME = '%2' AND "
                                      "S.RDB$FIELD_NAME = '%3')")
                           .arg(QLatin1String(nazwa), QLatin1String(tabela), QLatin1String(kolumna));
        }
        const auto ile = [&] {
            return wartosc(
                       "SELECT COUNT(*) FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = "
                       "I.RDB$INDEX_NAME WHERE " +
                       warunki.join(QStringLiteral(" OR ")))
                .toInt();
        };
        ASSERT_EQ(ile(), 0);
        for (int przebieg = 1; przebieg <= 2; ++przebieg) {
            ScriptedMessages boxes;
            EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy) << przebieg;
            EXPECT_EQ(boxes->texts(), QStringList()) << przebieg;
            EXPECT_EQ(ile(), int(indeksy.size())) << przebieg;
            if (dalej)
                dalej(przebieg);
            k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", wersja);
            DB->execSql("DELETE FROM WERSJA_BAZY");
        }
    }
    QStringList widoki()
    {
        DB->clearMetadataCache();
        return DB->viewNames();
    }
    // Each view replaced by one of the same columns that reads nothing of the documents; `przed` runs while
    // there are none.
    void zastapWidoki(const std::function<void()>& przed = {})
    {
        const QStringList nazwy = widoki();
        ASSERT_EQ(nazwy.size(), 19);
        QMap<QString, QStringList> kolumnyWidokow;
        for (const QString& w : nazwy)
            kolumnyWidokow[w] = kolumny(*DB, w);
        QStringList zostaly = nazwy;
        for (int proba = 0; proba < 20 && !zostaly.isEmpty(); ++proba)
            for (const QString& w : QStringList(zostaly))
                try {
                    DB->execSql("DROP VIEW " + w);
                    zostaly.removeOne(w);
                } catch (const std::exception&) {
                    // still read by another view: dropped in a later pass
                }
        ASSERT_TRUE(zostaly.isEmpty()) << zostaly.join(' ').toStdString();
        if (przed)
            przed();
        for (auto it = kolumnyWidokow.begin(); it != kolumnyWidokow.end(); ++it) {
            QStringList wartosci;
            for (int i = 0; i < it.value().size(); ++i)
                wartosci << "CAST(NULL AS INTEGER)";
            DB->execSql("CREATE VIEW " + it.key() + " (" + it.value().join(", ") + ") AS SELECT " +
                        wartosci.join(", ") + " FROM RDB$DATABASE");
        }
    }
};

} // namespace

TEST_F(Lancuch, RunAgainWithoutVersionKeepsEveryCounterAndRow)
{
    // A used database: counters advanced, documents stored, a scheme whose pattern was never set.
    przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
    DB->execSql(
        "UPDATE NUMERACJE SET AKTUALNY_NUMER = 57, NRFAKTURYPR = 5, NR_RRFUN = 7, NR_KP = 3, NR_PKPIR = 9");
    DB->execSql("INSERT INTO NUMERACJE (ID_NUMERACJI, FORMAT, AKTUALNY_NUMER, NRFAKTURYPR, NRFAKTURYEXPO, "
                "NRFAKTURYZAL, NRFAKTURYKOR, NRFAKTURYWEW, NRNOTYKOR, NR_NK, NR_RRFUN) "
                "VALUES (2, '#N/#YYYY', 4000000000, 2, 2, 2, 2, 2, 2, 2, 2)");
    DB->execSql(
        "INSERT INTO FAKTURY (NR_FAKTURY, NETTO, UWAGI, DODATKOWYTEKST) VALUES ('56/03/2024', 100, :U, :D)",
        {{"U", QString(500, 'u')}, {"D", "dodatkowy"}});
    DB->execSql("INSERT INTO KONTRAHENCI (IDENT, PESEL, SWIFT) VALUES ('K', '02270803628', 'BIC')");
    DB->execSql("INSERT INTO KSIEGA (NR_KSIEGA, KWOTA) VALUES ('1', 12.5)");
    DB2->execSql("INSERT INTO POZYCJE (LP, NAZWA, RABATOLD) VALUES (1, 'x', 5)");
    k7::IniFile(ini()).deleteKey("ADMIN", "DB_VER");
    // Every step run a second time adds no constraint and no index (the engine adds a NOT NULL
    // constraint at each ALTER of a column that has one already).
    const auto ograniczenia = [&] {
        QStringList o;
        k7::db::Query q(DB.get(),
                        "SELECT TRIM(RDB$RELATION_NAME) || ' ' || TRIM(RDB$CONSTRAINT_TYPE) || ' ' || "
                        "COALESCE(TRIM(RDB$INDEX_NAME), '') FROM RDB$RELATION_CONSTRAINTS ORDER BY 1");
        q.open();
        for (q.first(); !q.eof(); q.next())
            o << q.field(0)->asString();
        o << QString::number(wartosc("SELECT COUNT(*) FROM RDB$INDICES").toInt()) + " indexes";
        return o;
    };
    const QStringList przed = ograniczenia();
    ASSERT_GE(przed.count("NUMERACJE NOT NULL "), 9);

    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(dbVer(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(ograniczenia(), przed);

    k7::db::Query Q(DB.get(), "SELECT * FROM NUMERACJE ORDER BY ID_NUMERACJI");
    Q.open();
    ASSERT_EQ(Q.recordCount(), 2);
    EXPECT_EQ(Q.fieldByName("AKTUALNY_NUMER")->value().toLongLong(), 57);
    EXPECT_EQ(Q.fieldByName("NRFAKTURYPR")->asInteger(), 5);
    EXPECT_EQ(Q.fieldByName("NR_RRFUN")->asInteger(), 7);
    EXPECT_EQ(Q.fieldByName("NR_KP")->asInteger(), 3);
    EXPECT_EQ(Q.fieldByName("NR_PKPIR")->asInteger(), 9);
    Q.next();
    EXPECT_EQ(Q.fieldByName("AKTUALNY_NUMER")->value().toLongLong(), 4000000000LL);
    Q.close();
    EXPECT_EQ(wartosc("SELECT UWAGI FROM FAKTURY").toString(), QString(500, 'u'));
    EXPECT_EQ(wartosc("SELECT DODATKOWYTEKST FROM FAKTURY").toString(), "dodatkowy");
    EXPECT_EQ(wartosc("SELECT PESEL FROM KONTRAHENCI").toString(), "02270803628");
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM KSIEGA").toInt(), 1);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM ZDARZENIA").toInt(), 5);
    EXPECT_EQ(widoki().size(), 19);
    EXPECT_EQ(DB2->selectValue("SELECT RABATOLD FROM POZYCJE").toInt(), 5);
}

TEST_F(Lancuch, CountersOfAVersionZeroDatabaseSurviveTheNewCounterColumn)
{
    przygotuj(WzorceBaz::instance().wersja0(), -1);
    DB->execSql("UPDATE NUMERACJE SET AKTUALNY_NUMER = 57");
    // A scheme without a pattern keeps its counter too: the pattern becomes the default first.
    DB->execSql("INSERT INTO NUMERACJE (ID_NUMERACJI, AKTUALNY_NUMER) VALUES (2, 12)");
    DB->execSql("INSERT INTO NUMERACJE (ID_NUMERACJI) VALUES (3)");
    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(kolumna("NUMERACJE", "AKTUALNY_NUMER").typeName, "BIGINT");
    k7::db::Query Q(DB.get(), "SELECT ID_NUMERACJI, FORMAT, AKTUALNY_NUMER, NRFAKTURYPR, NR_NK, NR_RRFUN "
                              "FROM NUMERACJE ORDER BY ID_NUMERACJI");
    Q.open();
    const struct
    {
        qint64 numer;
        int pr;
    } oczekiwane[] = {{57, 1}, {12, 1}, {1, 1}};
    for (const auto& o : oczekiwane) {
        EXPECT_EQ(Q.fieldByName("AKTUALNY_NUMER")->value().toLongLong(), o.numer);
        EXPECT_EQ(Q.fieldByName("FORMAT")->asString(), "#N/#MM/#YYYY");
        EXPECT_EQ(Q.fieldByName("NRFAKTURYPR")->asInteger(), o.pr);
        EXPECT_EQ(Q.fieldByName("NR_NK")->asInteger(), 1);
        EXPECT_EQ(Q.fieldByName("NR_RRFUN")->asInteger(), 1);
        Q.next();
    }
}

TEST_F(Lancuch, CurrentVersionRunsNoStatement)
{
    przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
    DB->execSql("DROP VIEW V_PKPIR_ALL");
    DB->execSql("ALTER TABLE KONTRAHENCI DROP PESEL");
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_FALSE(widoki().contains("V_PKPIR_ALL"));
    EXPECT_FALSE(kolumny(*DB, "KONTRAHENCI").contains("PESEL"));
}

// The database keeps the version for every workstation: one without a copy (a new folder), with an older
// copy or with a copy of 0 runs no step on a database the chain has raised. A database from before the
// version table, raised by a workstation that kept the version in its copy, takes that copy as its record,
// so that a new folder then runs no step either. Every pass that changed the version is counted.
TEST_F(Lancuch, TheDatabaseKeepsTheVersionForEveryWorkstation)
{
    przygotuj(WzorceBaz::instance().aktualne(), -1);
    k7::IniFile(ini()).deleteKey("ADMIN", "DB_VER");
    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy) << "nothing recorded, no copy: the whole chain";
    EXPECT_EQ(WersjaWBazie(*DB), AktualnaWersjaBazy);
    EXPECT_EQ(PrzebiegiLancucha(*DB), 1);
    QStringList kroki;
    UstawPunktKrokow([&](const QString& krok, bool koniec) {
        if (!koniec)
            kroki << krok;
    });
    const std::pair<const char*, std::optional<int>> kopie[] = {{"a new folder", std::nullopt},
                                                                {"an older copy", 20},
                                                                {"a copy of 0", 0},
                                                                {"the current copy", AktualnaWersjaBazy}};
    const auto start = [&](std::optional<int> kopia) {
        if (kopia)
            k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", *kopia);
        else
            k7::IniFile(ini()).deleteKey("ADMIN", "DB_VER");
        kroki.clear();
        return aktualizuj();
    };
    for (const auto& [kto, kopia] : kopie) {
        EXPECT_EQ(start(kopia), AktualnaWersjaBazy) << kto;
        EXPECT_EQ(kroki, QStringList()) << kto;
        EXPECT_EQ(PrzebiegiLancucha(*DB), 1) << kto;
        EXPECT_EQ(dbVer(), AktualnaWersjaBazy) << kto << ": the copy follows the database";
    }
    DB->execSql("DELETE FROM WERSJA_BAZY");
    EXPECT_EQ(start(AktualnaWersjaBazy), AktualnaWersjaBazy);
    EXPECT_EQ(kroki, QStringList());
    EXPECT_EQ(WersjaWBazie(*DB), AktualnaWersjaBazy) << "the copy became the database's record";
    EXPECT_EQ(start(std::nullopt), AktualnaWersjaBazy);
    EXPECT_EQ(kroki, QStringList()) << "a new folder after it";
    UstawPunktKrokow({});
    EXPECT_EQ(boxes->texts(), QStringList());
}

// Another workstation holds the version while it upgrades: this one waits with the notice, and then goes
// on from the version the other one reached.
TEST_F(Lancuch, AWorkstationFindingAnotherOneUpgradingWaitsWithANotice)
{
    przygotuj(WzorceBaz::instance().aktualne(), -1);
    k7::IniFile(ini()).deleteKey("ADMIN", "DB_VER");
    UtworzTabeleWersji(*DB);
    k7::db::RowLock inny(DB->database(), "SYSDBA", QString());
    ASSERT_TRUE(inny.tryLock(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = %1, PRZEBIEGI = PRZEBIEGI + 1")
                                 .arg(AktualnaWersjaBazy)));
    QTimer::singleShot(400, [&inny] { inny.commit(); });
    ScriptedMessages boxes;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_GE(t.elapsed(), 350) << "waited for the other workstation";
    EXPECT_FALSE(inny.isHeld());
    QStringList uwagi;
    for (const k7::MessageRecord& r : boxes->records())
        if (r.kind == k7::MessageRecord::Kind::Notice)
            uwagi << r.text;
    EXPECT_EQ(uwagi, QStringList{"Inne stanowisko aktualizuje bazę danych…"});
    EXPECT_EQ(boxes->texts(), QStringList()) << "a notice, no box";
    EXPECT_EQ(PrzebiegiLancucha(*DB), 1) << "no pass of its own after the other one's";
}

TEST_F(Lancuch, VersionSevenStartsAtTheSellerColumns)
{
    // A file at version 5 (what steps 1 to 5 leave, except the notes table, so that a run of step 1
    // would show).
    przygotuj(WzorceBaz::instance().wersja0(), 7);
    for (const char* sql :
         {"ALTER TABLE NUMERACJE ADD NR_NK INT", "UPDATE NUMERACJE SET NR_NK = 1",
          "ALTER TABLE FAKTURY ADD LICZOD VARCHAR(10)", "ALTER TABLE FAKTURY ADD KURSZ VARCHAR(20)",
          "CREATE TABLE ADMIN1 ( id CHAR, logo BLOB)", "CREATE TABLE PODPIS ( id CHAR, logo BLOB)",
          "CREATE TABLE POZYCJEWD (NR_FAKTURY VARCHAR(25) NOT NULL, LP INTEGER NOT NULL)"})
        DB->execSql(sql);
    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    const QStringList s = kolumny(*DB, "SPRZEDAWCY");
    for (const char* k : {"SWIFT", "ADRES_BANKU", "WWW", "SKYPE", "PESEL", "LOGO"})
        EXPECT_TRUE(s.contains(k)) << k;
    EXPECT_EQ(kolumna("SPRZEDAWCY", "PESEL").typeName, "BIGINT");
    EXPECT_EQ(kolumna("FAKTURY", "ZAMOWIENIE").length, 255);
    EXPECT_FALSE(DB->tableExists("NOTYKSG"));
    EXPECT_EQ(widoki().size(), 19);
}

TEST_F(Lancuch, LoggedFailureWritesTheRetryVersionAndEndsThePass)
{
    // A wider order column cannot be narrowed: step 7 fails on its second statement.
    przygotuj(WzorceBaz::instance().aktualne(), 10);
    DB->execSql("ALTER TABLE FAKTURY_PROFORMA ALTER ZAMOWIENIE TYPE VARCHAR(300)");
    DB->execSql("DROP TABLE UWAGI_OBRAZ");
    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), 10);
    EXPECT_EQ(dbVer(), 10);
    // One box, naming the step; the log keeps the step's record with the engine's text.
    EXPECT_EQ(boxes->texts(), QStringList{TekstNieukonczonejAktualizacji("UPDATEBAZ_10")});
    EXPECT_TRUE(log().contains(" From: UPDATEBAZ_10\n")) << log().toStdString();
    EXPECT_TRUE(log().contains("MESSAGE: EDatabaseError:"));
    // Later steps wait for the next start.
    EXPECT_FALSE(DB->tableExists("UWAGI_OBRAZ"));
}

TEST_F(Lancuch, FailedCounterReworkKeepsVersionTwelveAndTheCounters)
{
    // The rework fails inside the step: the step's record carries the routine's failure; the counters stay.
    przygotuj(WzorceBaz::instance().wersja0(), 12);
    DB->execSql("UPDATE NUMERACJE SET AKTUALNY_NUMER = 57");
    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), 12);
    EXPECT_EQ(dbVer(), 12);
    EXPECT_EQ(boxes->texts(), QStringList{TekstNieukonczonejAktualizacji("UPDATEBAZ_12")});
    EXPECT_TRUE(log().contains(" From: UPDATEBAZ_12\n")) << log().toStdString();
    EXPECT_TRUE(log().contains("Script_ALTER_NUMERACJE(): EDatabaseError:")) << log().toStdString();
    EXPECT_EQ(wartosc("SELECT AKTUALNY_NUMER FROM NUMERACJE").toInt(), 57);
}

TEST_F(Lancuch, IntegrityConstraintIsDroppedOnlyByTheStepAtSixteen)
{
    const struct
    {
        int wersja;
        bool zostaje;
    } przypadki[] = {{16, false}, {19, true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wersja);
        przygotuj(WzorceBaz::instance().aktualne(), p.wersja);
        DB->execSql(
            "ALTER TABLE FAKTURY_KORYG ADD CONSTRAINT INTEG_47 CHECK (NETTO IS NULL OR NETTO > -1000000)");
        // Step 14 adds what is missing from the export invoice from 17 onward.
        DB->execSql("ALTER TABLE FAKTURY_EXPO DROP FORMA_PL");
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        EXPECT_EQ(
            wartosc("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'INTEG_47'")
                .toInt(),
            p.zostaje ? 1 : 0);
        EXPECT_TRUE(kolumny(*DB, "FAKTURY_EXPO").contains("FORMA_PL"));
        TearDown();
    }
}

TEST_F(Lancuch, OwnBaseSchemaHasNoConstraintForTheDropToFind)
{
    przygotuj(WzorceBaz::instance().wersja0(), -1);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'INTEG_47'")
                  .toInt(),
              0);
}

TEST_F(Lancuch, StepTwentyOnExistingEventsAppendsNone)
{
    przygotuj(WzorceBaz::instance().aktualne(), 33);
    DB->execSql("DELETE FROM ZDARZENIA WHERE IDENT = :I", {{"I", "Lista płac"}});
    DB->execSql("INSERT INTO ZDARZENIA (IDENT) VALUES ('Własne')");
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM ZDARZENIA").toInt(), 5);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM ZDARZENIA WHERE IDENT = :I", {{"I", "Lista płac"}}).toInt(), 0);
    EXPECT_EQ(widoki().size(), 19);
}

TEST_F(Lancuch, QuietFailureKeepsTheVersionAndLogsItsCause)
{
    // A wider text column cannot be narrowed: step 21 fails and stays at 34, and says so.
    przygotuj(WzorceBaz::instance().aktualne(), 34);
    DB->execSql("ALTER TABLE FAKTURY ALTER DODATKOWYTEKST TYPE VARCHAR(2000)");
    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), 34);
    EXPECT_EQ(dbVer(), 34);
    EXPECT_EQ(boxes->texts(), QStringList{TekstNieukonczonejAktualizacji("UPDATEBAZ_34")});
    EXPECT_TRUE(log().contains(" From: UPDATEBAZ_34\n")) << log().toStdString();
    EXPECT_TRUE(log().contains("DODATKOWYTEKST")) << log().toStdString();
}

TEST_F(Lancuch, FailedViewKeepsTheStepForTheNextStart)
{
    // A table in the way of one of the nine views: that script fails with its box and the step stays
    // at its start, though the last script succeeded.
    przygotuj(WzorceBaz::instance().aktualne(), 30);
    DB->execSql("DROP VIEW V_REJESTR_FAKTUR_ALL_SUMAN");
    DB->execSql("DROP VIEW V_REJESTR_FAKTUR_ALLN");
    DB->execSql("CREATE TABLE V_REJESTR_FAKTUR_ALLN (X INTEGER)");
    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), 30);
    EXPECT_EQ(dbVer(), 30);
    EXPECT_TRUE(widoki().contains("V_ZESTAWIENIE_FAKTUR_ALL"));
    EXPECT_EQ(boxes->texts(), QStringList{TekstNieukonczonejAktualizacji("UPDATEBAZ_11")});
    EXPECT_TRUE(log().contains(" From: UPDATEBAZ_11\n")) << log().toStdString();
    EXPECT_TRUE(log().contains("Script_V_REJESTR_FAKTUR_ALL(): EDatabaseError:")) << log().toStdString();
    // Out of the way, the next start finishes.
    DB->execSql("DROP TABLE V_REJESTR_FAKTUR_ALLN");
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(widoki().size(), 19);
}

// The registers tell a final settlement by a column of its own: the advances stored before it existed
// take it from the settlement file, and a run over a database that has it changes no stored mark.
TEST_F(Lancuch, StoredFinalSettlementsAreMarkedFromTheSettlementFile)
{
    przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
    for (const char* w : {"V_PKPIR_ZAL", "V_ZESTAWIENIE_FAKTUR_ZAL", "V_REJESTR_FAKTUR_ZALN", "V_NALEZNOSCI",
                          "V_ZAL_ROZLICZENIE", "V_ZAL_LANCUCH"})
        DB->execSql(QStringLiteral("DROP VIEW ") + QLatin1String(w));
    DB->execSql("ALTER TABLE FAKTURY_ZAL DROP KONCOWA");
    k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 38);
    for (const auto& [nr, licznik] :
         {std::pair{"1/12/2026/ZAL", 1}, std::pair{"2/12/2026/ZALK", 2}, std::pair{"3/12/2026/ZAL", 3}})
        DB->execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NUMERFAKT) VALUES (:NR, :L)",
                    {{"NR", nr}, {"L", licznik}});
    ZapiszRozliczenieZaliczki("2/12/2026/ZALK", 2, true);
    // Only its counter recorded, as older installs did.
    k7::IniFile(PlikRozliczenZaliczek()).writeString("AAA", "3", "1");

    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    const auto koncowe = [&] {
        QStringList k;
        k7::db::Query q(DB.get(), "SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE KONCOWA = 1 ORDER BY NR_F_ZAL");
        q.open();
        for (q.first(); !q.eof(); q.next())
            k << q.field(0)->asString();
        return k;
    };
    EXPECT_EQ(koncowe(), (QStringList{"2/12/2026/ZALK", "3/12/2026/ZAL"}));
    EXPECT_EQ(widoki().size(), 19);

    DB->execSql("UPDATE FAKTURY_ZAL SET KONCOWA = 0 WHERE NR_F_ZAL = '3/12/2026/ZAL'");
    k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 38);
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(koncowe(), QStringList{"2/12/2026/ZALK"});
}

TEST_F(Lancuch, LogoOfOlderVersionsGoesToTheRememberedSeller)
{
    QImage obraz(4, 3, QImage::Format_RGB32);
    obraz.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    obraz.save(&b, "PNG");

    for (const bool logo : {false, true}) {
        SCOPED_TRACE(logo);
        przygotuj(WzorceBaz::instance().aktualne(), 15);
        DB->execSql("ALTER TABLE SPRZEDAWCY DROP LOGO");
        DB->execSql("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES ('Inny', 1)");
        DB->execSql("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES (:I, 1)", {{"I", "Firma Ś"}});
        DB->execSql("INSERT INTO ADMIN1 (ID, LOGO) VALUES ('1', :L)", {{"L", png}});
        k7::IniFile(ini()).writeBool("Admin", "Logo", logo);
        k7::IniFile(ini()).writeString("MainForm", "Id_sprzed", "Firma Ś");
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        const QByteArray zapisany =
            wartosc("SELECT LOGO FROM SPRZEDAWCY WHERE IDENT = :I", {{"I", "Firma Ś"}}).toByteArray();
        EXPECT_EQ(zapisany.isEmpty(), !logo);
        if (logo) {
            QImage wczytany;
            ASSERT_TRUE(wczytany.loadFromData(zapisany, "BMP"));
            EXPECT_EQ(wczytany.size(), obraz.size());
        }
        EXPECT_TRUE(wartosc("SELECT LOGO FROM SPRZEDAWCY WHERE IDENT = 'Inny'").isNull());
        TearDown();
        QFile::remove(ini());
    }
}

TEST_F(Lancuch, MainDatabaseOutOfReachRunsNoStep)
{
    przygotuj(WzorceBaz::instance().aktualne(), 0);
    k7::db::Connection brak(folder.filePath("db/brak.fdb"));
    ScriptedMessages boxes;
    EXPECT_EQ(AktualizujBaze(brak, *DB2, ini()), -1);
    EXPECT_EQ(dbVer(), 0);
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(boxes->texts()[0], k7::failureText(k7::EDatabaseError(QString())));
}

TEST_F(Lancuch, VersionThirtySixGetsTheIdentifierOrderIndexesOnce)
{
    przygotuj(WzorceBaz::instance().aktualne(), 36);
    DB->execSql("DROP INDEX IX_KONTRAHENCI_IDENT_LOWER");
    DB->execSql("DROP INDEX IX_TOWARY_IDENT_LOWER");
    DB->execSql("INSERT INTO KONTRAHENCI (IDENT) VALUES ('Łuk')");
    DB->execSql("INSERT INTO TOWARY (IDENT) VALUES ('Śruba')");
    const QString indeksy = "SELECT RDB$RELATION_NAME, RDB$EXPRESSION_SOURCE FROM RDB$INDICES "
                            "WHERE RDB$INDEX_NAME IN ('IX_KONTRAHENCI_IDENT_LOWER', 'IX_TOWARY_IDENT_LOWER') "
                            "ORDER BY RDB$INDEX_NAME";
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        SCOPED_TRACE(przebieg ? "again without a version" : "from version 36");
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        EXPECT_EQ(dbVer(), AktualnaWersjaBazy);
        EXPECT_EQ(boxes->texts(), QStringList());
        DB->clearMetadataCache();
        k7::db::Query Q(DB.get(), indeksy);
        Q.open();
        ASSERT_EQ(Q.recordCount(), 2);
        EXPECT_EQ(Q.fieldByName("RDB$RELATION_NAME")->asString().trimmed(), "KONTRAHENCI");
        EXPECT_EQ(Q.fieldByName("RDB$EXPRESSION_SOURCE")->asString(), "(lower(ident))");
        Q.next();
        EXPECT_EQ(Q.fieldByName("RDB$RELATION_NAME")->asString().trimmed(), "TOWARY");
        EXPECT_EQ(Q.fieldByName("RDB$EXPRESSION_SOURCE")->asString(), "(lower(ident))");
        Q.close();
        k7::IniFile(ini()).deleteKey("ADMIN", "DB_VER");
    }
    EXPECT_EQ(wartosc("SELECT IDENT FROM KONTRAHENCI WHERE lower(ident) = 'łuk'").toString(), "Łuk");
    EXPECT_EQ(wartosc("SELECT IDENT FROM TOWARY WHERE lower(ident) >= 'śr'").toString(), "Śruba");
}

// The engine's page cache size goes into the file's header: the file opened afresh has it.
TEST_F(Lancuch, VersionThirtySevenWritesThePageCacheSize)
{
    przygotuj(WzorceBaz::instance().aktualne(), 37);
    const QString plik = DB->database();
    auto bufory = [&] {
        DB->close();
        DB2->close();
        k7::db::Connection c(plik);
        c.open();
        return c.selectValue("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE").toInt();
    };
    DB->close();
    k7::db::Connection::setPageBuffers(plik, "SYSDBA", QString(), 0); // the engine's default
    ASSERT_LT(bufory(), k7::db::Connection::kPageBuffers);
    DB->open();
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(dbVer(), AktualnaWersjaBazy);
    EXPECT_EQ(bufory(), k7::db::Connection::kPageBuffers);
}

// ---- the DDL routines on their own ----

TEST_F(Lancuch, CreatingAnExistingViewLogsUnderTheRoutineName)
{
    przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
    k7::db::SqlCommand update_db(DB.get());
    const struct
    {
        bool (*skrypt)(k7::db::SqlCommand&);
        const char* origin;
    } przypadki[] = {{Script_V_PKPIR, "Script_V_PKPIR()"},
                     {Script_V_REJESTR_FAKTUR_VAT, "Script_V_REJESTR_FAKTUR_VAT()"},
                     {Script_V_REJESTR_FAKTUR_VAT_SUMA, "Script_V_REJESTR_FAKTUR_VAT_SUMA()"},
                     {Script_V_REJESTR_FKTR_KORYGUJACYCH_SUM, "Script_V_REJESTR_FKTR_KORYGUJACYCH_SUM()"},
                     {Script_V_REJESTR_FAKTUR_ALL, "Script_V_REJESTR_FAKTUR_ALL()"},
                     {Script_V_REJESTR_FAKTUR_ALL_SUMA, "Script_V_REJESTR_FAKTUR_ALL_SUMA()"},
                     {Script_Ksiega, "Script_Ksiega()"}};
    for (const auto& p : przypadki) {
        ScriptedMessages boxes;
        EXPECT_FALSE(p.skrypt(update_db)) << p.origin;
        EXPECT_EQ(boxes->texts().size(), 1) << p.origin;
        EXPECT_TRUE(log().contains(QString(" From: ") + p.origin + "\r\n")) << p.origin;
    }
    // A drop of a view another one reads fails the same way and changes nothing.
    ScriptedMessages boxes;
    Script_DROP_V_PKPIR(update_db);
    EXPECT_TRUE(log().contains(" From: Script_DROP_V_PKPIR()\r\n")) << log().toStdString();
    EXPECT_EQ(widoki().size(), 19);
}

TEST_F(Lancuch, AlterNumeracjeOnATableWithoutTheCounterAddsIt)
{
    przygotuj(WzorceBaz::instance().wersja0(), -1);
    DB->execSql("ALTER TABLE NUMERACJE ADD NR_NK INT");
    DB->execSql("ALTER TABLE NUMERACJE DROP AKTUALNY_NUMER");
    k7::db::SqlCommand update_db(DB.get());
    ScriptedMessages boxes;
    EXPECT_TRUE(Script_ALTER_NUMERACJE(update_db));
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(kolumna("NUMERACJE", "AKTUALNY_NUMER").typeName, "BIGINT");
    EXPECT_EQ(wartosc("SELECT AKTUALNY_NUMER FROM NUMERACJE").toInt(), 1);
}

TEST_F(Lancuch, AlterNumeracjeWidensTheCounterInPlaceUnderADependentView)
{
    // The counter is never dropped, so a view reading it is no obstacle and its value stays.
    przygotuj(WzorceBaz::instance().wersja0(), -1);
    DB->execSql("ALTER TABLE NUMERACJE ADD NR_NK INT");
    DB->execSql("UPDATE NUMERACJE SET AKTUALNY_NUMER = 57");
    DB->execSql("CREATE VIEW V_LICZNIK (N) AS SELECT AKTUALNY_NUMER FROM NUMERACJE");
    k7::db::SqlCommand update_db(DB.get());
    ScriptedMessages boxes;
    EXPECT_TRUE(Script_ALTER_NUMERACJE(update_db));
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(kolumna("NUMERACJE", "AKTUALNY_NUMER").typeName, "BIGINT");
    EXPECT_EQ(wartosc("SELECT N FROM V_LICZNIK").toInt(), 57);
    DB->execSql("INSERT INTO NUMERACJE (ID_NUMERACJI, FORMAT, NRFAKTURYPR, NRFAKTURYEXPO, NRFAKTURYZAL, "
                "NRFAKTURYKOR, NRFAKTURYWEW, NRNOTYKOR, NR_NK) VALUES (2, 'X', 1, 1, 1, 1, 1, 1, 1)");
    EXPECT_EQ(wartosc("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 2").toInt(), 1)
        << "a new scheme starts at 1";
}

// Version 40 makes every view of the documents again from this release's texts: a database of version 39
// whose views say something else gets them all, and the register of a chain of corrections reads the
// state each correction leaves.
TEST_F(Lancuch, VersionFortyMakesEveryDocumentViewAgain)
{
    przygotuj(WzorceBaz::instance().aktualne(), 39);
    zastapWidoki();

    DB->execSql("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, LICZOD) VALUES ('A/1', :D, 1, 'netto')",
                {{"D", QDate(2026, 12, 1)}});
    DB->execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) "
                "VALUES ('A/1', 1, '23', 1000, 230, 1230)");
    for (const auto& [nr, dzien, netto] : {std::tuple{"K/1", 10, 800}, std::tuple{"K/2", 20, 900}}) {
        DB->execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST) VALUES (:NR, 'A/1', :D)",
                    {{"NR", nr}, {"D", QDate(2026, 12, dzien)}});
        DB->execSql("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) "
                    "VALUES (:NR, 1, '23', :N, :V, :B)",
                    {{"NR", nr}, {"N", netto}, {"V", netto * 0.23}, {"B", netto * 1.23}});
    }

    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(widoki().size(), 19);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$VIEW_SOURCE CONTAINING 'RDB$DATABASE' "
                      "AND RDB$SYSTEM_FLAG = 0")
                  .toInt(),
              0);
    EXPECT_EQ(wartosc("SELECT KWOTA_NETTO_STAWKA_23 FROM V_REJESTR_FAKTUR_ALL_SUMAN WHERE NR_FAKTURY = 'K/2'")
                  .toDouble(),
              100.0);
    EXPECT_EQ(wartosc("SELECT SUM(KWOTA_VAT_STAWKA_23) FROM V_REJESTR_FAKTUR_ALL_SUMAN").toDouble(), 207.0);
    EXPECT_EQ(dbVer(), AktualnaWersjaBazy);
}

// Version 41: the corrections of a database of version 40 get their place in the order they were made in
// (by the earlier rule: issue date, then number) and their differences per rate as the editor computes them;
// the register reads those. Run again, it adds nothing.
TEST_F(Lancuch, VersionFortyOneStoresTheOrderAndRatesOfStoredCorrections)
{
    przygotuj(WzorceBaz::instance().aktualne(), 40);
    zastapWidoki([&] {
        DB->execSql("DROP TABLE KORYG_STAWKI");
        DB->execSql("ALTER TABLE FAKTURY_KORYG DROP KOLEJNOSC");
    });
    // 1000,00 at 23 % and three lines of 500,05 at 8 % (40,00 VAT each; 120,01 on the rate's sum).
    DB->execSql("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, LICZOD) VALUES ('A/1', :D, 1, 'netto')",
                {{"D", QDate(2026, 12, 1)}});
    const auto linia = [&](const char* tabela, const char* kolumna, const char* nr, int lp, const char* vat,
                           double n, double v) {
        DB->execSql(QStringLiteral("INSERT INTO %1 (%2, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES (:NR, :LP, "
                                   ":VAT, :N, :V, :B)")
                        .arg(tabela, kolumna),
                    {{"NR", nr}, {"LP", lp}, {"VAT", vat}, {"N", n}, {"V", v}, {"B", n + v}});
    };
    linia("WYST_POZYCJE", "NR_FAKTURY", "A/1", 1, "23", 1000, 230);
    for (int lp = 2; lp <= 4; ++lp)
        linia("WYST_POZYCJE", "NR_FAKTURY", "A/1", lp, "8", 500.05, 40);
    // Two corrections of one day: 10/KOR lowers the 23 % line to 900,00, 9/KOR (before it by number) to
    // 950,00; the 8 % lines stay.
    for (const auto& [nr, netto] : {std::pair{"10/KOR", 900.0}, std::pair{"9/KOR", 950.0}}) {
        DB->execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST) VALUES (:NR, 'A/1', :D)",
                    {{"NR", nr}, {"D", QDate(2026, 12, 10)}});
        linia("WYST_POZYCJE_KORYG", "NR_F_KORYG", nr, 1, "23", netto, netto * 0.23);
        for (int lp = 2; lp <= 4; ++lp)
            linia("WYST_POZYCJE_KORYG", "NR_F_KORYG", nr, lp, "8", 500.05, 40);
    }

    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_GE(AktualnaWersjaBazy, 41);
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(widoki().size(), 19);
    EXPECT_EQ(wartosc("SELECT KOLEJNOSC FROM FAKTURY_KORYG WHERE NR_F_KORYG = '9/KOR'").toInt(), 1);
    EXPECT_EQ(wartosc("SELECT KOLEJNOSC FROM FAKTURY_KORYG WHERE NR_F_KORYG = '10/KOR'").toInt(), 2);
    const auto stawki = [&](const char* nr) {
        k7::db::Query q(DB.get(), "SELECT * FROM V_REJESTR_FKTR_KOR_SUMN WHERE NR_FAKTURY = :NR");
        q.paramByName("NR")->setAsString(nr);
        q.open();
        return QStringList{QString::number(q.fieldByName("KWOTA_NETTO_STAWKA_23")->asFloat()),
                           QString::number(q.fieldByName("KWOTA_VAT_STAWKA_23")->asFloat()),
                           QString::number(q.fieldByName("KWOTA_NETTO_STAWKA_8")->asFloat()),
                           QString::number(q.fieldByName("KWOTA_VAT_STAWKA_8")->asFloat())};
    };
    // 9/KOR: 1000 -> 950 (-50,00 / -11,50); 10/KOR: 950 -> 900 (-50,00 / -11,50); 8 % untouched by both.
    for (const char* nr : {"9/KOR", "10/KOR"})
        EXPECT_EQ(stawki(nr), (QStringList{"-50", "-11.5", "0", "0"})) << nr;
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM KORYG_STAWKI").toInt(), 4);

    k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 40);
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM KORYG_STAWKI").toInt(), 4);
    EXPECT_EQ(wartosc("SELECT KOLEJNOSC FROM FAKTURY_KORYG WHERE NR_F_KORYG = '10/KOR'").toInt(), 2);
}

// Version 41: the receipts and corrections of a document are found by its number through an index, and the
// views of this release (what is still due among them) are made again; a second run adds nothing.
TEST_F(Lancuch, VersionFortyOneIndexesWhatIsStillDueAndMakesItsViews)
{
    przygotuj(WzorceBaz::instance().aktualne(), 40);
    for (const char* w : {"V_ZESTAWIENIE_FAKTUR_ZAL", "V_NALEZNOSCI"})
        DB->execSql(QStringLiteral("DROP VIEW ") + QLatin1String(w));
    indeksyKroku(
        40,
        {{"IX_KP_FAKTURA", "KP", "FAKTURA"}, {"IX_FAKTURY_KORYG_NR_FAKTURY", "FAKTURY_KORYG", "NR_FAKTURY"}},
        [&](int przebieg) {
            EXPECT_EQ(widoki().size(), 19) << przebieg;
            EXPECT_TRUE(widoki().contains("V_NALEZNOSCI")) << przebieg;
        });
}

// Version 49: the documents naming a number and the next member of an advance chain are found through an
// index (the checks run under the numbering's lock); a second run adds nothing.
TEST_F(Lancuch, VersionFortyNineIndexesWhatNamesANumber)
{
    przygotuj(WzorceBaz::instance().aktualne(), 49);
    indeksyKroku(49, {{"IX_FAKTURY_ZAL_NR_POD", "FAKTURY_ZAL", "NR_POD"},
                      {"IX_FAKTURY_NOTY_NR_FAKTURY", "FAKTURY_NOTY", "NR_FAKTURY"}});
}

// Version 50: a purchase's lines are found through an index on its number; a second run adds nothing.
TEST_F(Lancuch, VersionFiftyIndexesThePurchaseLinesByTheirDocument)
{
    przygotuj(WzorceBaz::instance().aktualne(), 50);
    indeksyKroku(50, {{"IX_POZYCJE_ZAK_NR_FAKTURY", "POZYCJE_ZAK", "NR_FAKTURY"}});
}

// Versions 53 and 54: step 52 now gives every table its identity, so they make them again only where one
// is missing (a database that took 52 from an earlier release); a whole set is left as it is.
TEST_F(Lancuch, IdentitiesAreMadeAgainAfterFiftyTwoOnlyWhereOneIsMissing)
{
    przygotuj(WzorceBaz::instance().aktualne(), 53);
    const auto zrodlo = [&] {
        return DB
            ->selectValue("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TI_FAKTURY'")
            .toString();
    };
    const auto doWersji = [&](int wersja) {
        k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", wersja);
        DB->execSql("DELETE FROM WERSJA_BAZY");
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy) << wersja;
        EXPECT_EQ(boxes->texts(), QStringList()) << wersja;
    };
    // A trigger of a body of its own marks whether the identities were made again.
    DB->execSql("CREATE OR ALTER TRIGGER TI_FAKTURY FOR FAKTURY ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                "IF (NEW.ID_DOKUMENTU IS NULL) THEN NEW.ID_DOKUMENTU = -1; END");
    const QString wlasne = zrodlo();
    for (const int wersja : {53, 54}) {
        doWersji(wersja);
        EXPECT_EQ(zrodlo(), wlasne) << wersja << ": a whole set is not made again";
    }
    // The purchases without their trigger, as an earlier release's step 52 left them.
    DB->execSql("DROP TRIGGER TI_ZAKUPOWE");
    doWersji(53);
    EXPECT_EQ(
        DB->selectValue("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TI_ZAKUPOWE'").toInt(),
        1);
    EXPECT_NE(zrodlo(), wlasne);
}

// Version 42: the advances of a database of version 41 get their rows per rate as the save now stores them,
// advances before final settlements, and the register adds those rows up. The issue's order: 7 389,40 net
// at 23 % (VAT 1 699,56, gross 9 088,96) and 612,40 at 8 % (VAT 48,99, gross 661,39). The advance of
// 4 000,00: 23 % 3 728,67 (4 000 x 9 088,96 / 9 750,35; VAT 697,23), 8 % the rest 271,33 (VAT 20,10). The
// final settlement: 23 % 9 088,96 - 3 728,67 = 5 360,29 (VAT 1 002,33), 8 % 661,39 - 271,33 = 390,06
// (VAT 28,89). Run again, it adds nothing.
TEST_F(Lancuch, VersionFortyTwoStoresTheRatesOfStoredAdvances)
{
    przygotuj(WzorceBaz::instance().aktualne(), 41);
    zastapWidoki([&] { DB->execSql("DROP TABLE ZALICZKI_STAWKI"); });
    for (const auto& [nr, pod, koncowa] : {std::tuple{"Z/2", "Z/1", 1}, std::tuple{"Z/1", "", 0}}) {
        DB->execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST, KURS, WPLACONO) VALUES "
                    "(:NR, :POD, :K, :D, 1, 4000)",
                    {{"NR", nr}, {"POD", pod}, {"K", koncowa}, {"D", QDate(2026, 12, 1)}});
        DB->execSql("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                    "(:NR, 1, '23', 7389.40, 1699.56, 9088.96)",
                    {{"NR", nr}});
        DB->execSql("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                    "(:NR, 2, '8', 612.40, 48.99, 661.39)",
                    {{"NR", nr}});
    }

    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(widoki().size(), 19);
    const auto wiersze = [&] {
        QStringList w;
        k7::db::Query q(DB.get(),
                        "SELECT NR_FAKTURY, VAT, KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8, "
                        "KWOTA_VAT_STAWKA_23 + KWOTA_VAT_STAWKA_8 FROM V_REJESTR_FAKTUR_ZALN ORDER BY 1, 2");
        q.open();
        for (q.first(); !q.eof(); q.next())
            w << q.field(0)->asString() + ' ' + q.field(1)->asString().trimmed() + ' ' +
                     QString::number(q.field(2)->asFloat(), 'f', 2) + ' ' +
                     QString::number(q.field(3)->asFloat(), 'f', 2);
        return w;
    };
    const QStringList oczekiwane{"Z/1 23 3031.44 697.23", "Z/1 8 251.23 20.10", "Z/2 23 4357.96 1002.33",
                                 "Z/2 8 361.17 28.89"};
    EXPECT_EQ(wiersze(), oczekiwane);
    EXPECT_NEAR(
        wartosc("SELECT SUM(KWOTA_VAT_STAWKA_23 + KWOTA_VAT_STAWKA_8) FROM V_REJESTR_FAKTUR_ZALN").toDouble(),
        1748.55, 1e-9);

    k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 41);
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(wiersze(), oczekiwane);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM ZALICZKI_STAWKI").toInt(), 4);
}

// Version 43: the invoices of a database of version 42 get their rate tables as the save now stores them, and
// the register and the book add those rows up. Ten lines of 10,02 at 23 % (the lines' VAT 2,30 each; 23,05
// on the rate's sum) and a euro invoice of 1 000,01 at 23 %, rate 4,30 (230,00 EUR; 989,00 zł, where its
// line's VAT converted gave 989,01). Run again, it adds nothing.
TEST_F(Lancuch, VersionFortyThreeStoresTheRateTablesOfStoredInvoices)
{
    przygotuj(WzorceBaz::instance().aktualne(), 42);
    zastapWidoki([&] { DB->execSql("DROP TABLE STAWKI_DOKUMENTU"); });
    DB->execSql("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, LICZOD, NETTO, WARTOSCVAT, BRUTTO) VALUES "
                "('T/1', :D, 1, 'netto', 100.20, 23.05, 123.25)",
                {{"D", QDate(2026, 12, 1)}});
    for (int lp = 1; lp <= 10; ++lp)
        DB->execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                    "('T/1', :LP, '23', 10.02, 2.30, 12.32)",
                    {{"LP", lp}});
    DB->execSql(
        "INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, WALUTA, LICZOD, NETTO, WARTOSCVAT, BRUTTO) "
        "VALUES ('E/1', :D, 4.3, 'EUR', 'netto', 1000.01, 230, 1230.01)",
        {{"D", QDate(2026, 12, 2)}});
    DB->execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('E/1', 1, '23', 1000.01, 230.0023, 1230.0123)");

    for (int przebieg = 1; przebieg <= 2; ++przebieg) {
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy) << przebieg;
        EXPECT_EQ(boxes->texts(), QStringList()) << przebieg;
        EXPECT_EQ(widoki().size(), 19) << przebieg;
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM STAWKI_DOKUMENTU").toInt(), 2) << przebieg;
        EXPECT_NEAR(
            wartosc("SELECT KWOTA_VAT_STAWKA_23 FROM V_REJESTR_FAKTUR_VAT_SUMAN WHERE NR_FAKTURY = 'T/1'")
                .toDouble(),
            23.05, 1e-9);
        EXPECT_NEAR(
            wartosc("SELECT KWOTA_VAT_STAWKA_23 FROM V_REJESTR_FAKTUR_VAT_SUMAN WHERE NR_FAKTURY = 'E/1'")
                .toDouble(),
            989.00, 1e-9);
        EXPECT_NEAR(
            wartosc("SELECT KWOTA_VAT FROM V_REJESTR_FAKTUR_VATN WHERE NR_FAKTURY = 'E/1'").toDouble(),
            989.00, 1e-9);
        EXPECT_NEAR(wartosc("SELECT KWOTA_VAT FROM V_PKPIR WHERE NR_FAKTURY = 'E/1'").toDouble(), 989.00,
                    1e-9);
        k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 42);
        DB->execSql("DELETE FROM WERSJA_BAZY");
    }
}

// Version 44: every stored chain renewed. A database of the previous release holds a correction of an advance
// whose rows are the order's difference (8 %: +37,60 / +3,01 / +40,61), the 8 % line raised from 612,40 to
// 650,00 (VAT 52,00, gross 702,00). The advance received 4 000,00 of the order 9 750,35; the corrected order
// is 9 790,96. Split again: 23 % 4 000 x 9 088,96 / 9 790,96 = 3 713,20 (VAT x 23/123 = 694,34), 8 % 286,80
// (VAT 21,24); less the advance's 3 728,67 / 697,23 and 271,33 / 20,10: 23 % -12,58 / -2,89 / -15,47, 8 %
// +14,33 / +1,14 / +15,47, gross 0,00. The final settlement then states the corrected order less the advance
// as corrected: 23 % 9 088,96 - 3 713,20 = 5 375,76 (VAT 1 699,56 - 694,34 = 1 005,22), 8 % 702,00 - 286,80 =
// 415,20 (VAT 52,00 - 21,24 = 30,76), 5 790,96 in all. Run again, it changes nothing.
// The figures it changes are of periods the business may have filed: the first pass says so in one box,
// with the list in a file beside the database; the second finds nothing changed and says nothing.
TEST_F(Lancuch, VersionFortyFourSplitsACorrectionOfAStoredAdvanceAgainAndRestatesItsFinalSettlement)
{
    przygotuj(WzorceBaz::instance().aktualne(), 42);
    DB->execSql("ALTER TABLE FAKTURY DROP ZAPLACONA_ZRODLO");
    const auto linie = [&](const char* tabela, const char* kolumna, const char* nr, double netto8,
                           double vat8) {
        DB->execSql(QStringLiteral("INSERT INTO %1 (%2, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                                   "(:NR, 1, '23', 7389.40, 1699.56, 9088.96)")
                        .arg(tabela, kolumna),
                    {{"NR", nr}});
        DB->execSql(QStringLiteral("INSERT INTO %1 (%2, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                                   "(:NR, 2, '8', :N, :V, :B)")
                        .arg(tabela, kolumna),
                    {{"NR", nr}, {"N", netto8}, {"V", vat8}, {"B", netto8 + vat8}});
    };
    DB->execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST, KURS, WPLACONO) VALUES "
                "('Z/1', '', 0, '2026-11-20', 1, 4000)");
    linie("WYST_POZYCJE_ZAL", "NR_F_ZAL", "Z/1", 612.40, 48.99);
    DB->execSql("INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('Z/1', 1, '23', 3031.44, 697.23, 3728.67)");
    DB->execSql("INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('Z/1', 2, '8', 251.23, 20.10, 271.33)");
    DB->execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, KOLEJNOSC, NETTO, WARTOSCVAT, "
                "BRUTTO) VALUES ('K/1', 'Z/1', '2026-11-25', 1, 37.60, 3.01, 40.61)");
    linie("WYST_POZYCJE_KORYG", "NR_F_KORYG", "K/1", 650, 52);
    DB->execSql("INSERT INTO KORYG_STAWKI (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('K/1', 1, '8', 37.60, 3.01, 40.61)");
    DB->execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST, KURS, WPLACONO) VALUES "
                "('Z/2', 'Z/1', 1, '2026-12-01', 1, 5790.96)");
    linie("WYST_POZYCJE_ZAL", "NR_F_ZAL", "Z/2", 650, 52);
    DB->execSql("INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('Z/2', 1, '23', 4357.96, 1002.33, 5360.29)");
    DB->execSql("INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('Z/2', 2, '8', 398.94, 31.73, 430.67)");

    const auto wiersze = [&](const char* sql) {
        QStringList w;
        k7::db::Query q(DB.get(), QString::fromLatin1(sql));
        q.open();
        for (q.first(); !q.eof(); q.next())
            w << q.field(0)->asString().trimmed() + ' ' + QString::number(q.field(1)->asFloat(), 'f', 2) +
                     ' ' + QString::number(q.field(2)->asFloat(), 'f', 2) + ' ' +
                     QString::number(q.field(3)->asFloat(), 'f', 2);
        return w;
    };
    const char* korekta =
        "SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM KORYG_STAWKI WHERE NR_F_KORYG = 'K/1' ORDER BY LP";
    const char* koncowa =
        "SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = 'Z/2' ORDER BY LP";
    // Beside the database.
    const QString katalog = QFileInfo(folder.filePath(PlikBazyGlownej)).absolutePath();
    const auto pliki = [&] { return QDir(katalog).entryList({"zmiany-aktualizacji-*.txt"}, QDir::Files); };
    for (int przebieg = 1; przebieg <= 2; ++przebieg) {
        SCOPED_TRACE(przebieg);
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        if (przebieg == 1) {
            ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join('\n').toStdString();
            ASSERT_EQ(pliki().size(), 1);
            const QString plik = QDir(katalog).filePath(pliki()[0]);
            const QString tekst = boxes->texts()[0];
            EXPECT_TRUE(tekst.contains("Po aktualizacji bazy danych zmieniły się zapisane kwoty"))
                << tekst.toStdString();
            EXPECT_TRUE(tekst.contains("Liczba dokumentów: 2.")) << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(QDir::toNativeSeparators(plik))) << tekst.toStdString();
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList linie = QString::fromUtf8(f.readAll()).split('\n');
            // The correction's VAT in the register as filed, and as the renewal restates it.
            for (const char* l : {"K/1\t2026-11-25\trejestr sprzedaży: VAT\t3,01\t-1,75",
                                  "K/1\t2026-11-25\trejestr sprzedaży: netto\t37,60\t1,75",
                                  "K/1\t2026-11-25\trejestr sprzedaży: netto 23 %\t0,00\t-12,58",
                                  "K/1\t2026-11-25\trejestr sprzedaży: VAT 8 %\t3,01\t1,14",
                                  "Z/2\t2026-12-01\tnależność: do zapłaty\t0,00\t5 790,96"})
                EXPECT_TRUE(linie.contains(QString::fromUtf8(l))) << l << "\n"
                                                                  << linie.join('\n').toStdString();
            EXPECT_TRUE(linie.contains("Numer\tData\tWielkość\tPrzed\tPo"));
            QSet<QString> numery;
            for (const QString& l : linie.mid(linie.indexOf("Numer\tData\tWielkość\tPrzed\tPo") + 1))
                if (!l.isEmpty())
                    numery.insert(l.section('\t', 0, 0));
            EXPECT_EQ(numery, (QSet<QString>{"K/1", "Z/2"}));
        } else {
            EXPECT_EQ(boxes->texts(), QStringList());
            EXPECT_EQ(pliki().size(), 1) << "nothing changed: no file";
        }
        EXPECT_EQ(wiersze(korekta), (QStringList{"23 -12.58 -2.89 -15.47", "8 14.33 1.14 15.47"}));
        EXPECT_NEAR(wartosc("SELECT BRUTTO FROM FAKTURY_KORYG").toDouble(), 0, 1e-9);
        EXPECT_NEAR(wartosc("SELECT WARTOSCVAT FROM FAKTURY_KORYG").toDouble(), -1.75, 1e-9);
        EXPECT_EQ(wiersze(koncowa), (QStringList{"23 4370.54 1005.22 5375.76", "8 384.44 30.76 415.20"}));
        EXPECT_TRUE(kolumny(*DB, "FAKTURY").contains("ZAPLACONA_ZRODLO"));
        // What the previous release stored as the settlement's paid figure was what it asks: nothing of it
        // is paid, all of it is due.
        EXPECT_NEAR(wartosc("SELECT WPLACONO FROM FAKTURY_ZAL WHERE NR_F_ZAL = 'Z/2'").toDouble(), 0, 1e-9);
        const std::optional<Naleznosc> n = NaleznoscFaktury(*DB, "Z/2");
        ASSERT_TRUE(n);
        EXPECT_NEAR(n->pozostalo, 5790.96, 1e-9);
        k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 43);
        DB->execSql("DELETE FROM WERSJA_BAZY");
    }
}

// Version 48: the paid flags a release stored without their source. FP (1 230,00) lowered by a correction to
// 861,00 and paid by its receipt of 984,00 owes nothing: the receipt's. P (492,00) paid with the document:
// the program's. R (246,00) ticked with all of it due: the user's, as is N, not paid. The figures stay:
// nothing to tell. A new correction of FP to 1 107,00 leaves 123,00 due: its flag is cleared; R's stays.
TEST_F(Lancuch, VersionFortyEightGivesEachStoredPaidFlagItsSourceFromWhatIsDue)
{
    przygotuj(WzorceBaz::instance().aktualne(), 42);
    const auto faktura = [&](const char* nr, double netto, double wplacono, int zaplacona) {
        DB->execSql("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, LICZOD, NETTO, WARTOSCVAT, BRUTTO, "
                    "WPLACONO, ZAPLACONA) VALUES (:NR, '2026-11-02', 1, 'netto', :N, :V, :B, :W, :Z)",
                    {{"NR", nr},
                     {"N", netto},
                     {"V", netto * 0.23},
                     {"B", netto * 1.23},
                     {"W", wplacono},
                     {"Z", zaplacona}});
        DB->execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES (:NR, 1, "
                    "'23', :N, :V, :B)",
                    {{"NR", nr}, {"N", netto}, {"V", netto * 0.23}, {"B", netto * 1.23}});
    };
    // A correction of FP to `netto` after the state `przed`, made `kolejnosc`-th.
    const auto korekta = [&](const char* nr, int kolejnosc, double przed, double netto) {
        const double n = netto - przed;
        DB->execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, KOLEJNOSC, NETTO, "
                    "WARTOSCVAT, BRUTTO) VALUES (:NR, 'FP', '2026-11-20', :K, :N, :V, :B)",
                    {{"NR", nr}, {"K", kolejnosc}, {"N", n}, {"V", n * 0.23}, {"B", n * 1.23}});
        DB->execSql("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                    "(:NR, 1, '23', :N, :V, :B)",
                    {{"NR", nr}, {"N", netto}, {"V", netto * 0.23}, {"B", netto * 1.23}});
        DB->execSql("INSERT INTO KORYG_STAWKI (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES (:NR, 1, "
                    "'23', :N, :V, :B)",
                    {{"NR", nr}, {"N", n}, {"V", n * 0.23}, {"B", n * 1.23}});
    };
    faktura("FP", 1000, 0, 0);
    korekta("FP/K1", 1, 1000, 700);
    DB->execSql("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('1/KP', 'FP', 984, '2026-11-21')");
    faktura("P", 400, 492, 0);
    faktura("R", 200, 0, 0);
    faktura("N", 100, 0, 1);
    DB->execSql("UPDATE FAKTURY SET ZAPLACONA_ZRODLO = NULL");

    ScriptedMessages boxes;
    ASSERT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList()) << "the flags and figures stay as they were";
    const auto zrodlo = [&](const char* nr) {
        return wartosc("SELECT ZAPLACONA_ZRODLO FROM FAKTURY WHERE NR_FAKTURY = :NR", {{"NR", nr}});
    };
    const auto zaplacona = [&](const char* nr) {
        return wartosc("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = :NR", {{"NR", nr}}).toInt();
    };
    EXPECT_EQ(zrodlo("FP").toInt(), ZaplaconaPrzezWplate);
    EXPECT_EQ(zrodlo("P").toInt(), ZaplaconaPrzezProgram);
    EXPECT_TRUE(zrodlo("R").isNull());
    EXPECT_TRUE(zrodlo("N").isNull());
    for (const char* nr : {"FP", "P", "R"})
        EXPECT_EQ(zaplacona(nr), 0) << nr;
    EXPECT_EQ(zaplacona("N"), 1);

    korekta("FP/K2", 2, 700, 900);
    DB->startTransaction(k7::db::Connection::Isolation::Snapshot);
    OdnowLancuch(*DB, "FP", ZmianaLancucha::Korekta);
    OdnowLancuch(*DB, "R", ZmianaLancucha::Korekta);
    DB->commit();
    EXPECT_EQ(zaplacona("FP"), 1);
    EXPECT_NEAR(NaleznoscFaktury(*DB, "FP")->pozostalo, 123.00, 1e-9);
    EXPECT_EQ(
        wartosc("SELECT COUNT(*) FROM V_ZESTAWIENIE_FAKTUR_VAT WHERE NR_FAKTURY = 'FP' AND ZAPLACONA = 1")
            .toInt(),
        1);
    EXPECT_EQ(zaplacona("R"), 0);
}

// The stored numbers get unique keys: a new database has them; an older one that holds a note's number
// twice keeps both notes, is told which numbers (log and one box) at each start while they stay, and gets
// the key at the first start after they were resolved.
TEST_F(Lancuch, VersionFortyFiveKeysTheNumbersAndNamesDuplicatesUntilTheyAreResolved)
{
    przygotuj(WzorceBaz::instance().aktualne(), 44);
    const auto klucz = [this] {
        DB->clearMetadataCache();
        return wartosc("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UQ_NOTYKSG' AND "
                       "RDB$UNIQUE_FLAG = 1")
            .toInt();
    };
    ASSERT_EQ(klucz(), 1) << "a new database has the key";
    EXPECT_FALSE(BrakKluczaNumeru(*DB)) << "every numbered table of a new database has its key";
    DB->execSql("DROP INDEX UQ_NOTYKSG");
    DB->clearMetadataCache();
    for (const char* nr : {"1/2026", "1/2026", "2/2026"})
        DB->execSql("INSERT INTO NOTYKSG (NR_NK, TRESC) VALUES (:NR, 'x')",
                    {{"NR", QString::fromLatin1(nr)}});

    const QString pierwszaLinia = "noty księgowe: numer 1/2026 zapisany 2 razy";
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start ? "the next start" : "the upgrade");
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join('\n').toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains(pierwszaLinia)) << boxes->texts()[0].toStdString();
        EXPECT_TRUE(boxes->texts()[0].contains("Nic nie zostało usunięte"));
        EXPECT_FALSE(boxes->texts()[0].contains("2/2026"));
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM NOTYKSG").toInt(), 3);
        EXPECT_EQ(klucz(), 0);
    }
    EXPECT_TRUE(log().contains("NOTYKSG '1/2026' x2")) << log().toStdString();

    // Resolved by the user: the next start keys the table and says nothing.
    DB->execSql("UPDATE NOTYKSG SET NR_NK = '3/2026' WHERE NR_NK = '1/2026' ROWS 1");
    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
    EXPECT_EQ(klucz(), 1);
    EXPECT_THROW(DB->execSql("INSERT INTO NOTYKSG (NR_NK) VALUES ('2/2026')"), std::exception);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM NOTYKSG").toInt(), 3);
}

// Version 47: earlier releases deleted documents that others named. What names a number no document holds (a
// correction, a receipt, the next advance, a note) stays stored and attached to nothing, the log names it,
// the corrections' register still lists the orphan correction with its figures, and no new number is that
// one.
TEST_F(Lancuch, VersionFortySevenNamesDocumentsThatNameAMissingNumber)
{
    przygotuj(WzorceBaz::instance().aktualne(), 46);
    DB->execSql("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, LICZOD) VALUES ('1/12/2026', :D, 1, 'netto')",
                {{"D", QDate(2026, 12, 1)}});
    // 1/KOR corrects the stored invoice; 2/KOR and KP 7 name 2/12/2026, deleted by an earlier release; the
    // advance Z/2 names Z/1, gone as well; the note N/1 names the stored invoice.
    for (const auto& [nr, faktura] : {std::pair{"1/KOR", "1/12/2026"}, std::pair{"2/KOR", "2/12/2026"}}) {
        DB->execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO, "
                    "KOLEJNOSC) VALUES (:NR, :F, :D, -500, -115, -615, 1)",
                    {{"NR", nr}, {"F", faktura}, {"D", QDate(2026, 12, 10)}});
        DB->execSql("INSERT INTO KORYG_STAWKI (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES (:NR, 1, "
                    "'23', -500, -115, -615)",
                    {{"NR", nr}});
    }
    DB->execSql("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('7', '2/12/2026', 100, :D)",
                {{"D", QDate(2026, 12, 11)}});
    DB->execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA) VALUES ('Z/2', 'Z/1', 0)");
    DB->execSql("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY) VALUES ('N/1', '1/12/2026')");
    QFile::remove(folder.filePath("output.log"));

    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    const QString l = log();
    EXPECT_TRUE(l.contains("korekta 2/KOR -> 2/12/2026")) << l.toStdString();
    EXPECT_TRUE(l.contains("KP 7 -> 2/12/2026")) << l.toStdString();
    EXPECT_TRUE(l.contains("faktura zaliczkowa Z/2 -> Z/1")) << l.toStdString();
    EXPECT_FALSE(l.contains("1/KOR")) << "a correction of a stored invoice is no orphan";
    EXPECT_FALSE(l.contains("N/1"));
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM FAKTURY_KORYG").toInt(), 2);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM KP").toInt(), 1);
    // Issued, it stays in the register with what it states.
    EXPECT_NEAR(wartosc("SELECT SUM(KWOTA_NETTO_STAWKA_23) FROM V_REJESTR_FKTR_KORYGUJACYCHN WHERE NR_FAKTURY = "
                        "'2/KOR'")
                    .toDouble(),
                -500, 0.005);
    EXPECT_NEAR(wartosc("SELECT SUM(KWOTA_VAT_STAWKA_23) FROM V_REJESTR_FKTR_KORYGUJACYCHN WHERE NR_FAKTURY = "
                        "'2/KOR'")
                    .toDouble(),
                -115, 0.005);
    // Its number is held: neither proposed nor given to a new invoice.
    DB->execSql("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY' WHERE ID_NUMERACJI = 1");
    EXPECT_EQ(WolnyLicznik(*DB, "AKTUALNY_NUMER", 2, QDate(2026, 12, 15), "#N/#MM/#YYYY", QString()), 3);
    Dokument d;
    d.naglowek.numer = "2/12/2026";
    d.naglowek.dataWystawienia = QDate(2026, 12, 15);
    d.pozycje.push_back({.lp = 1, .nazwa = "Usługa", .ilosc = 1, .vat = "23", .netto = 300, .nettoJedn = 300,
                         .kwotaVat = 69, .brutto = 369});
    EXPECT_THROW(RepozytoriumDokumentow(*DB).Zapisz(d), OdmowaZapisu);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '2/12/2026'").toInt(), 0);
}

namespace {

// Version 48: each header with a rate gets the unit its rate is quoted for. A database of the previous
// release holds a HUF invoice at 1,2345 and a EUR advance at 4,3000, stored at a unit of 1 as that release
// worked them out: they get the unit 1 and keep every figure the register and the book filed (23 % of 10
// 000,00 HUF: 2 300,00 × 1,2345 = 2 839,35 zł; the advance's 230,00 EUR × 4,30 = 989,00 zł). A start killed
// after the first table got its column finishes the rest; a start again adds nothing.
TEST_F(Lancuch, VersionFortyEightGivesStoredDocumentsTheUnitOneAndKeepsTheirFigures)
{
    przygotuj(WzorceBaz::instance().aktualne(), 48);
    const char* const tabele[] = {"FAKTURY", "FAKTURY_PROFORMA", "FAKTURY_ZAL"};
    zastapWidoki([&] {
        for (const char* t : tabele)
            DB->execSql(QStringLiteral("ALTER TABLE %1 DROP PRZELICZNIK").arg(QLatin1String(t)));
    });
    DB->execSql(
        "INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, WALUTA, LICZOD, NETTO, WARTOSCVAT, BRUTTO) "
        "VALUES ('H/1', '2026-12-01', 1.2345, 'HUF', 'netto', 10000, 2300, 12300)");
    DB->execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('H/1', 1, '23', 10000, 2300, 12300)");
    DB->execSql(
        "INSERT INTO STAWKI_DOKUMENTU (RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT, BRUTTO, NETTO_ZL, "
        "KWOTAVAT_ZL, BRUTTO_ZL) VALUES (0, 'H/1', 1, '23', 10000, 2300, 12300, 12345, 2839.35, "
        "15184.35)");
    DB->execSql(
        "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST, KURS, WALUTA, WPLACONO) VALUES "
        "('Z/1', '', 0, '2026-12-02', 4.3, 'EUR', 1230)");
    DB->execSql("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('Z/1', 1, '23', 1000, 230, 1230)");
    DB->execSql("INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                "('Z/1', 1, '23', 1000, 230, 1230)");
    DB->execSql("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, DATA_WYST, KURS, WALUTA) VALUES "
                "('P/1', '2026-12-03', 4.2345, 'EUR')");

    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start == 0 ? "the upgrade" : start == 1 ? "killed inside it" : "a start again");
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        EXPECT_EQ(dbVer(), AktualnaWersjaBazy);
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('\n').toStdString();
        EXPECT_EQ(widoki().size(), 19);
        for (const char* t : tabele) {
            EXPECT_EQ(kolumny(*DB, QLatin1String(t)).count(QStringLiteral("PRZELICZNIK")), 1) << t;
            EXPECT_EQ(
                wartosc(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PRZELICZNIK = 1").arg(QLatin1String(t)))
                    .toInt(),
                1)
                << t;
        }
        EXPECT_NEAR(
            wartosc("SELECT KWOTA_VAT FROM V_REJESTR_FAKTUR_VATN WHERE NR_FAKTURY = 'H/1'").toDouble(),
            2839.35, 1e-9);
        EXPECT_NEAR(wartosc("SELECT KWOTA_NETTO FROM V_PKPIR WHERE NR_FAKTURY = 'H/1'").toDouble(), 12345.00,
                    1e-9);
        EXPECT_NEAR(
            wartosc("SELECT KWOTA_VAT FROM V_REJESTR_FAKTUR_ZALN WHERE NR_FAKTURY = 'Z/1'").toDouble(),
            989.00, 1e-9);
        EXPECT_NEAR(wartosc("SELECT KURS FROM FAKTURY_PROFORMA WHERE NR_F_PROFORMA = 'P/1'").toDouble(),
                    4.2345, 1e-12);
        // The advance stored without its rate table gets it from its lines, as every such document does.
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM STAWKI_DOKUMENTU").toInt(), 2);
        // The next start comes from inside the step: one table has its column, the others not yet.
        k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 48);
        DB->execSql("DELETE FROM WERSJA_BAZY");
        if (start == 0)
            zastapWidoki([&] {
                DB->execSql("ALTER TABLE FAKTURY_PROFORMA DROP PRZELICZNIK");
                DB->execSql("ALTER TABLE FAKTURY_ZAL DROP PRZELICZNIK");
            });
    }
}

} // namespace

// Version 52: earlier releases stored every purchase at a unit of 1 whatever its currency. A purchase of
// 10 005 HUF at 23 % and 3 335 HUF at 8 %, 1,1234 zł per 100 HUF, filed 11 239,62 / 2 585,11 and 3 746,54 /
// 299,72; with the unit of the currencies' table it files 112,40 / 25,85 and 37,47 / 3,00 (10 005 ×
// 0,011234 = 112,396; 2 301,15 → 25,851; 37,465; 266,80 → 2,997). A euro purchase keeps its figures. The
// list of what changed names the forint purchase alone; a start again changes nothing.
TEST_F(Lancuch, VersionFiftyTwoGivesStoredPurchasesTheUnitOfTheirCurrency)
{
    przygotuj(WzorceBaz::instance().aktualne(), 51);
    folder.writeFile(QStringLiteral("waluty.ini"),
                     "[Ogolne]\r\nIlosc=2\r\nData=2026-12-01\r\n[0]\r\nKod=PLN\r\nPrzelicznik=1\r\nKurs=1\r\n"
                     "[1]\r\nKod=HUF\r\nPrzelicznik=100\r\nKurs=1,1234\r\n"
                     "[2]\r\nKod=EUR\r\nPrzelicznik=1\r\nKurs=4,3\r\n");
    // As the previous release stored them: no unit, the rows at 1.
    const auto jakPoprzednio = [&] {
        DB->execSql("DELETE FROM STAWKI_DOKUMENTU");
        for (const auto& [nr, lp, vat, netto, kwotaVat, nettoZl, vatZl] :
             {std::tuple{"FH", 1, "23", 10005.0, 2301.15, 11239.62, 2585.11},
              std::tuple{"FH", 2, "8", 3335.0, 266.80, 3746.54, 299.72},
              std::tuple{"FE", 1, "23", 100.0, 23.0, 430.0, 98.9}})
            DB->execSql(
                "INSERT INTO STAWKI_DOKUMENTU (RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT, BRUTTO, "
                "NETTO_ZL, KWOTAVAT_ZL, BRUTTO_ZL) VALUES (3, :NR, :LP, :VAT, :N, :V, :B, :NZ, :VZ, :BZ)",
                {{"NR", nr},
                 {"LP", lp},
                 {"VAT", vat},
                 {"N", netto},
                 {"V", kwotaVat},
                 {"B", netto + kwotaVat},
                 {"NZ", nettoZl},
                 {"VZ", vatZl},
                 {"BZ", nettoZl + vatZl}});
    };
    zastapWidoki([&] { DB->execSql("ALTER TABLE ZAKUPOWE DROP PRZELICZNIK"); });
    for (const auto& [nr, waluta, kurs, netto, vat] :
         {std::tuple{"FH", "HUF", 1.1234, 13340.0, 2567.95}, std::tuple{"FE", "EUR", 4.3, 100.0, 23.0}})
        DB->execSql(
            "INSERT INTO ZAKUPOWE (NR_FAKTURY, DATA_WYST, WALUTA, KURS, LICZOD, NETTO, WARTOSCVAT, "
            "BRUTTO, ZAPLACONA, POZOSTALO) VALUES (:NR, '2026-12-01', :W, :K, 'netto', :N, :V, :B, 1, :B)",
            {{"NR", nr}, {"W", waluta}, {"K", kurs}, {"N", netto}, {"V", vat}, {"B", netto + vat}});
    for (const auto& [nr, lp, vat, netto, kwotaVat] :
         {std::tuple{"FH", 1, "23", 10005.0, 2301.15}, std::tuple{"FH", 2, "8", 3335.0, 266.80},
          std::tuple{"FE", 1, "23", 100.0, 23.0}})
        DB->execSql(
            "INSERT INTO POZYCJE_ZAK (NR_FAKTURY, LP, NAZWA, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES (:NR, "
            ":LP, 'towar', :VAT, :N, :V, :B)",
            {{"NR", nr}, {"LP", lp}, {"VAT", vat}, {"N", netto}, {"V", kwotaVat}, {"B", netto + kwotaVat}});
    jakPoprzednio();

    const auto kwoty = [&](const char* nr) {
        k7::db::Query q(DB.get(), "SELECT KWOTA_NETTO_STAWKA_23, KWOTA_VAT_STAWKA_23, KWOTA_NETTO_STAWKA_8, "
                                  "KWOTA_VAT_STAWKA_8 FROM V_REJESTR_FAKTUR_ZAK_SUMA WHERE NR_FAKTURY = :NR");
        q.paramByName("NR")->setAsString(nr);
        q.open();
        QStringList k;
        for (int i = 0; i < 4; ++i)
            k << QString::number(q.field(i)->asFloat(), 'f', 2);
        return k.join(' ');
    };
    const QString katalog = QFileInfo(folder.filePath(PlikBazyGlownej)).absolutePath();
    const auto pliki = [&] { return QDir(katalog).entryList({"zmiany-aktualizacji-*.txt"}, QDir::Files); };
    // The column is added, and then, the views reading it, a database of the previous release as it filed.
    for (int przebieg = 1; przebieg <= 3; ++przebieg) {
        SCOPED_TRACE(przebieg);
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        EXPECT_EQ(widoki().size(), 19);
        EXPECT_EQ(kolumny(*DB, "ZAKUPOWE").count(QStringLiteral("PRZELICZNIK")), 1);
        EXPECT_EQ(wartosc("SELECT PRZELICZNIK FROM ZAKUPOWE WHERE NR_FAKTURY = 'FH'").toInt(), 100);
        EXPECT_EQ(wartosc("SELECT PRZELICZNIK FROM ZAKUPOWE WHERE NR_FAKTURY = 'FE'").toInt(), 1);
        EXPECT_EQ(kwoty("FH"), "112.40 25.85 37.47 3.00");
        EXPECT_EQ(kwoty("FE"), "430.00 98.90 0.00 0.00");
        if (przebieg == 2) {
            ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join('\n').toStdString();
            EXPECT_TRUE(boxes->texts()[0].contains("Liczba dokumentów: 1."))
                << boxes->texts()[0].toStdString();
            ASSERT_EQ(pliki().size(), 1);
            QFile f(QDir(katalog).filePath(pliki()[0]));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QStringList linie = QString::fromUtf8(f.readAll()).split('\n');
            for (const char* l : {"FH\t2026-12-01\trejestr zakupów: VAT 8 %\t299,72\t3,00",
                                  "FH\t2026-12-01\trejestr zakupów: netto 8 %\t3 746,54\t37,47"})
                EXPECT_TRUE(linie.contains(QString::fromUtf8(l))) << l << "\n"
                                                                  << linie.join('\n').toStdString();
            QSet<QString> numery;
            for (const QString& l : linie.mid(linie.indexOf("Numer\tData\tWielkość\tPrzed\tPo") + 1))
                if (!l.isEmpty())
                    numery.insert(l.section('\t', 0, 0));
            EXPECT_EQ(numery, QSet<QString>{"FH"});
        } else if (przebieg == 3) {
            EXPECT_EQ(boxes->texts(), QStringList());
            EXPECT_EQ(pliki().size(), 1) << "nothing changed: no file";
        }
        k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 51);
        DB->execSql("DELETE FROM WERSJA_BAZY");
        if (przebieg == 1) {
            // Stored by the previous release with the views of this one: what it filed is read first.
            for (const QString& p : pliki())
                QFile::remove(QDir(katalog).filePath(p));
            DB->execSql("UPDATE ZAKUPOWE SET PRZELICZNIK = 1");
            jakPoprzednio();
        }
    }
}

// The figures kept before an upgrade are told by a start that finds the database at the current version
// only when they were kept for its own finished upgrade: this database (its path and the engine's moment of
// its creation), this release, a version below it, and the very copy that upgrade put in place. Any other
// file is set aside under a name nothing reads, and compared with nothing.
TEST_F(Lancuch, KeptFiguresAreToldOnlyForThisDatabasesOwnFinishedUpgrade)
{
    const struct
    {
        const char* opis;
        std::function<void(MetrykaKwot&)> zmien; // null: a file of the first format, which names nothing
        bool nasza;
    } przypadki[] = {
        {"its own finished upgrade", [](MetrykaKwot&) {}, true},
        {"another database at the same path", [](MetrykaKwot& m) { m.utworzona = m.utworzona.addSecs(-60); },
         false},
        {"a database at another path", [](MetrykaKwot& m) { m.baza += "x"; }, false},
        {"another release's upgrade", [](MetrykaKwot& m) { m.docelowa = AktualnaWersjaBazy - 1; }, false},
        {"read at the current version", [](MetrykaKwot& m) { m.wersja = AktualnaWersjaBazy; }, false},
        {"a file other than its copy in place", [](MetrykaKwot& m) { m.kopia = "0:0"; }, false},
        {"the first format", nullptr, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
        const QString baza = DB->database();
        const QString katalog = QFileInfo(baza).absolutePath();
        for (const QString& f :
             QDir(katalog).entryList({"zmiany-aktualizacji-*", "*.odlozony-*"}, QDir::Files))
            QFile::remove(QDir(katalog).filePath(f));
        // Kept while the invoice was not paid; paid since.
        DB->execSql("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, ZAPLACONA) VALUES ('F/1', '2026-12-01', 1)");
        const ZapisaneKwoty przed = OdczytajZapisaneKwoty(*DB);
        DB->execSql("UPDATE FAKTURY SET ZAPLACONA = 0");
        const QString plik = PlikKwotPrzed(baza);
        const QDateTime chwila(QDate(2026, 12, 3), QTime(10, 11, 12));
        if (p.zmien) {
            MetrykaKwot m{baza,
                          UtworzenieBazy(*DB),
                          42,
                          AktualnaWersjaBazy,
                          chwila,
                          TozsamoscPliku(baza),
                          TozsamoscPliku(baza)};
            p.zmien(m);
            ASSERT_TRUE(ZapiszKwoty(przed, m, plik));
        } else {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QDataStream s(&f);
            s << quint32(0x4b374b01) << quint32(0) << quint32(0);
        }

        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        EXPECT_FALSE(QFileInfo::exists(plik));
        const QStringList raporty = QDir(katalog).entryList({"zmiany-aktualizacji-*"}, QDir::Files);
        const QStringList odlozone = QDir(katalog).entryList({"*.kwoty-przed.odlozony-*"}, QDir::Files);
        if (p.nasza) {
            ASSERT_EQ(boxes->texts().size(), 1);
            EXPECT_TRUE(boxes->texts()[0].contains("Liczba dokumentów: 1."))
                << boxes->texts()[0].toStdString();
            EXPECT_EQ(raporty, QStringList{"zmiany-aktualizacji-20261203-101112.txt"});
            EXPECT_EQ(odlozone, QStringList());
        } else {
            EXPECT_EQ(boxes->texts(), QStringList());
            EXPECT_EQ(raporty, QStringList());
            EXPECT_EQ(odlozone.size(), 1);
        }
        // Told once: the next start has nothing to tell.
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
        EXPECT_EQ(boxes->texts().size(), p.nasza ? 1 : 0);
        TearDown();
    }
}

// The next advance or final settlement starts from the order as it stands: a correction made after the
// chain's latest advance, else that advance's own lines, which already state any correction made before it
// (the insert order gives the identities, so it is the order the documents were made in).
TEST_F(Lancuch, TheChainsOrderIsALaterCorrectionElseTheLatestAdvancesOwn)
{
    struct Przypadek
    {
        const char* nazwa;
        std::vector<std::pair<const char*, const char*>> dokumenty; // number, what it follows or corrects
        std::optional<QString> korekta;                             // from Z/3
    };
    const std::vector<Przypadek> przypadki{
        {"a correction made before the latest advance", {{"Z/2", "Z/1"}, {"K/2", "Z/1"}, {"Z/3", "Z/2"}}, {}},
        {"an earlier advance's correction made after it, beside a later one's made before it",
         {{"Z/2", "Z/1"}, {"K/1", "Z/2"}, {"Z/3", "Z/2"}, {"K/2", "Z/1"}},
         QStringLiteral("K/2")},
        {"a correction made after it",
         {{"Z/2", "Z/1"}, {"Z/3", "Z/2"}, {"K/1", "Z/2"}},
         QStringLiteral("K/1")},
    };
    przygotuj(WzorceBaz::instance().aktualne(), -1);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        DB->execSql("DELETE FROM FAKTURY_KORYG");
        DB->execSql("DELETE FROM FAKTURY_ZAL");
        DB->execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST) VALUES "
                    "('Z/1', '', 0, '2026-11-20')");
        for (const auto& [nr, cel] : p.dokumenty)
            DB->execSql(nr[0] == 'Z'
                            ? QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, "
                                             "DATA_WYST) VALUES (:NR, :CEL, 0, '2026-11-21')")
                            : QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, "
                                             "DATA_WYST, KOLEJNOSC) VALUES (:NR, :CEL, '2026-11-01', 1)"),
                        {{"NR", nr}, {"CEL", cel}});
        EXPECT_EQ(KorektaZamowienia(*DB, "Z/3"), p.korekta);
    }
    // A correction without an identity (not numbered yet) counts as made after.
    DB->execSql("UPDATE FAKTURY_KORYG SET ID_DOKUMENTU = NULL");
    DB->execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST) VALUES "
                "('Z/4', 'Z/3', 0, '2026-11-22')");
    EXPECT_EQ(KorektaZamowienia(*DB, "Z/4"), QStringLiteral("K/1"));
}
