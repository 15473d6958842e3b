// Several workstations saving into one server database: 1, 2 and 4 program processes (the workstation
// driver of the tests, each on a program folder of its own in server mode) save N invoices of L lines
// each at the same time into a fresh database on a private Firebird server. That server stands for the
// server machine (it listens on 127.0.0.2); each workstation reaches its scratch file through a server of
// its own, as each office machine has its local one: the shared server carries the main database alone.
// For each count it prints the invoices per second of all of them together (from the first save begun to
// the last one ended), the conflicts that made a save run again and the documents renumbered, and checks
// the database afterwards (faults are counted). Beside them, on the same server, the raw side: the same
// rows written by a bare client into a database prepared the same way (per invoice one transaction: the
// counter raised, the header, the stock of each line and the lines, the four families by turns as the
// workstations save them), checked the same way. The raw side runs just before the one workstation and
// again just after it, each time into a fresh database, and the two are averaged ("raw_before",
// "raw_after"); one workstation runs again after the four ("processes_1_again"), and four to one is taken
// over the mean of the two single runs: the machine's pace drifts between runs, and each ratio is taken
// over the stretch of what it compares. Further rounds (--rundy R, 3 in all unless told) run four and one
// again by turns, each four over the single runs on either side of it ("round_K_four_to_one"); four to
// one is the median of the rounds, so that one stretch where the machine changed pace in the middle of a
// round does not decide it.
//
// Each workstation is a machine of its own: on a machine with 8 processors or more, each of the four
// workstations runs with its local server on one processor of its own, in every run, and the shared server
// on the others ("cpu_pinning 1"). Left to the scheduler, a virtual machine that packs busy processes onto
// few processors runs one workstation with its servers on one processor, where each round trip is a
// wake-up on the same processor, and four spread out, where each one crosses processors: the ratio then
// measures that machine rather than the program. --przypiecie 0 leaves the processors to the scheduler.
//
//   bench_workstations [--n N] [--dir DIR] [--linie L] [--przypiecie 0|1] [--rundy R]   (N = 200, L = 10)
//
// Per count also "saves_per_s": the stored documents over the time spent inside the saves alone (the
// documents' filling left out). Last: "four_to_one" (the throughput of four workstations over that of
// one, at least 3 wanted) and "ratio_to_raw", also printed as "ratio" (the time of one workstation's
// save over the raw time of the same rows, at most 2 wanted).

#include "BenchCommon.h"
#include "workstations/Stanowiska.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sched.h>
#include <vector>

namespace {

struct Wynik
{
    double naSekunde = 0;
    double zapisNaSekunde = 0; // the saves alone: stored documents over the time inside the saves
    long long ponowienia = 0, kolizje = 0;
    int bledy = 0;
};

using Lokalne = std::vector<std::unique_ptr<k7test::SerwerFirebird>>;

// The processors of each workstation (with its local server) and of the shared server; all empty when the
// machine has too few to give each its own.
struct Procesory
{
    std::vector<QList<int>> stanowiska{4};
    QList<int> serwer;
};

Procesory podzialProcesorow(bool przypnij)
{
    Procesory p;
    cpu_set_t zbior;
    if (!przypnij || ::sched_getaffinity(0, sizeof zbior, &zbior) != 0)
        return p;
    QList<int> wolne;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &zbior))
            wolne << c;
    if (wolne.size() < 8)
        return p;
    for (int i = 0; i < 4; ++i)
        p.stanowiska[std::size_t(i)] = {wolne[i]};
    p.serwer = wolne.mid(4);
    return p;
}

