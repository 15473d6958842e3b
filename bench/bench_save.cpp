// Saving an invoice of N lines: through the program's save (the "Zapisz" button of a ready main window
// on a local database) and as the same rows written raw through the Qt SQL driver (the counter raised,
// the header and the lines inserted with every value bound, one transaction), side by side in one run,
// several rounds each. Then a corrective invoice of the same N lines, saved through the corrective invoice
// editor's "Zapisz" and as the same rows written raw (counter, header, lines in one transaction).
// The save begins by confirming the lines (discounts and totals computed again); that step is also
// timed alone, and store_ms is the save without it.
//
//   bench_save [--n N] [--rounds R] [--korekty K] [--dir DIR]
//
// Each round runs both sides one after the other, in turns which goes first. Most of a save's time is its
// commit, whose page writes wait for the disk, so a round's two times share the machine's moment: the
// ratios are the medians of the rounds' own ratios, over R rounds (101) of invoices. Every correction
// renews its invoice's chain, which each round lengthens, so the corrections take K rounds (21) of their
// own: more of them would measure a longer chain, not a steadier figure.
//
// Prints one "key value" line per figure, times in milliseconds (medians of the rounds); "ratio_store"
// (the save without the confirmation, divided by the raw inserts) and "ratio" (the whole save divided by
// the raw inserts) come last; the correction's figures ("korekta_*", "ratio_korekta") come before them.

#include "app/OknoGlowne.h"
#include "bench/BenchCommon.h"
#include "common/Util.h"
#include "corrections/Form_Faktury_Koryg.h"
#include "data/AktualizacjaBazy.h"
#include "data/DB_Engine_FireBird.h"
#include "data/SchemaBazy.h"
#include "editor/TabWystaw.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/MessageService.h"
#include "shell/Login.h"
#include "shell/MainFaktury.h"
#include "shell/TabAdministracja.h"
#include "tests/support/Zakladki.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void przygotuj(const QString& katalog)
{
    bench::upgradedDatabases(katalog);
    k7::db::Connection db(katalog + QLatin1String(PlikBazyGlownej));
    db.execSql(
        QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES (:I, :F, 1)"),
        {{QStringLiteral("I"), QStringLiteral("Firma")}, {QStringLiteral("F"), QStringLiteral("Firma")}});
    db.execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (:I, :F)"),
               {{QStringLiteral("I"), QStringLiteral("Klient")},
                {QStringLiteral("F"), QStringLiteral("Klient Łódź")}});
    db.close();
}

// N working lines in the scratch table, as the line arithmetic leaves them.
void wierszeRobocze(k7::db::Connection& db2, int n)
{
    db2.execSql(QStringLiteral("DELETE FROM POZYCJE"));
    db2.startTransaction(k7::db::Connection::Isolation::Snapshot);
    for (int lp = 1; lp <= n; ++lp)
        db2.execSql(
            QStringLiteral(
                "INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO, "
                "BRUTTO_JEDN, PKWIU, KLASA, RABAT, RABATPR) VALUES (:LP, :NAZWA, 3, '23', 'szt.', 10, "
                "30, 6.9, 36.9, 12.3, '', '', 0, 0)"),
            {{QStringLiteral("LP"), lp}, {QStringLiteral("NAZWA"), QStringLiteral("Towar nr %1").arg(lp)}});
    db2.commit();
}

