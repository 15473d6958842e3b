// Start-up of the program to a ready main window on a database that holds N invoices of ten lines:
// the start as the program entry runs it (lock, database check, splash, the long-lived forms), then the
// main window's show handler (connects, the after-connect start, the lists). Runs the start twice: the
// first on files the process has not touched yet, the second right after the first has ended; then in
// turn with the usual settings file and with it grown to 2 MB (ini_ratio: median over median). Before the
// invoices: a first start on no database against a start on the empty one it made (first_start_ratio);
// the same on a private database server, a first start that makes the database there against a start of
// another workstation on it (server_first_start_ratio).
//
//   bench_start [--n N] [--dir DIR]
//
// Prints one "key value" line per figure, times in milliseconds.

#include "app/Start.h"
#include "bench/BenchCommon.h"
#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/widgets/MessageService.h"
#include "shell/MainFaktury.h"
#include "workstations/Stanowiska.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void wykonaj(QSqlQuery& q)
{
    if (!q.exec())
        bench::fail(q.lastError().text());
}

// The exchange-rate table that the editor loads when the main window is created.
void zapiszWaluty(const QString& katalog)
{
    QFile waluty(katalog + QStringLiteral("waluty.ini"));
    if (!waluty.open(QIODevice::WriteOnly | QIODevice::Truncate))
        bench::fail(QStringLiteral("cannot write waluty.ini"));
    waluty.write("[Ogolne]\r\nIlosc=1\r\nData=2025-12-31\r\n[0]\r\nKod=PLN\r\nPrzelicznik=1\r\nKurs=1\r\n"
                 "[1]\r\nKod=EUR\r\nPrzelicznik=1\r\nKurs=4,2156\r\n");
}

// The databases of a new installation, upgraded, with one seller, one contractor and n invoices.
void przygotuj(const QString& katalog, int n)
{
    bench::upgradedDatabases(katalog);
    k7::db::Connection db(katalog + QLatin1String(PlikBazyGlownej));
    db.execSql(QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA) VALUES (:I, :F)"),
               {{QStringLiteral("I"), QStringLiteral("Firma")},
                {QStringLiteral("F"), QStringLiteral("Firma Sp. z o.o.")}});
    db.execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (:I, :F)"),
               {{QStringLiteral("I"), QStringLiteral("Klient")},
                {QStringLiteral("F"), QStringLiteral("Klient Łódź")}});

    db.startTransaction(k7::db::Connection::Isolation::Snapshot);
    QSqlQuery f(db.sqlDatabase()), p(db.sqlDatabase());
    if (!f.prepare(
            QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, "
                           "WARTOSCVAT, BRUTTO, DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, "
                           "NUMERFAKT, WPLACONO, POZOSTALO, MIEJSCE_WYST, WALUTA, KURS) "
                           "VALUES (?, 'Firma', 'Klient', 0, 300, 69, 369, ?, ?, ?, '14 dni', 'przelewem', "
                           "1, ?, 0, 369, 'Kraków', 'PLN', 1)")) ||
        !p.prepare(QStringLiteral(
            "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, "
            "KWOTAVAT, BRUTTO, RABATPR, WYDANO) "
            "VALUES (?, ?, ?, 3, '23', 'szt.', 30, 10, 6.9, 36.9, 0, 0)")))
        bench::fail(f.lastError().text() + p.lastError().text());
    const QDate poczatek(2025, 1, 1);
    for (int i = 0; i < n; ++i) {
        const QString nr = QStringLiteral("%1/%2/2025").arg(i + 1).arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        const QDate d = poczatek.addDays(i % 365);
        f.bindValue(0, nr);
        f.bindValue(1, d.addDays(14));
        f.bindValue(2, d);
        f.bindValue(3, d);
        f.bindValue(4, i + 1);
        wykonaj(f);
        for (int lp = 1; lp <= 10; ++lp) {
            p.bindValue(0, nr);
            p.bindValue(1, lp);
            p.bindValue(2, QStringLiteral("Usługa nr %1").arg(lp));
            wykonaj(p);
        }
    }
    db.commit();
    db.close();

    zapiszWaluty(katalog);
}

// The settings file grown to the given number of bytes by sections of other keys.
QByteArray dopelnioneUstawienia(QByteArray tresc, qint64 bajty)
{
    for (int i = 0; tresc.size() < bajty; ++i) {
        tresc += "\r\n[Uklad" + QByteArray::number(i) + "]\r\n";
        for (int k = 0; k < 8; ++k)
            tresc += "Kolumna" + QByteArray::number(k) + "=Szerokosc;" + QByteArray::number(i * 8 + k) +
                     ";widoczna\r\n";
    }
    return tresc;
}

void zapiszPlik(const QString& plik, const QByteArray& tresc)
{
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(tresc) != tresc.size())
        bench::fail(QStringLiteral("cannot write ") + plik);
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Pomiar
{
    double formy = 0; // the entry up to the message loop
    double pokaz = 0; // the show handler: connects, after-connect start, lists
    double zamkniecie = 0;
};

