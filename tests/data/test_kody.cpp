// Loading the postal-code list into a real KODY.fdb: what is taken, what is left out and why, what is not
// stored twice; and the loading program as a user runs it.

#include "data/KodyPocztowe.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "support/ProgramFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

class Kody : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        k7::db::Connection::createDatabase(plik(), QStringLiteral("SYSDBA"), QString());
        db.setDatabase(plik());
        db.open();
        for (const QString& s : SchematBazyKodow())
            db.execSql(s);
    }
    QString plik() const { return folder.filePath(QString::fromLatin1(PlikBazyKodow)); }
    // Every stored pair, "code;town", in order.
    QStringList pary()
    {
        QStringList out;
        k7::db::Query q(&db, QStringLiteral("SELECT KOD, MIEJSCOWOSC FROM KODY ORDER BY KOD, MIEJSCOWOSC"));
        for (q.open(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("KOD"))->asString() + QLatin1Char(';') +
                       q.fieldByName(QStringLiteral("MIEJSCOWOSC"))->asString();
        return out;
    }

    k7::db::Connection db;
};

TEST_F(Kody, GoodLinesAreStoredWrongOnesNamedAndNothingTwice)
{
    db.execSql(QStringLiteral("INSERT INTO KODY (KOD, MIEJSCOWOSC) VALUES ('31-042', 'Kraków')"));
    const QByteArray csv = "KOD;MIEJSCOWOSC\r\n"
                           "00-001;Warszawa\r\n"
                           "  00-950 ;  Warszawa Śródmieście \r\n"
                           "\r\n"
                           "31-042;Kraków\r\n"               // stored already
                           "00-001;Warszawa\r\n"             // twice in the file
                           "0-001;Warszawa\r\n"              // not a code
                           "00001;Warszawa\r\n"              // no dash
                           "00-002;\r\n"                     // no town
                           "00-003;Warszawa;Mazowieckie\r\n" // a field too many
                           "Warszawa 00-004\r\n"             // no separator
                           "90-001;Ł'ódź'), ('00-000', 'x') --\r\n"
                           "KOD;MIEJSCOWOSC\r\n" // a heading is only skipped as the first line
                           "22-100;" +
                           QByteArray(101, 'x') + "\n";
    const WynikWczytaniaKodow w = WczytajKody(db, csv);
    EXPECT_EQ(w.dodane, 3);
    EXPECT_EQ(w.pominiete, 2);
    EXPECT_EQ(w.bledy, (QStringList{
                           "wiersz 7: „0-001” nie jest kodem pocztowym (np. 00-001)",
                           "wiersz 8: „00001” nie jest kodem pocztowym (np. 00-001)",
                           "wiersz 9: brak miejscowości",
                           "wiersz 10: oczekiwano kodu i miejscowości rozdzielonych średnikiem",
                           "wiersz 11: oczekiwano kodu i miejscowości rozdzielonych średnikiem",
                           "wiersz 13: „KOD” nie jest kodem pocztowym (np. 00-001)",
                           "wiersz 14: nazwa miejscowości dłuższa niż 100 znaków",
                       }));
    // The town with quotes is stored as typed, not run.
    EXPECT_EQ(pary(), (QStringList{"00-001;Warszawa", "00-950;Warszawa Śródmieście", "31-042;Kraków",
                                   "90-001;Ł'ódź'), ('00-000', 'x') --"}));

    // Loaded again: nothing new.
    const WynikWczytaniaKodow znowu = WczytajKody(db, csv);
    EXPECT_EQ(znowu.dodane, 0);
    EXPECT_EQ(znowu.pominiete, 5);
    EXPECT_EQ(pary().size(), 4);
}

TEST_F(Kody, AWindows1250ListReadsAsTyped)
{
    const QByteArray csv = QStringEncoder("windows-1250")
                               .encode(QStringLiteral("43-300;Bielsko-Biała\n"
                                                      "47-220;Kędzierzyn-Koźle\n"));
    const WynikWczytaniaKodow w = WczytajKody(db, csv);
    EXPECT_EQ(w.dodane, 2);
    EXPECT_TRUE(w.bledy.isEmpty());
    EXPECT_EQ(pary(), (QStringList{"43-300;Bielsko-Biała", "47-220;Kędzierzyn-Koźle"}));
}

// The program a user runs: it says what it did, names the wrong lines, and tells by its exit code.
TEST_F(Kody, TheLoadingProgramReportsAndExitsByWhatItDid)
{
    db.close();
    folder.writeFile(QStringLiteral("kody.csv"), "00-001;Warszawa\n00-0x1;Warszawa\n");
    QProcess p;
    p.start(QStringLiteral(K7_WCZYTAJ_KODY), {folder.filePath(QStringLiteral("kody.csv")), folder.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("Dodano kodów: 1, już zapisanych: 0, błędnych wierszy: 1.\n"));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
              QStringLiteral("Pominięto wiersz 2: „00-0x1” nie jest kodem pocztowym (np. 00-001)\n"));

    // No database in the folder: nothing is made, and it says so.
    k7test::ProgramFolder pusty;
    p.start(QStringLiteral(K7_WCZYTAJ_KODY), {folder.filePath(QStringLiteral("kody.csv")), pusty.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).startsWith(QStringLiteral("Brak pliku ")));
    EXPECT_FALSE(QFile::exists(pusty.filePath(QStringLiteral("KODY.fdb"))));
    db.open();
    EXPECT_EQ(pary(), QStringList{"00-001;Warszawa"});
}

} // namespace
