// Printing a VAT invoice of N and of 10 x N lines (100 and 1 000 by default) in "PDF" mode: from the
// dispatcher (DrukujDokumentEdytora(o, 2) on a ready main window: fill, prepare for the page count, generate
// and write the file) to the closed PDF file, against the same page items drawn raw with QPainter into a
// QPdfWriter, side by side in one run, several rounds each. Also the time from "Podgląd" to the first
// page of the 10 x N invoice on screen.
//
//   bench_print [--n N] [--rounds R] [--dir DIR]
//
// One copy ("Bez napisu"), no save after printing. Prints "key value" lines, times in milliseconds
// (medians of the rounds); "ratio" (the program's 10 x N print divided by its raw drawing) comes last.

#include "app/OknoGlowne.h"
#include "bench/BenchCommon.h"
#include "bench/RysunekSurowy.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "editor/TabWystaw.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Table.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/system/Printers.h"
#include "platform/widgets/MessageService.h"
#include "printouts/DrukDokumentu.h"
#include "printouts/OperacjeEdytora.h"
#include "printouts/QR_Faktura_VAT.h"
#include "printouts/RejestrWydrukow.h"
#include "shell/Login.h"
#include "shell/MainFaktury.h"
#include "shell/TabAdministracja.h"
#include "tests/support/Zakladki.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Takes its argument by value, so sorting leaves the caller's samples in their order. With an even
// count it averages the two middle values: {9, 1, 3, 2} sorts to 1, 2, 3, 9 and gives 2.5. There
// must be at least one sample, because an empty vector has no middle element to read.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Replaces the editor's items with n generated lines through plain SQL, then brings the data set
// and the tab up to date. Clearing the table first lets the second call, for the large invoice,
// number its lines from 1 again instead of adding to the small one.
void wiersze(TForm_MainFaktury& o, int n)
{
    k7::db::Connection& db2 = *o.Engine->DB2;
    db2.execSql(QStringLiteral("DELETE FROM POZYCJE"));
    // One transaction spans all the inserts, so the rows are committed together and not one at a
    // time.
    db2.startTransaction(k7::db::Connection::Isolation::Snapshot);
    for (int lp = 1; lp <= n; ++lp)
        db2.execSql(
            QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, "
                           "BRUTTO, BRUTTO_JEDN, PKWIU, KLASA, RABAT, RABATPR, SYMBOL) VALUES (:LP, :NAZWA, "
                           "3, :VAT, 'szt.', 10, 30, 6.9, 36.9, 12.3, '', '', 0, 0, '%')"),
            {{QStringLiteral("LP"), lp},
             {QStringLiteral("NAZWA"), QStringLiteral("Towar nr %1 – śruba ocynkowana M8").arg(lp)},
             {QStringLiteral("VAT"), lp % 3 ? QStringLiteral("23") : QStringLiteral("8")}});
    db2.commit();
    // The rows went in past this data set, so it has to read them again before the tab calculates
    // from them.
    o.Engine->pozycje->refresh();
    Zakladka<TTabWystaw>(o).Wylicz();
}

// The three times are medians in milliseconds; the page count is taken from the last round.
struct Wynik
{
    double program = 0, surowo = 0, generacja = 0;
    int strony = 0;
};