// The same rows the save writes, by hand: counter, header, lines, in one transaction. Every value is a
// bound parameter, as in the save (the values are the user's, never a part of the statement's text).
void zapisSurowy(k7::db::Connection& db, const QString& nr, int n)
{
    QSqlDatabase& s = db.sqlDatabase();
    if (!s.transaction())
        bench::fail(s.lastError().text());
    QSqlQuery licznik(s), f(s), p(s);
    if (!licznik.prepare(QStringLiteral(
            "UPDATE NUMERACJE SET AKTUALNY_NUMER = AKTUALNY_NUMER + 1 WHERE ID_NUMERACJI = ?")))
        bench::fail(licznik.lastError().text());
    licznik.addBindValue(1);
    if (!licznik.exec())
        bench::fail(licznik.lastError().text());
    if (!f.prepare(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, NUMERFAKT, ID_SPRZEDAWCY, "
                                  "ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
                                  "BRUTTO, DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAMOWIENIE, "
                                  "MIES_SP, RABAT, LICZOD, ZAPLACONA, "
                                  "WPLACONO, POZOSTALO, MIEJSCE_WYST, WALUTA, KURS, KURSZ, UWAGI, ZDARZENIE, "
                                  "KOL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?)")))
        bench::fail(f.lastError().text());
    const QDate d(2025, 3, 5);
    const QVariant naglowek[] = {nr,
                                 -1,
                                 QStringLiteral("Firma"),
                                 QStringLiteral("Klient"),
                                 0,
                                 30.0 * n,
                                 6.9 * n,
                                 36.9 * n,
                                 d,
                                 d.addDays(14),
                                 d,
                                 QStringLiteral("14 dni"),
                                 QStringLiteral("przelewem"),
                                 QString(),
                                 0,
                                 0,
                                 QStringLiteral("netto"),
                                 1,
                                 0.0,
                                 36.9 * n,
                                 QStringLiteral("Kraków"),
                                 QStringLiteral("zł"),
                                 1.0,
                                 QString(),
                                 QString(),
                                 QString(),
                                 QString()};
    int i = 0;
    for (const QVariant& v : naglowek)
        f.bindValue(i++, v);
    if (!f.exec())
        bench::fail(f.lastError().text());
    if (!p.prepare(QStringLiteral(
            "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, "
            "KWOTAVAT, BRUTTO, PKWIU, KLASA, RABATPR, WYDANO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, 0)")))
        bench::fail(p.lastError().text());
    for (int lp = 1; lp <= n; ++lp) {
        const QVariant linia[] = {nr,
                                  lp,
                                  QStringLiteral("Towar nr %1").arg(lp),
                                  3.0,
                                  QStringLiteral("23"),
                                  QStringLiteral("szt."),
                                  30.0,
                                  10.0,
                                  6.9,
                                  36.9,
                                  QString(),
                                  QString(),
                                  0};
        i = 0;
        for (const QVariant& v : linia)
            p.bindValue(i++, v);
        if (!p.exec())
            bench::fail(p.lastError().text());
    }
    if (!s.commit())
        bench::fail(s.lastError().text());
}