Pomiar uruchom(const QString& katalog)
{
    Pomiar m;
    QElapsedTimer t;
    t.start();
    TUruchomienie program;
    if (program.StartProgramu(katalog) != -1)
        bench::fail(QStringLiteral("the start ended early"));
    m.formy = t.nsecsElapsed() / 1e6;
    t.restart();
    TForm_MainFaktury& okno = *program.OknoGlowne();
    okno.show();
    QApplication::processEvents();
    m.pokaz = t.nsecsElapsed() / 1e6;
    if (okno.StatusPanel(0) != QStringLiteral("Status połączenia: ok") || okno.licznik_polaczen != 1)
        bench::fail(QStringLiteral("the main window is not connected"));
    t.restart();
    okno.close();
    program.KoniecProgramu();
    m.zamkniecie = t.nsecsElapsed() / 1e6;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args argumenty = bench::parseArgs(10000, 0);
    const int n = argumenty.n;
    const QString katalog = argumenty.dir;
    // A box must not stop the measurement: boxes get their default answer and are counted.
    k7::ScriptedMessageService okienka;
    k7::MessageService::install(&okienka);
    QDir(katalog + QStringLiteral("db")).removeRecursively();
    QFile::remove(katalog + QStringLiteral("KODY.fdb"));
    QFile::remove(katalog + QStringLiteral("Kalvento7.ini"));
    QDir().mkpath(katalog);
    UstawKatalogProgramu(katalog);

    try {
        // A first start on no database at all against a start on the empty one it made, in turn, each in a
        // folder of its own (after one start to warm the process up); the medians are compared.
        std::vector<double> bezBazy, pustaBaza;
        for (int i = 0; i < 4; ++i) {
            const QString folder = katalog + QStringLiteral("pierwszy%1/").arg(i);
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            zapiszWaluty(folder);
            const Pomiar p = uruchom(folder);
            const Pomiar e = uruchom(folder);
            if (i > 0) {
                bezBazy.push_back(p.formy + p.pokaz);
                pustaBaza.push_back(e.formy + e.pokaz);
            }
            QDir(folder).removeRecursively();
        }
        UstawKatalogProgramu(katalog);

        // On a server: each first start makes a database of its own name there, then another workstation's
        // folder starts on it.
        std::vector<double> bezBazySerwera, zwyklySerwera;
        {
            k7test::SerwerFirebird serwer;
            for (int i = 0; i < 4; ++i) {
                const QString nazwa = QStringLiteral("pierwsza%1.fdb").arg(i);
                const k7test::FolderStanowiska pierwszy(serwer, nazwa), drugi(serwer, nazwa);
                const Pomiar p = uruchom(pierwszy.sciezka() + QLatin1Char('/'));
                const Pomiar z = uruchom(drugi.sciezka() + QLatin1Char('/'));
                if (i > 0) {
                    bezBazySerwera.push_back(p.formy + p.pokaz);
                    zwyklySerwera.push_back(z.formy + z.pokaz);
                }
            }
        }
        UstawKatalogProgramu(katalog);

        QElapsedTimer t;
        t.start();
        przygotuj(katalog, n);
        std::printf("invoices %d\n", n);
        std::printf("fill %.1f\n", t.nsecsElapsed() / 1e6);
        const Pomiar pierwszy = uruchom(katalog);
        const Pomiar drugi = uruchom(katalog);
        // The usual settings file and the same grown to 2 MB by sections nobody reads, started in turn
        // (each from the same content) three times; the medians are compared.
        const QString plikUstawien = katalog + QStringLiteral("Kalvento7.ini");
        QFile f(plikUstawien);
        if (!f.open(QIODevice::ReadOnly))
            bench::fail(QStringLiteral("cannot read ") + plikUstawien);
        const QByteArray zwykle = f.readAll();
        f.close();
        const QByteArray duze = dopelnioneUstawienia(zwykle, 2 * 1024 * 1024);
        std::vector<double> zwykly, duzy;
        for (int i = 0; i < 3; ++i) {
            zapiszPlik(plikUstawien, zwykle);
            const Pomiar z = uruchom(katalog);
            zwykly.push_back(z.formy + z.pokaz);
            zapiszPlik(plikUstawien, duze);
            const Pomiar d = uruchom(katalog);
            duzy.push_back(d.formy + d.pokaz);
        }
        std::printf("forms %.1f\n", pierwszy.formy);
        std::printf("show %.1f\n", pierwszy.pokaz);
        std::printf("start %.1f\n", pierwszy.formy + pierwszy.pokaz);
        std::printf("close %.1f\n", pierwszy.zamkniecie);
        std::printf("start_again %.1f\n", drugi.formy + drugi.pokaz);
        std::printf("start_usual_ini %.1f\n", mediana(zwykly));
        std::printf("start_big_ini %.1f\n", mediana(duzy));
        std::printf("first_start_no_database %.1f\n", mediana(bezBazy));
        std::printf("start_empty_database %.1f\n", mediana(pustaBaza));
        std::printf("server_first_start_no_database %.1f\n", mediana(bezBazySerwera));
        std::printf("server_start %.1f\n", mediana(zwyklySerwera));
        std::printf("boxes %d\n", int(okienka.messages().size()));
        std::printf("first_start_ratio %.2f\n", mediana(bezBazy) / mediana(pustaBaza));
        std::printf("ini_ratio %.2f\n", mediana(duzy) / mediana(zwykly));
        std::printf("server_first_start_ratio %.2f\n", mediana(bezBazySerwera) / mediana(zwyklySerwera));
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    k7::MessageService::install(nullptr);
    return 0;
}