// Fills the invoice once, then in each round times the print, the raw drawing of the pages that
// print left in the report, and the report's preparation alone. The loop makes rundy + 1 passes:
// with 5 rounds it runs 6 times and keeps 5 samples, so the median is the third smallest.
Wynik mierz(TForm_MainFaktury& o, k7::ScriptedMessageService& odpowiedzi, const QString& katalog, int n,
            int rundy)
{
    wiersze(o, n);
    std::vector<double> program, surowo, generacja;
    Wynik w;
    QElapsedTimer t;
    for (int r = 0; r <= rundy; ++r) {
        // Size and round are part of the name, so the check after the print cannot be met by a
        // file from another round of this run.
        const QString plik = katalog + QStringLiteral("faktura_%1_%2.pdf").arg(n).arg(r);
        // The path has to be waiting before the print starts, and setting it here keeps it out of
        // the measured time.
        odpowiedzi.answerPath(plik);
        t.start();
        DrukujDokumentEdytora(o, 2);
        const double ms = t.nsecsElapsed() / 1e6;
        // QFileInfo gives size 0 for a missing file as well as for an empty one, so both end the
        // run, with the collected message texts as the explanation.
        if (!QFileInfo(plik).size())
            bench::fail(QStringLiteral("no PDF written: ") + odpowiedzi.texts().join(QStringLiteral(" | ")));
        // This is a reference into the report, not a copy, so the raw drawing has to finish with
        // it before the report is prepared again below.
        const k7::report::Document& d = TRejestrWydrukow::Okna(o).FakturaVat().QuickRep1.document();
        w.strony = d.pageCount();
        t.start();
        bench::rysujSurowo(d, katalog + QStringLiteral("surowo_%1_%2.pdf").arg(n).arg(r),
                           QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        const double surowoMs = t.nsecsElapsed() / 1e6;
        t.start();
        TRejestrWydrukow::Okna(o).FakturaVat().QuickRep1.prepare();
        const double generacjaMs = t.nsecsElapsed() / 1e6;
        if (r > 0) { // round 0 warms both paths up
            program.push_back(ms);
            surowo.push_back(surowoMs);
            generacja.push_back(generacjaMs);
        }
    }
    w.program = mediana(program);
    w.surowo = mediana(surowo);
    w.generacja = mediana(generacja);
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    // Set only when the variable is empty, so a platform chosen by the caller is kept. It must
    // come before QApplication, which picks its platform plugin on construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args argumenty = bench::parseArgs(100, 1, {{QStringLiteral("rounds"), 5}});
    const int n = argumenty.n;
    // Round 0 is thrown away, so with zero rounds the medians would have no samples; at least one
    // counted round is forced.
    const int rundy = std::max(1, argumenty.options.at(QStringLiteral("rounds")));
    const QString katalog = argumenty.dir;
    UstawKatalogProgramu(katalog);
    bench::upgradedDatabases(katalog);
    {
        // The seller and the contractor must exist before the window opens, since the editor
        // fields below refer to them by their IDENT values. The block ends this connection before
        // the window makes its own.
        k7::db::Connection db(katalog + QLatin1String(PlikBazyGlownej));
        db.execSql(QStringLiteral(
            "INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, BANK, NR_RKU3, "
            "ID_NUMERACJI) VALUES ('Firma', 'Hurtownia Żuraw', 'ul. Łąkowa 7', '30-001', "
            "'Kraków', '677-000-11-22', 'Bank Śląski', '12105000001000009031214452', 1)"));
        db.execSql(
            QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, MIEJSCOWOSC) VALUES ('Klient', 'Klient "
                           "Łódź', 'Łódź')"));
        db.close();
    }

    // Installed before the window is created, so boxes raised from login onwards already go to the
    // scripted answers.
    k7::ScriptedMessageService odpowiedzi;
    k7::MessageService::install(&odpowiedzi);
    std::unique_ptr<TForm_MainFaktury> okno(UtworzOknoGlowne());
    okno->Logowanie();
    okno->show();
    TForm_MainFaktury& o = *okno;
    if (!o.Engine || !o.Engine->DB->isConnected())
        bench::fail(QStringLiteral("the main window did not connect"));
    Zakladka<TTabWystaw>(o).CB_Sprzedawcy->setEditText(QStringLiteral("Firma"));
    Zakladka<TTabWystaw>(o).CB_Kontrahenci->setEditText(QStringLiteral("Klient"));
    Zakladka<TTabWystaw>(o).CB_Rodzaj->setCurrentIndex(0);
    Zakladka<TTabWystaw>(o).checkProforma->setChecked(false);
    Zakladka<TTabWystaw>(o).checkDuplikat->setChecked(false);
    Zakladka<TTabWystaw>(o).checkCzysc->setChecked(false);
    Zakladka<TTabWystaw>(o).checkBezNapisu->setChecked(true);
    Zakladka<TTabWystaw>(o).ED_NrFaktury->setText(QStringLiteral("1/03/2025"));
    Zakladka<TTabWystaw>(o).ED_Kurs->setText(QStringLiteral("1"));
    // The PDF entry is found by its name, so its position in the list does not matter.
    Zakladka<TTabAdministracja>(o).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(o).ComboBox1->findText(k7::Printers::pdfName()));
    // Printing only: no save after it.
    OperacjeEdytora bezZapisu = OperacjeEdytoraOkna(o);
    // The set starts as a copy of the window's own operations, so only the save is dropped and the
    // others stay as they were.
    bezZapisu.zapisz = nullptr;
    UstawOperacjeEdytora(o, bezZapisu);

    const Wynik maly = mierz(o, odpowiedzi, katalog, n, rundy);
    // Runs second on purpose: it leaves the 10 x n lines in the editor, and the preview rounds
    // below open that invoice.
    const Wynik duzy = mierz(o, odpowiedzi, katalog, 10 * n, rundy);

    // "Podgląd" of the large invoice until its first page is on screen.
    std::vector<double> podglad;
    QElapsedTimer t;
    double doPierwszej = 0;
    // The hook stores the time since the latest start of t. It captures local variables by
    // reference, so it is removed once the rounds are done.
    k7::report::Report::setPreviewHook(
        [&](k7::report::PreviewWindow&) { doPierwszej = t.nsecsElapsed() / 1e6; });
    for (int r = 0; r <= rundy; ++r) {
        t.start();
        DrukujDokumentEdytora(o, 0);
        if (r > 0)
            podglad.push_back(doPierwszej);
    }
    k7::report::Report::setPreviewHook(nullptr);

    std::printf("lines %d\n", n);
    std::printf("pages %d\n", maly.strony);
    std::printf("print_ms %.1f\n", maly.program);
    std::printf("raw_ms %.1f\n", maly.surowo);
    std::printf("layout_ms %.1f\n", maly.generacja);
    std::printf("ratio_small %.2f\n", maly.program / maly.surowo);
    std::printf("lines_large %d\n", 10 * n);
    std::printf("pages_large %d\n", duzy.strony);
    std::printf("print_large_ms %.1f\n", duzy.program);
    std::printf("raw_large_ms %.1f\n", duzy.surowo);
    std::printf("layout_large_ms %.1f\n", duzy.generacja);
    // A value near 10 means the time grows in step with the number of lines; 200 ms against 1500
    // ms gives 7.50, a sign of fixed costs shared by more lines.
    std::printf("large_to_small %.2f\n", duzy.program / maly.program);
    std::printf("preview_first_page_ms %.1f\n", mediana(podglad));
    std::printf("ratio %.2f\n", duzy.program / duzy.surowo);
    okno.reset();
    return 0;
}