// The rows a corrective invoice's save writes, by hand, in one transaction, every value bound.
void korektaSurowa(k7::db::Connection& db, const QString& nr, const QString& korygowana, int n)
{
    QSqlDatabase& s = db.sqlDatabase();
    if (!s.transaction())
        bench::fail(s.lastError().text());
    QSqlQuery licznik(s), f(s), p(s);
    if (!licznik.prepare(
            QStringLiteral("UPDATE NUMERACJE SET NRFAKTURYKOR = NRFAKTURYKOR + 1 WHERE ID_NUMERACJI = ?")))
        bench::fail(licznik.lastError().text());
    licznik.addBindValue(1);
    if (!licznik.exec())
        bench::fail(licznik.lastError().text());
    if (!f.prepare(
            QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, DATA_PL, "
                           "FORMA_PL, NETTO, WARTOSCVAT, BRUTTO, PRZYCZ_KOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?)")))
        bench::fail(f.lastError().text());
    const QDate d(2025, 3, 6);
    const QVariant naglowek[] = {
        nr,    korygowana, d,     d.addDays(14),          QStringLiteral("przelewem"),
        -10.0, -2.3,       -12.3, QStringLiteral("Zwrot")};
    int i = 0;
    for (const QVariant& v : naglowek)
        f.bindValue(i++, v);
    if (!f.exec())
        bench::fail(f.lastError().text());
    if (!p.prepare(QStringLiteral(
            "INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, "
            "KWOTAVAT, "
            "BRUTTO, PKWIU, KLASA, NR_FAKTURY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        bench::fail(p.lastError().text());
    for (int lp = 1; lp <= n; ++lp) {
        const QVariant linia[] = {nr,
                                  lp,
                                  QStringLiteral("Towar nr %1").arg(lp),
                                  3.0,
                                  QStringLiteral("23"),
                                  QStringLiteral("szt."),
                                  10.0,
                                  30.0,
                                  6.9,
                                  36.9,
                                  QString(),
                                  QString(),
                                  korygowana};
        i = 0;
        for (const QVariant& v : linia)
            p.bindValue(i++, v);
        if (!p.exec())
            bench::fail(p.lastError().text());
    }
    if (!s.commit())
        bench::fail(s.lastError().text());
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The median of the rounds' ratios, each round's program time over its raw time: a moment of load on the
// machine slows both sides of a round alike, where medians taken apart may come from different moments.
double medianaIlorazow(const std::vector<double>& program, const std::vector<double>& surowe)
{
    std::vector<double> ilorazy;
    for (std::size_t i = 0; i < program.size() && i < surowe.size(); ++i)
        if (surowe[i] > 0)
            ilorazy.push_back(program[i] / surowe[i]);
    return ilorazy.empty() ? 0.0 : mediana(ilorazy);
}

// One round of both sides, the program's first in even rounds and the raw one's first in odd ones: what a
// writer leaves to the next (a table's pages full, so that the next one allocates and writes new ones at
// its commit; a cache warmed) falls on both sides alike.
template <typename Program, typename Surowy> void naprzemian(int runda, Program program, Surowy surowy)
{
    if (runda % 2 == 0) {
        program(runda);
        surowy(runda);
    } else {
        surowy(runda);
        program(runda);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args argumenty =
        bench::parseArgs(100, 1, {{QStringLiteral("rounds"), 101}, {QStringLiteral("korekty"), 21}});
    const int n = argumenty.n;
    const int rundy = std::max(1, argumenty.options.at(QStringLiteral("rounds")));
    const int rundyKorekt = std::max(1, argumenty.options.at(QStringLiteral("korekty")));
    const QString katalog = argumenty.dir;
    UstawKatalogProgramu(katalog);
    przygotuj(katalog);

    k7::ScriptedMessageService odpowiedzi; // any box is answered at once and counted
    k7::MessageService::install(&odpowiedzi);
    std::unique_ptr<TForm_MainFaktury> okno(UtworzOknoGlowne());
    okno->Logowanie();
    okno->show();
    TForm_Engine_FireBird& e = *okno->Engine;
    if (!e.DB->isConnected())
        bench::fail(QStringLiteral("the main window did not connect"));

    wierszeRobocze(*e.DB2, n);
    e.pozycje->refresh();
    Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setEditText(QStringLiteral("Firma"));
    Zakladka<TTabWystaw>(*okno).CB_Kontrahenci->setEditText(QStringLiteral("Klient"));
    Zakladka<TTabWystaw>(*okno).CB_Rodzaj->setCurrentIndex(0);
    Zakladka<TTabWystaw>(*okno).checkProforma->setChecked(false);
    Zakladka<TTabWystaw>(*okno).checkCzysc->setChecked(false);
    Zakladka<TTabAdministracja>(*okno).checkMagazyn->setChecked(false);
    Zakladka<TTabWystaw>(*okno).ED_Kurs->setText(QStringLiteral("1"));
    Zakladka<TTabWystaw>(*okno).DateTimePicker1->setDate(QDate(2025, 3, 5));
    Zakladka<TTabWystaw>(*okno).suma_netto = 30.0 * n;
    Zakladka<TTabWystaw>(*okno).suma_vat = 6.9 * n;
    Zakladka<TTabWystaw>(*okno).suma_brutto = 36.9 * n;
    Zakladka<TTabWystaw>(*okno).pozostalo = Zakladka<TTabWystaw>(*okno).suma_brutto;

    std::vector<double> program, potwierdzenie, surowy;
    QString pierwsza; // the first invoice saved, which the corrections correct
    QElapsedTimer t;
    const auto zapisProgramu = [&](int r) {
        Zakladka<TTabWystaw>(*okno).flaga_wydruku = false;
        // The counter's next number in the scheme "#N/#MM/#YYYY", as the save requires (the raw inserts
        // raise the counter too).
        const int licznik =
            e.DB->selectValue(QStringLiteral("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 1"))
                .toInt();
        Zakladka<TTabWystaw>(*okno).ED_NrFaktury->setText(QStringLiteral("%1/03/2025").arg(licznik));
        if (r == 0)
            pierwsza = Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text();
        // The save starts by confirming the lines (discounts and totals again); timed alone as well.
        t.start();
        Zakladka<TTabWystaw>(*okno).btnPotwierdzPozClick(Zakladka<TTabWystaw>(*okno).btnPotwierdzPoz);
        if (r > 0)
            potwierdzenie.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        Zakladka<TTabWystaw>(*okno).btnZapiszClick(Zakladka<TTabWystaw>(*okno).btnZapisz);
        if (r > 0)
            program.push_back(t.nsecsElapsed() / 1e6);
    };
    const auto zapisSurowyRundy = [&](int r) {
        t.start();
        zapisSurowy(*e.DB, QStringLiteral("R%1").arg(r + 1), n);
        if (r > 0)
            surowy.push_back(t.nsecsElapsed() / 1e6);
    };
    // Round 0 warms both paths up (first statements, caches) and is not counted.
    for (int r = 0; r <= rundy; ++r)
        naprzemian(r, zapisProgramu, zapisSurowyRundy);
    const QVariant zapisane = e.DB->selectValue(
        QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY NOT STARTING WITH 'R'"));
    int bledy = 0;
    for (const QString& tekst : odpowiedzi.texts())
        if (tekst.contains(QLatin1String("btnZapiszClick")) || tekst.contains(QLatin1String("Zapisz()")))
            ++bledy;
    if (zapisane.toInt() != n * (rundy + 1) || bledy > 0)
        bench::fail(QStringLiteral("the program's save did not store every line (%1 of %2): %3")
                        .arg(zapisane.toInt())
                        .arg(n * (rundy + 1))
                        .arg(odpowiedzi.texts().join(QStringLiteral(" | "))));

    // The corrective invoice of the first saved invoice, N lines, one line changed.
    TForm_Faktury_Koryg korekta(nullptr, &e);
    std::vector<double> korektaProgram, korektaSurowy;
    const auto korektaProgramu = [&](int r) {
        if (!korekta.NowaFakturaKoryg(pierwsza))
            bench::fail(QStringLiteral("the correction could not start"));
        korekta.L_poz_kor->first();
        korekta.L_poz_kor->edit();
        korekta.L_poz_kor->fieldByName(QStringLiteral("ILOSC"))->setAsFloat(2);
        korekta.ED_Przyczyna->setText(QStringLiteral("Zwrot"));
        korekta.DB_Nr_f_koryg->setText(QStringLiteral("K%1").arg(r + 1));
        t.start();
        const bool zapisana = korekta.btnZapiszClick(nullptr);
        if (r > 0)
            korektaProgram.push_back(t.nsecsElapsed() / 1e6);
        if (!zapisana)
            bench::fail(QStringLiteral("the correction was not stored: %1")
                            .arg(odpowiedzi.texts().join(QStringLiteral(" | "))));
    };
    const auto korektaSurowaRundy = [&](int r) {
        t.start();
        korektaSurowa(*e.DB, QStringLiteral("KR%1").arg(r + 1), pierwsza, n);
        if (r > 0)
            korektaSurowy.push_back(t.nsecsElapsed() / 1e6);
    };
    for (int r = 0; r <= rundyKorekt; ++r)
        naprzemian(r, korektaProgramu, korektaSurowaRundy);
    const QVariant linieKorekt = e.DB->selectValue(
        QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG STARTING WITH 'K' "
                       "AND NR_F_KORYG NOT STARTING WITH 'KR'"));
    if (linieKorekt.toInt() != n * (rundyKorekt + 1))
        bench::fail(QStringLiteral("the corrections did not store every line (%1 of %2)")
                        .arg(linieKorekt.toInt())
                        .arg(n * (rundyKorekt + 1)));

    std::vector<double> bezPotwierdzenia;
    for (std::size_t i = 0; i < program.size(); ++i)
        bezPotwierdzenia.push_back(program[i] - potwierdzenie[i]);
    const double p = mediana(program), c = mediana(potwierdzenie), s = mediana(surowy);
    const double kp = mediana(korektaProgram), ks = mediana(korektaSurowy);
    std::printf("lines %d\n", n);
    std::printf("rounds %d\n", rundy);
    std::printf("korekta_rounds %d\n", rundyKorekt);
    std::printf("confirm_ms %.2f\n", c);
    std::printf("save_ms %.2f\n", p);
    std::printf("store_ms %.2f\n", mediana(bezPotwierdzenia));
    std::printf("raw_ms %.2f\n", s);
    std::printf("korekta_save_ms %.2f\n", kp);
    std::printf("korekta_raw_ms %.2f\n", ks);
    std::printf("ratio_korekta %.2f\n", medianaIlorazow(korektaProgram, korektaSurowy));
    std::printf("ratio_store %.2f\n", medianaIlorazow(bezPotwierdzenia, surowy));
    std::printf("ratio %.2f\n", medianaIlorazow(program, surowy));

    okno->close();
    okno.reset();
    k7::MessageService::install(nullptr);
    return 0;
}
