// The import of an old installation: N invoices of 10 lines, N/10 contractors and N/20 goods as
// Paradox tables (invoices and contractors with memos, most of them longer than the record's part, so
// read from the .mb file), imported by the import run into a new database, against the same rows inserted raw
// through the Qt SQL driver (prepared statements, one transaction), side by side in one run. The
// import run drives a progress bar; the longest wait between two moves of the bar is measured.
//
//   bench_import [--n N] [--dir DIR]
//
// Prints "key value" lines, times in milliseconds; "ratio" (import divided by raw) comes last.

#include "bench/BenchCommon.h"
#include "common/Util.h"
#include "import/ParadoxFixture.h"
#include "import/PrzebiegImportu.h"
#include "platform/dataset/Connection.h"
#include "platform/system/ProgramIdentity.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace px = k7test::px;

namespace {

struct Dane
{
    QList<QList<QVariant>> kontrahenci, towary, faktury, pozycje, sprzedawcy;
};

// A remark of 0 to 240 bytes: empty, within the record's 20 bytes, or in the .mb file.
QVariant Uwagi(int i)
{
    const int n = (i * 37) % 241;
    if (n == 0)
        return {};
    QString t;
    while (t.size() < n)
        t += QStringLiteral("Uwagi do dokumentu %1: dostawa w środę. ").arg(i);
    return t.left(n).trimmed(); // the import trims texts, as the old engine gave them
}

Dane Wygeneruj(int n)
{
    Dane d;
    d.sprzedawcy << QList<QVariant>{1, QStringLiteral("FIRMA"), QStringLiteral("Sprzedawca Sp. z o.o."), 1};
    const int nk = std::max(1, n / 10), nt = std::max(1, n / 20);
    for (int i = 1; i <= nk; ++i)
        d.kontrahenci << QList<QVariant>{i,
                                         QStringLiteral("KONTR%1").arg(i),
                                         QStringLiteral("Kontrahent %1 Łódź").arg(i),
                                         QStringLiteral("ul. Długa %1").arg(i),
                                         0,
                                         Uwagi(i)};
    for (int i = 1; i <= nt; ++i)
        d.towary << QList<QVariant>{QStringLiteral("TOWAR%1").arg(i), QStringLiteral("Towar żółty %1").arg(i),
                                    10.0 + i, QStringLiteral("23")};
    for (int i = 1; i <= n; ++i) {
        const QString nr = QStringLiteral("%1/2004").arg(i);
        d.faktury << QList<QVariant>{nr,      1,     (i % nk) + 1, QDate(2004, 1, 1).addDays(i % 360),
                                     100.0,   123.0, i % 2 == 0,   i % 2 == 0 ? 0.0 : 123.0,
                                     Uwagi(i)};
        for (int lp = 1; lp <= 10; ++lp)
            d.pozycje << QList<QVariant>{nr,         lp,   QStringLiteral("Pozycja %1 zł").arg(lp),
                                         1.0,        10.0, QStringLiteral("23"),
                                         lp % 2 == 0};
    }
    return d;
}

void Zapisz(const QString& folder, const Dane& d)
{
    auto f = [&](const char* n) { return folder + QString::fromLatin1(n); };
    px::write(f("sprzedawcy.db"), {px::S("Nr"), px::A("Id", 30), px::A("Firma", 60), px::S("Id_numeracji")},
              d.sprzedawcy);
    px::write(f("kontrahenci.db"),
              {px::L("Nr"), px::A("Id", 30), px::A("Firma", 60), px::A("Ulica", 40), px::S("Usuniety"),
               px::M("Uwagi", 30)},
              d.kontrahenci);
    px::write(f("towary.db"), {px::A("Id", 30), px::A("Nazwa", 60), px::N("Netto"), px::A("Vat", 3)},
              d.towary);
    px::write(f("wyst_faktury.db"),
              {px::A("Nr", 25), px::S("Nr_sprzed"), px::L("Nr_kontr"), px::D("Data_wyst"), px::N("Netto"),
               px::N("Brutto"), px::B("Zaplacona"), px::N("Pozostalo"), px::M("Uwagi", 30)},
              d.faktury, {px::Level::V70, 1});
    px::write(f("wyst_pozycje.db"),
              {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Nazwa", 60), px::N("Ilosc"), px::N("Netto"),
               px::A("Vat", 3), px::B("Wydano")},
              d.pozycje);
}

void Wstaw(QSqlDatabase& db, const QString& sql, const QList<QList<QVariant>>& wiersze)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        bench::fail(q.lastError().text());
    for (const auto& w : wiersze) {
        for (int i = 0; i < w.size(); ++i)
            q.bindValue(i, w[i]);
        if (!q.exec())
            bench::fail(q.lastError().text());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
    const bench::Args a = bench::parseArgs(10000, 10);
    const QString stary = a.dir + QStringLiteral("stary/");
    const QString nowy = a.dir + QStringLiteral("nowy/");
    const QString surowy = a.dir + QStringLiteral("surowy/");
    QDir().mkpath(stary);
    bench::upgradedDatabases(nowy);
    bench::upgradedDatabases(surowy);
    UstawKatalogProgramu(nowy);

    const Dane d = Wygeneruj(a.n);
    Zapisz(stary, d);
    const int wierszy = int(d.sprzedawcy.size() + d.kontrahenci.size() + d.towary.size() + d.faktury.size() +
                            d.pozycje.size());

    // The program: the whole run, the clearing question answered yes.
    k7::ScriptedMessageService boxes;
    boxes.setDefaultAnswer(k7::MessageButton::Yes);
    k7::MessageService::install(&boxes);
    QProgressBar pasek;
    QElapsedTimer zegar;
    qint64 ostatni = 0, przerwa = 0;
    QObject::connect(&pasek, &QProgressBar::valueChanged, [&] {
        const qint64 t = zegar.elapsed();
        przerwa = std::max(przerwa, t - ostatni);
        ostatni = t;
    });
    TParametryImportu p;
    p.staryFolder = stary;
    p.nowyFolder = nowy;
    for (const QString& t :
         {QStringLiteral("kontrahenci.db"), QStringLiteral("sprzedawcy.db"), QStringLiteral("towary.db"),
          QStringLiteral("wyst_faktury.db"), QStringLiteral("wyst_pozycje.db")})
        p.stare << TStaraTabela{t, true};
    {
        k7::db::Connection db(nowy + QStringLiteral("db/Kalvento7.fdb"));
        db.open();
        p.docelowe = db.tableNames();
    }
    p.pasek = &pasek;
    TRaportImportu raport;
    zegar.start();
    UruchomImport(p, raport);
    const qint64 importMs = zegar.elapsed();
    przerwa = std::max(przerwa, importMs - ostatni);
    if (raport.Linie().isEmpty() ||
        raport.Linie().last() != QStringLiteral("Import bazy danych zakończony powodzeniem!"))
        bench::fail(QStringLiteral("the import failed:\n") + raport.Linie().join(QLatin1Char('\n')));

    // Every memo came over whole.
    {
        k7::db::Connection db(nowy + QStringLiteral("db/Kalvento7.fdb"));
        db.open();
        for (const auto& f : d.faktury)
            if (db.selectValue(QStringLiteral("SELECT UWAGI FROM FAKTURY WHERE NR_FAKTURY = :N"),
                               {{QStringLiteral("N"), f[0]}})
                    .toString() != f[8].toString())
                bench::fail(QStringLiteral("memo of invoice %1 differs").arg(f[0].toString()));
    }

    // Raw: the same rows, prepared inserts in one transaction.
    qint64 rawMs = 0;
    {
        k7::db::Connection polaczenie(surowy + QStringLiteral("db/Kalvento7.fdb"));
        polaczenie.open();
        QSqlDatabase& db = polaczenie.sqlDatabase();
        QElapsedTimer t;
        t.start();
        db.transaction();
        QList<QList<QVariant>> faktury, kontrahenci;
        for (const auto& f : d.faktury)
            faktury << QList<QVariant>{f[0],
                                       QStringLiteral("FIRMA"),
                                       QStringLiteral("KONTR%1").arg(f[2].toInt()),
                                       f[3],
                                       f[4],
                                       f[5],
                                       f[6].toBool() ? 0 : 1,
                                       f[7],
                                       QStringLiteral("zł"),
                                       1.0,
                                       f[8]};
        QList<QList<QVariant>> sprzedawcy;
        for (const auto& s : d.sprzedawcy)
            sprzedawcy << s.mid(1); // the old record number has no column of its own there
        Wstaw(db, QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES (?, ?, ?)"),
              sprzedawcy);
        Wstaw(
            db,
            QStringLiteral("INSERT INTO KONTRAHENCI (NR, IDENT, FIRMA, ULICA, USUNIETY, UWAGI) VALUES (?, ?, "
                           "?, ?, ?, ?)"),
            d.kontrahenci);
        Wstaw(db, QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT) VALUES (?, ?, ?, ?)"),
              d.towary);
        Wstaw(db,
              QStringLiteral(
                  "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, NETTO, BRUTTO, "
                  "ZAPLACONA, POZOSTALO, WALUTA, KURS, UWAGI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              faktury);
        Wstaw(db,
              QStringLiteral("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, NETTO, VAT, WYDANO) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
              d.pozycje);
        db.commit();
        rawMs = t.elapsed();
    }
    k7::MessageService::install(nullptr);

    std::printf("rows %d\n", wierszy);
    std::printf("import_ms %lld\n", static_cast<long long>(importMs));
    std::printf("raw_ms %lld\n", static_cast<long long>(rawMs));
    std::printf("progress_max_gap_ms %lld\n", static_cast<long long>(przerwa));
    std::printf("ratio %.2f\n", rawMs > 0 ? double(importMs) / double(rawMs) : 0.0);
    return 0;
}
