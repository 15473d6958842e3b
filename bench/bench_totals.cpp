// Totals of the document being edited (Wylicz: renumbering, per-rate sums in STAWKIVAT, totals, home
// currency columns) on a document of n/10 and of n working lines in the scratch database.
//
//   bench_totals [--n N] [--dir DIR]
//
// Prints one "key value" line per figure (times in milliseconds, the best of three runs); "growth"
// (time of n lines divided by the time of n/10 lines) comes last.

#include "bench/BenchCommon.h"
#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/DB_Engine_FireBird.h"
#include "data/IStanEdytora.h"
#include "data/SchemaBazy.h"
#include "editor/Wyliczenia.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Stan : IStanEdytora
{
    int Precyzja() const override { return 2; }
    bool LiczOdNetto() const override { return true; }
    bool WersjaMagazynowa() const override { return false; }
    bool FlagaWydruku() const override { return false; }
    bool DomyslnyVat() const override { return false; }
    QString TekstDomyslnegoVat() const override { return {}; }
};

void Wypisz(const char* klucz, double wartosc)
{
    std::printf("%s %.4f\n", klucz, wartosc);
    std::fflush(stdout);
}

// A document of `linii` lines over four rates, numbered with gaps as after deletions.
void Dokument(TForm_Engine_FireBird& e, int linii)
{
    static const char* const stawki[] = {"23", "8", "5", "zw."};
    auto& p = *e.pozycje;
    p.emptyTable();
    for (int i = 0; i < linii; ++i) {
        p.append();
        p.fieldByName("LP")->setAsInteger(2 * i + 1);
        p.fieldByName("NAZWA")->setAsString(QStringLiteral("Towar %1").arg(i));
        p.fieldByName("VAT")->setAsString(QLatin1String(stawki[i % 4]));
        p.fieldByName("ILOSC")->setAsFloat(1 + i % 3);
        p.fieldByName("NETTO_JEDN")->setAsFloat(10.0 + (i % 97) * 0.37);
        p.post();
    }
}

double Wylicz(TForm_Engine_FireBird& e)
{
    ParametryWyliczenia par;
    par.rodzaj = par.rodzajWidoczny = QStringLiteral("faktura VAT");
    par.formaPl = QStringLiteral("przelewem");
    par.kurs = 1.0;
    QElapsedTimer t;
    t.start();
    WyliczStawki(*e.pozycje, *e.stawkiVAT, par);
    return double(t.nsecsElapsed()) / 1e6;
}

double Najlepszy(TForm_Engine_FireBird& e, int linii)
{
    Dokument(e, linii);
    double best = 1e300;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, Wylicz(e));
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Args argumenty = bench::parseArgs(1000, 10);
    const int n = argumenty.n;
    UstawKatalogProgramu(argumenty.dir);
    try {
        bench::upgradedDatabases(argumenty.dir);
        Stan stan;
        TForm_Engine_FireBird e(nullptr, &stan);
        e.pozycje->open();
        e.stawkiVAT->open();
        const double maly = Najlepszy(e, n / 10);
        const double duzy = Najlepszy(e, n);
        Wypisz(qPrintable(QStringLiteral("lines_%1_ms").arg(n / 10)), maly);
        Wypisz(qPrintable(QStringLiteral("lines_%1_ms").arg(n)), duzy);
        Wypisz("growth", duzy / maly);
    } catch (const std::exception& ex) {
        bench::fail(QString::fromUtf8(ex.what()));
    }
    return 0;
}