Wynik przebieg(k7test::SerwerFirebird& serwer, const Lokalne& lokalne, const Procesory& cpu, int procesy,
               int n, int linie, const QString& katalog, const QString& nazwa)
{
    const QString baza = QStringLiteral("bench%1.fdb").arg(nazwa);
    std::vector<std::unique_ptr<k7test::FolderStanowiska>> foldery;
    for (int i = 0; i < procesy; ++i)
        foldery.push_back(std::make_unique<k7test::FolderStanowiska>(serwer, baza));
    // First starts one by one: the first makes the database and its data, the others find it.
    for (int i = 0; i < procesy; ++i) {
        k7test::ProcesStanowiska p(QStringLiteral(K7_STANOWISKO), foldery[i]->sciezka(),
                                   i == 0 ? QStringList{"--przygotuj"} : QStringList{},
                                   lokalne[std::size_t(i)]->konfiguracja());
        if (!p.zakoncz() || p.proces().exitCode() != 0)
            bench::fail(QStringLiteral("first start failed:\n") + p.wyjscie());
    }
    const QString start = katalog + QStringLiteral("start%1").arg(nazwa);
    QFile::remove(start);
    std::vector<std::unique_ptr<k7test::ProcesStanowiska>> stanowiska;
    const char* znaki[] = {"A", "B", "C", "D"};
    for (int i = 0; i < procesy; ++i)
        stanowiska.push_back(std::make_unique<k7test::ProcesStanowiska>(
            QStringLiteral(K7_STANOWISKO), foldery[i]->sciezka(),
            QStringList{"--n", QString::number(n), "--linie", QString::number(linie), "--znak", znaki[i % 4],
                        "--start", start},
            lokalne[std::size_t(i)]->konfiguracja(), cpu.stanowiska[std::size_t(i)]));
    for (auto& s : stanowiska)
        if (!s->czekajNa(QStringLiteral("gotowe")))
            bench::fail(QStringLiteral("a workstation did not connect:\n") + s->wyjscie());
    QFile(start).open(QIODevice::WriteOnly);
    Wynik w;
    long long od = 0, doKonca = 0, zapisane = 0, wZapisach = 0;
    for (auto& s : stanowiska) {
        if (!s->zakoncz(3600000) || s->proces().exitCode() != 0)
            bench::fail(QStringLiteral("a workstation failed:\n") + s->wyjscie());
        od = od == 0 ? s->liczba("od") : std::min(od, s->liczba("od"));
        doKonca = std::max(doKonca, s->liczba("do"));
        zapisane += s->liczba("zapisane");
        wZapisach += s->liczba("zapis_ms");
        w.ponowienia += s->liczba("ponowienia");
        w.kolizje += s->liczba("kolizje");
    }
    w.naSekunde = doKonca > od ? zapisane * 1000.0 / double(doKonca - od) : 0;
    w.zapisNaSekunde = wZapisach > 0 ? zapisane * 1000.0 / double(wZapisach) : 0;
    k7::db::Connection db(serwer.baza(baza), QStringLiteral("SYSDBA"), serwer.haslo());
    const QStringList bledy = k7test::SprawdzBazeStanowisk(db);
    for (const QString& b : bledy)
        std::fprintf(stderr, "%s\n", qPrintable(b));
    w.bledy = int(bledy.size());
    return w;
}

