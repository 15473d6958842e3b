// Random sequences of sales work done on the real program and checked after every step against the
// reference model of the tests. `--n N` sequences (1 000 by default) of `--length L` actions from the seeds
// `--seed S`, S+1, ...; each mismatch is shrunk to the shortest sequence that shows it and printed (the
// first `--shrink K` of them; the rest by seed and what differed).
// Prints "sequences N mismatches M" last.

#include "BenchCommon.h"

#include "model/Program.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_model"));
    const bench::Args a = bench::parseArgs(1000, 1, {{"length", 8}, {"seed", 1}, {"shrink", 3}});
    model::Program p(a.dir + QStringLiteral("program"));
    if (!p.blad.empty())
        bench::fail(QString::fromStdString(p.blad));
    QElapsedTimer t;
    t.start();
    int niezgodne = 0, skrocone = 0;
    for (int i = 0; i < a.n; ++i) {
        const std::uint64_t ziarno = std::uint64_t(a.options.at("seed")) + std::uint64_t(i);
        const auto s = model::Generator(ziarno).sekwencja(a.options.at("length"));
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
    std::printf("seconds %.1f\n", t.elapsed() / 1000.0);
    std::printf("sequences %d mismatches %d\n", a.n, niezgodne);
    return 0;
}
