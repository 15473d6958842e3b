// Several workstations saving into one server database: 1, 2 and 4 program processes (the workstation
// driver of the tests, each on a program folder of its own in server mode) save N invoices of L lines
// each at the same time into a fresh database on a private Firebird server. For each count it prints
// the invoices per second of all of them together (from the first save begun to the last one ended),
// the conflicts that made a save run again and the documents renumbered, and checks the database
// afterwards (faults are counted). "ratio" last: the time per invoice with 4 workstations divided by
// that with 1 (at most 1: four desks together save at least as fast as one).
//
//   bench_workstations [--n N] [--dir DIR] [--linie L]      (N = 200, L = 10)

#include "BenchCommon.h"
#include "workstations/Stanowiska.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Wynik
{
    double naSekunde = 0;
    long long ponowienia = 0, kolizje = 0;
    int bledy = 0;
};

Wynik przebieg(k7test::SerwerFirebird& serwer, int procesy, int n, int linie, const QString& katalog)
{
    const QString baza = QStringLiteral("bench%1.fdb").arg(procesy);
    std::vector<std::unique_ptr<k7test::FolderStanowiska>> foldery;
    for (int i = 0; i < procesy; ++i)
        foldery.push_back(std::make_unique<k7test::FolderStanowiska>(serwer, baza));
    // First starts one by one: the first makes the database and its data, the others find it.
    for (int i = 0; i < procesy; ++i) {
        k7test::ProcesStanowiska p(QStringLiteral(K7_STANOWISKO), foldery[i]->sciezka(),
                                   i == 0 ? QStringList{"--przygotuj"} : QStringList{});
        if (!p.zakoncz() || p.proces().exitCode() != 0)
            bench::fail(QStringLiteral("first start failed:\n") + p.wyjscie());
    }
    const QString start = katalog + QStringLiteral("start%1").arg(procesy);
    QFile::remove(start);
    std::vector<std::unique_ptr<k7test::ProcesStanowiska>> stanowiska;
    const char* znaki[] = {"A", "B", "C", "D"};
    for (int i = 0; i < procesy; ++i)
        stanowiska.push_back(std::make_unique<k7test::ProcesStanowiska>(
            QStringLiteral(K7_STANOWISKO), foldery[i]->sciezka(),
            QStringList{"--n", QString::number(n), "--linie", QString::number(linie), "--znak", znaki[i % 4],
                        "--start", start}));
    for (auto& s : stanowiska)
        if (!s->czekajNa(QStringLiteral("gotowe")))
            bench::fail(QStringLiteral("a workstation did not connect:\n") + s->wyjscie());
    QFile(start).open(QIODevice::WriteOnly);
    Wynik w;
    long long od = 0, doKonca = 0, zapisane = 0;
    for (auto& s : stanowiska) {
        if (!s->zakoncz(3600000) || s->proces().exitCode() != 0)
            bench::fail(QStringLiteral("a workstation failed:\n") + s->wyjscie());
        od = od == 0 ? s->liczba("od") : std::min(od, s->liczba("od"));
        doKonca = std::max(doKonca, s->liczba("do"));
        zapisane += s->liczba("zapisane");
        w.ponowienia += s->liczba("ponowienia");
        w.kolizje += s->liczba("kolizje");
    }
    w.naSekunde = doKonca > od ? zapisane * 1000.0 / double(doKonca - od) : 0;
    k7::db::Connection db(serwer.baza(baza), QStringLiteral("SYSDBA"), serwer.haslo());
    const QStringList bledy = k7test::SprawdzBazeStanowisk(db);
    for (const QString& b : bledy)
        std::fprintf(stderr, "%s\n", qPrintable(b));
    w.bledy = int(bledy.size());
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Args a = bench::parseArgs(200, 1, {{QStringLiteral("linie"), 10}});
    std::unique_ptr<k7test::SerwerFirebird> serwer;
    try {
        serwer = std::make_unique<k7test::SerwerFirebird>();
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    const int linie = a.options.at(QStringLiteral("linie"));
    std::printf("invoices %d\n", a.n);
    std::printf("lines %d\n", linie);
    double jeden = 0, cztery = 0;
    for (const int procesy : {1, 2, 4}) {
        const Wynik w = przebieg(*serwer, procesy, a.n, linie, a.dir);
        std::printf("processes_%d_invoices_per_s %.1f\n", procesy, w.naSekunde);
        std::printf("processes_%d_conflicts_retried %lld\n", procesy, w.ponowienia);
        std::printf("processes_%d_renumbered %lld\n", procesy, w.kolizje);
        std::printf("processes_%d_faults %d\n", procesy, w.bledy);
        std::fflush(stdout);
        if (procesy == 1)
            jeden = w.naSekunde;
        if (procesy == 4)
            cztery = w.naSekunde;
    }
    std::printf("ratio %.2f\n", cztery > 0 ? jeden / cztery : 0.0);
    return 0;
}