// The same rows a workstation's save writes, by a bare client: per invoice one transaction with the
// counter raised and read, the header, each line's stock and the lines, every value bound. Returns the
// invoices per second. It runs where the first workstation runs (procesory; empty: anywhere).
double surowy(k7test::SerwerFirebird& serwer, int n, int linie, const QString& baza,
              const QList<int>& procesory)
{
    cpu_set_t dotad;
    const bool przypiety = !procesory.isEmpty() && ::sched_getaffinity(0, sizeof dotad, &dotad) == 0;
    if (przypiety) {
        cpu_set_t zbior;
        CPU_ZERO(&zbior);
        for (int c : procesory)
            CPU_SET(c, &zbior);
        ::sched_setaffinity(0, sizeof zbior, &zbior);
    }
    const char* const towary[] = {"Śruba M6", "Nakrętka M6", "Podkładka", "Kołek"};
    k7::db::Connection db(serwer.baza(baza), QStringLiteral("SYSDBA"), serwer.haslo());
    db.open();
    QSqlDatabase& s = db.sqlDatabase();
    const QDate dzis = QDate::currentDate();
    const auto wykonaj = [](QSqlQuery& q, const QVariantList& wartosci) {
        for (int i = 0; i < wartosci.size(); ++i)
            q.bindValue(i, wartosci[i]);
        if (!q.exec())
            bench::fail(q.lastError().text());
    };
    QElapsedTimer czas;
    czas.start();
    for (int i = 0; i < n; ++i) {
        const k7test::RodzinaStanowisk& r = k7test::RodzinyStanowisk[i % 4];
        if (!s.transaction())
            bench::fail(s.lastError().text());
        {
            QSqlQuery q(s);
            if (!q.exec(QStringLiteral("UPDATE NUMERACJE SET %1 = %1 + 1 WHERE ID_NUMERACJI = 1")
                            .arg(QLatin1String(r.licznik))) ||
                !q.exec(QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = 1")
                            .arg(QLatin1String(r.licznik))) ||
                !q.next())
                bench::fail(q.lastError().text());
            const QString numer = QStringLiteral("%1/%2")
                                      .arg(q.value(0).toInt() - 1)
                                      .arg(dzis.toString(QStringLiteral("MM/yyyy")));
            double netto = 0, vat = 0;
            for (int l = 0; l < linie; ++l) {
                const double ilosc = 1 + (i + l) % 3;
                netto += 10 * ilosc;
                vat += 10 * ilosc * 0.23;
            }
            QSqlQuery naglowek(s);
            naglowek.prepare(
                QStringLiteral("INSERT INTO %1 (%2, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, "
                               "BRUTTO, DATA_WYST, DATA_SP, DATA_PL, TERMIN_PL, FORMA_PL, ZAPLACONA, "
                               "WPLACONO, POZOSTALO, MIEJSCE_WYST, WALUTA, KURS, UWAGI) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(QLatin1String(r.tabela), QLatin1String(r.numer)));
            wykonaj(naglowek, {numer, QStringLiteral("FIRMA"), QStringLiteral("KLIENT R"), netto, vat,
                               netto + vat, dzis, dzis, dzis, QStringLiteral("7 dni"),
                               QStringLiteral("przelew"), 0, 0, netto + vat, QStringLiteral("Warszawa"),
                               QStringLiteral("PLN"), 1, QStringLiteral("R:%1:%2").arg(i).arg(linie)});
            QSqlQuery magazyn(s);
            magazyn.prepare(
                QStringLiteral("UPDATE TOWARY SET MAGAZYN = COALESCE(MAGAZYN, 0) + ? WHERE IDENT = ?"));
            QSqlQuery pozycja(s);
            pozycja.prepare(
                QStringLiteral("INSERT INTO %1 (%2, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, "
                               "KWOTAVAT, BRUTTO, PKWIU, KLASA, RABATPR) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(QLatin1String(r.pozycje), QLatin1String(r.numer)));
            for (int l = 0; l < linie; ++l) {
                const int t = (i + l) % 4;
                const double ilosc = 1 + (i + l) % 3, nl = 10 * ilosc, vl = nl * 0.23;
                if (r.magazyn != 0)
                    wykonaj(magazyn, {r.magazyn * ilosc, QStringLiteral("T%1").arg(t + 1)});
                wykonaj(pozycja, {numer, l + 1, QString::fromUtf8(towary[t]), ilosc, QStringLiteral("23"),
                                  QStringLiteral("szt."), nl, 10.0, vl, nl + vl, QString(), QString(), 0});
            }
        }
        if (!s.commit())
            bench::fail(s.lastError().text());
    }
    const double naSekunde = n * 1000.0 / std::max<qint64>(czas.elapsed(), 1);
    if (przypiety)
        ::sched_setaffinity(0, sizeof dotad, &dotad);
    const QStringList bledy = k7test::SprawdzBazeStanowisk(db);
    for (const QString& b : bledy)
        std::fprintf(stderr, "raw: %s\n", qPrintable(b));
    if (!bledy.isEmpty())
        bench::fail(QStringLiteral("the raw side wrote other rows than the workstations"));
    return naSekunde;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Args a = bench::parseArgs(
        200, 1,
        {{QStringLiteral("linie"), 10}, {QStringLiteral("przypiecie"), 1}, {QStringLiteral("rundy"), 3}});
    const Procesory cpu = podzialProcesorow(a.options.at(QStringLiteral("przypiecie")) != 0);
    std::unique_ptr<k7test::SerwerFirebird> serwer;
    Lokalne lokalne;
    try {
        serwer = std::make_unique<k7test::SerwerFirebird>(QStringLiteral("127.0.0.2"), QString(), cpu.serwer);
        for (int i = 0; i < 4; ++i)
            lokalne.push_back(std::make_unique<k7test::SerwerFirebird>(
                QStringLiteral("127.0.0.1"), serwer->haslo(), cpu.stanowiska[std::size_t(i)]));
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    const int linie = a.options.at(QStringLiteral("linie"));
    std::printf("invoices %d\n", a.n);
    std::printf("lines %d\n", linie);
    std::printf("cpu_pinning %d\n", cpu.serwer.isEmpty() ? 0 : 1);
    // The raw side's databases are made as the workstations' are: a first start with the data put in.
    const auto surowaBaza = [&](const QString& baza) {
        k7test::FolderStanowiska f(*serwer, baza);
        k7test::ProcesStanowiska p(QStringLiteral(K7_STANOWISKO), f.sciezka(), {"--przygotuj"},
                                   lokalne[0]->konfiguracja());
        if (!p.zakoncz() || p.proces().exitCode() != 0)
            bench::fail(QStringLiteral("first start failed:\n") + p.wyjscie());
    };
    surowaBaza(QStringLiteral("bench_raw.fdb"));
    surowaBaza(QStringLiteral("bench_raw2.fdb"));
    const double rawPrzed = surowy(*serwer, a.n, linie, QStringLiteral("bench_raw.fdb"), cpu.stanowiska[0]);
    std::printf("raw_before_invoices_per_s %.1f\n", rawPrzed);
    std::fflush(stdout);
    double raw = rawPrzed;
    double jeden = 0, jedenZapis = 0, cztery = 0;
    for (const int procesy : {1, 2, 4}) {
        const Wynik w = przebieg(*serwer, lokalne, cpu, procesy, a.n, linie, a.dir, QString::number(procesy));
        if (procesy == 1) {
            const double rawPo =
                surowy(*serwer, a.n, linie, QStringLiteral("bench_raw2.fdb"), cpu.stanowiska[0]);
            raw = (rawPrzed + rawPo) / 2;
            std::printf("raw_after_invoices_per_s %.1f\n", rawPo);
            std::printf("raw_invoices_per_s %.1f\n", raw);
        }
        std::printf("processes_%d_invoices_per_s %.1f\n", procesy, w.naSekunde);
        std::printf("processes_%d_saves_per_s %.1f\n", procesy, w.zapisNaSekunde);
        std::printf("processes_%d_conflicts_retried %lld\n", procesy, w.ponowienia);
        std::printf("processes_%d_renumbered %lld\n", procesy, w.kolizje);
        std::printf("processes_%d_faults %d\n", procesy, w.bledy);
        std::fflush(stdout);
        if (procesy == 1) {
            jeden = w.naSekunde;
            jedenZapis = w.zapisNaSekunde;
        }
        if (procesy == 4)
            cztery = w.naSekunde;
    }
    // One workstation once more, right after the four: four to one is taken over the mean of the two.
    const Wynik znowu = przebieg(*serwer, lokalne, cpu, 1, a.n, linie, a.dir, QStringLiteral("1b"));
    std::printf("processes_1_again_invoices_per_s %.1f\n", znowu.naSekunde);
    std::printf("processes_1_again_faults %d\n", znowu.bledy);
    const auto stosunek = [](double czteryRazem, double przed, double po) {
        const double srednio = (przed + po) / 2;
        return srednio > 0 ? czteryRazem / srednio : 0.0;
    };
    std::vector<double> rundy{stosunek(cztery, jeden, znowu.naSekunde)};
    std::printf("round_1_four_to_one %.2f\n", rundy.back());
    std::fflush(stdout);
    double poprzedni = znowu.naSekunde;
    for (int k = 2; k <= a.options.at(QStringLiteral("rundy")); ++k) {
        const Wynik w4 = przebieg(*serwer, lokalne, cpu, 4, a.n, linie, a.dir, QStringLiteral("4r%1").arg(k));
        const Wynik w1 = przebieg(*serwer, lokalne, cpu, 1, a.n, linie, a.dir, QStringLiteral("1r%1").arg(k));
        rundy.push_back(stosunek(w4.naSekunde, poprzedni, w1.naSekunde));
        poprzedni = w1.naSekunde;
        std::printf("round_%d_processes_4_invoices_per_s %.1f\n", k, w4.naSekunde);
        std::printf("round_%d_processes_1_invoices_per_s %.1f\n", k, w1.naSekunde);
        std::printf("round_%d_faults %d\n", k, w4.bledy + w1.bledy);
        std::printf("round_%d_four_to_one %.2f\n", k, rundy.back());
        std::fflush(stdout);
    }
    std::vector<double> poRzedzie = rundy;
    std::sort(poRzedzie.begin(), poRzedzie.end());
    const std::size_t srodek = poRzedzie.size() / 2;
    const double mediana =
        poRzedzie.size() % 2 ? poRzedzie[srodek] : (poRzedzie[srodek - 1] + poRzedzie[srodek]) / 2;
    std::printf("four_to_one %.2f\n", mediana);
    const double doSurowego = jedenZapis > 0 ? raw / jedenZapis : 0.0;
    std::printf("ratio_to_raw %.2f\n", doSurowego);
    std::printf("ratio %.2f\n", doSurowego);
    return 0;
}
