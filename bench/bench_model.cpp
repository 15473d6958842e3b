// Random sequences of sales and purchase work done on the real program and checked after every step against the
// reference model of the tests. `--n N` sequences (1 000 by default) of `--length L` actions (24) from the
// seeds `--seed S`, S+1, ...; `--j J` worker processes (one a core by default), each with its own program
// folder and databases (the embedded engine locks a file to its process), take every J-th seed. Each
// mismatch is shrunk to the shortest sequence that shows it and printed (the first `--shrink K` of each
// worker; the rest by seed and what differed). `--euro 0` keeps every document in złoty (else some are in
// euro or in forint, quoted per 100); `--wydane 0` runs the model without the refusals of what was issued
// (a program that does not refuse them yet). Prints "actions A" (the actions done) and "sequences N
// mismatches M" last.

#include "BenchCommon.h"

#include "model/Program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One worker: the seeds S + i with i % j == worker.
int pracownik(const bench::Args& a)
{
    model::wydaneStoi() = a.options.at("wydane") != 0;
    const bool dir = QCoreApplication::arguments().contains(QStringLiteral("--dir"));
    model::Program p(dir ? a.dir + QStringLiteral("program%1").arg(a.options.at("worker")) : QString());
    if (!p.blad.empty())
        bench::fail(QString::fromStdString(p.blad));
    int niezgodne = 0, skrocone = 0, sekwencji = 0;
    long long akcji = 0;
    for (int i = a.options.at("worker"); i < a.n; i += a.options.at("j")) {
        const std::uint64_t ziarno = std::uint64_t(a.options.at("seed")) + std::uint64_t(i);
        const auto s = model::Generator(ziarno, a.options.at("euro") != 0).sekwencja(a.options.at("length"));
        model::Wynik w = model::przebieg(p, s);
        ++sekwencji;
        akcji += w.akcje;
        if (w.niezgodnosc.empty())
            continue;
        ++niezgodne;
        std::string tekst = "mismatch seed " + std::to_string(ziarno) + ": " + w.niezgodnosc + "\n";
        if (skrocone < a.options.at("shrink")) {
            ++skrocone;
            const auto krotka = model::skroc(p, s, w);
            tekst =
                "mismatch seed " + std::to_string(ziarno) + ": " + w.niezgodnosc + "\n" + model::opis(krotka);
        }
        std::fputs(tekst.c_str(), stdout);
        std::fflush(stdout);
    }
    for (int k = 0; k < model::LiczbaRodzajow; ++k)
        std::printf("ms %s %lld\n", model::nazwa(model::Co(k)), (long long)model::czasy()[k]);
    std::printf("ms compare %lld\nms reset %lld\n", (long long)model::czasy()[model::LiczbaRodzajow],
                (long long)model::czasy()[model::LiczbaRodzajow + 1]);
    std::printf("ms summaries %lld\n", (long long)p.czasZestawien);
    std::printf("actions %lld\n", akcji);
    std::printf("sequences %d mismatches %d\n", sekwencji, niezgodne);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool worker = false;
    for (int i = 1; i < argc; ++i)
        worker = worker || std::strcmp(argv[i], "--worker") == 0;
    if (worker) {
        qputenv("QT_QPA_PLATFORM",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        QApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("bench_model"));
        return pracownik(bench::parseArgs(1000, 1,
                                          {{"length", 24},
                                           {"seed", 1},
                                           {"shrink", 1},
                                           {"euro", 1},
                                           {"wydane", 1},
                                           {"j", 1},
                                           {"worker", 0}}));
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_model"));
    const bench::Args a = bench::parseArgs(1000, 1,
                                           {{"length", 24},
                                            {"seed", 1},
                                            {"shrink", 1},
                                            {"euro", 1},
                                            {"wydane", 1},
                                            {"j", QThread::idealThreadCount()}});
    const int j = std::max(1, std::min(a.options.at("j"), a.n));
    QElapsedTimer t;
    t.start();
    std::vector<std::unique_ptr<QProcess>> procesy;
    for (int k = 0; k < j; ++k) {
        QStringList argumenty{QStringLiteral("--n"), QString::number(a.n),       QStringLiteral("--j"),
                              QString::number(j),    QStringLiteral("--worker"), QString::number(k)};
        for (const char* o : {"length", "seed", "shrink", "euro", "wydane"})
            argumenty << QStringLiteral("--%1").arg(QLatin1String(o)) << QString::number(a.options.at(o));
        if (QCoreApplication::arguments().contains(QStringLiteral("--dir")))
            argumenty << QStringLiteral("--dir") << a.dir;
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), argumenty);
        procesy.push_back(std::move(p));
    }
    long long akcji = 0;
    int sekwencji = 0, niezgodne = 0;
    std::map<std::string, long long> ms;
    std::vector<std::string> kolejnosc;
    for (auto& p : procesy) {
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            bench::fail(QStringLiteral("a worker failed"));
        for (const QByteArray& wiersz : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> slowa = wiersz.split(' ');
            if (wiersz.startsWith("ms ") && slowa.size() == 3) {
                if (!ms.count(slowa[1].toStdString()))
                    kolejnosc.push_back(slowa[1].toStdString());
                ms[slowa[1].toStdString()] += slowa[2].toLongLong();
            } else if (wiersz.startsWith("actions ")) {
                akcji += slowa[1].toLongLong();
            } else if (wiersz.startsWith("sequences ") && slowa.size() == 4) {
                sekwencji += slowa[1].toInt();
                niezgodne += slowa[3].toInt();
            } else if (!wiersz.isEmpty()) {
                std::printf("%s\n", wiersz.constData());
            }
        }
    }
    for (const std::string& k : kolejnosc)
        std::printf("ms %s %lld\n", k.c_str(), ms[k]);
    std::printf("workers %d\n", j);
    std::printf("seconds %.1f\n", t.elapsed() / 1000.0);
    std::printf("actions %lld\n", akcji);
    std::printf("sequences %d mismatches %d\n", sekwencji, niezgodne);
    return 0;
}
