// Random sequences of sales work done on the real program and checked after every step against the
// reference model of the tests. `--n N` sequences (1 000 by default) of `--length L` actions from the seeds
// `--seed S`, S+1, ...; each mismatch is shrunk to the shortest sequence that shows it and printed (the
// first `--shrink K` of them; the rest by seed and what differed). `--euro 0` keeps every invoice in złoty.
// Prints "sequences N mismatches M" last.

#include "BenchCommon.h"

#include "model/Program.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_model"));
    const bench::Args a = bench::parseArgs(1000, 1, {{"length", 6}, {"seed", 1}, {"shrink", 3}, {"euro", 1}});
    // The databases in a folder of the program's own choice (in memory where there is one) unless --dir
    // names one.
    const bool dir = QCoreApplication::arguments().contains(QStringLiteral("--dir"));
    model::Program p(dir ? a.dir + QStringLiteral("program") : QString());
    if (!p.blad.empty())
        bench::fail(QString::fromStdString(p.blad));
    QElapsedTimer t;
    t.start();
    int niezgodne = 0, skrocone = 0;
    for (int i = 0; i < a.n; ++i) {
        const std::uint64_t ziarno = std::uint64_t(a.options.at("seed")) + std::uint64_t(i);
        const auto s = model::Generator(ziarno, a.options.at("euro") != 0).sekwencja(a.options.at("length"));
        model::Wynik w = model::przebieg(p, s);
        if (w.niezgodnosc.empty())
            continue;
        ++niezgodne;
        if (skrocone < a.options.at("shrink")) {
            ++skrocone;
            const auto krotka = model::skroc(p, s, w);
            std::printf("mismatch seed %llu: %s\n%s", (unsigned long long)ziarno, w.niezgodnosc.c_str(),
                        model::opis(krotka).c_str());
        } else {
            std::printf("mismatch seed %llu: %s\n", (unsigned long long)ziarno, w.niezgodnosc.c_str());
        }
        std::fflush(stdout);
    }
    for (int k = 0; k < model::LiczbaRodzajow; ++k)
        std::printf("ms %s %lld\n", model::nazwa(model::Co(k)), (long long)model::czasy()[k]);
    std::printf("ms compare %lld\nms reset %lld\n", (long long)model::czasy()[model::LiczbaRodzajow],
                (long long)model::czasy()[model::LiczbaRodzajow + 1]);
    std::printf("seconds %.1f\n", t.elapsed() / 1000.0);
    std::printf("sequences %d mismatches %d\n", a.n, niezgodne);
    return 0;
}
