// The sales VAT register of one seller and the book of revenue and expense over a period of bench_fill's
// invoices (N invoices of ten lines in one year, 100 000 by default): each from its dialog or tab to a
// closed PDF file, against the same view queries read raw through the Qt SQL driver plus the same page
// items drawn raw with QPainter into a QPdfWriter, side by side in one run.
//
//   bench_reports [--n N] [--dni D] [--dir DIR]
//
// --dni: the period's length in days from 1 January (365 by default: the whole year). Prints "key value"
// lines (times in milliseconds, plans of the view queries as "plan_*" lines); "ratio" (the larger of the
// two program/raw ratios) comes last.

#include "bench/BenchCommon.h"
#include "bench/DaneFaktur.h"
#include "bench/RysunekSurowy.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/TabelaStawek.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/report/Report.h"
#include "reports/Dlg_Rej_Sprzed.h"
#include "reports/QR_Rejestr.h"
#include "reports/QR_pkpir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <cstdio>

#include <ibase.h>

namespace {

void Wypisz(const char* klucz, double wartosc)
{
    std::printf("%s %.1f\n", klucz, wartosc);
    std::fflush(stdout);
}

// A statement of the program's query read raw: every value of every row.
double CzytajSurowo(QSqlDatabase& db, const k7::db::Query& wzor, int* wiersze = nullptr)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(wzor.sql()))
        bench::fail(q.lastError().text());
    const QVariantList wartosci = const_cast<k7::db::Query&>(wzor).params().bindValues();
    for (int i = 0; i < wartosci.size(); ++i)
        q.bindValue(i, wartosci[i]);
    bench::Wykonaj(q);
    const int kolumny = q.record().count();
    int n = 0;
    while (q.next()) {
        for (int k = 0; k < kolumny; ++k)
            q.value(k);
        ++n;
    }
    if (wiersze)
        *wiersze = n;
    return double(t.nsecsElapsed()) / 1e6;
}

// The engine's plan of a statement of the program's, printed on one line as "plan_<key> ...".
void WypiszPlan(QSqlDatabase& db, const char* klucz, const k7::db::Query& wzor)
{
    QSqlQuery q(db);
    if (!q.prepare(wzor.sql()))
        bench::fail(q.lastError().text());
    const QVariant h = q.result()->handle();
    QString plan = QStringLiteral("?");
    if (h.isValid() && h.constData()) {
        isc_stmt_handle stmt = *static_cast<const isc_stmt_handle*>(h.constData());
        ISC_STATUS_ARRAY status;
        const char items[] = {isc_info_sql_get_plan};
        char buf[8192];
        if (!isc_dsql_sql_info(status, &stmt, sizeof items, items, sizeof buf, buf) &&
            buf[0] == isc_info_sql_get_plan) {
            const int n = isc_vax_integer(buf + 1, 2);
            plan = QString::fromUtf8(buf + 3, std::min<int>(n, int(sizeof buf) - 3)).simplified();
        }
    }
    std::printf("plan_%s %s\n", klucz, qPrintable(plan));
    std::fflush(stdout);
}

// The page items drawn straight with QPainter, timed.
double RysujSurowo(const k7::report::Document& d, const QString& plik)
{
    QElapsedTimer t;
    t.start();
    bench::rysujSurowo(d, plik, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const bench::Args a = bench::parseArgs(100000, 10, {{QStringLiteral("dni"), 365}});
    const int n = a.n;
    const QString katalog = a.dir;
    const QDate od = bench::PoczatekRoku,
                do_ = bench::PoczatekRoku.addDays(std::max(1, a.options.at("dni")) - 1);
    std::printf("n %d\n", n);
    try {
        UstawKatalogProgramu(katalog);
        QFile znacznik(katalog + QStringLiteral("n.txt"));
        const bool gotowa = QFile::exists(TForm_Engine_FireBird::SciezkaBazy()) &&
                            znacznik.open(QIODevice::ReadOnly) && znacznik.readAll().toInt() == n;
        znacznik.close();
        if (!gotowa) {
            // A run on a folder filled before for the same N reuses its invoices.
            for (const QString& plik : QDir(katalog).entryList({QStringLiteral("*.fdb")}))
                QFile::remove(katalog + plik);
            QElapsedTimer t;
            t.start();
            bench::upgradedDatabases(katalog);
            {
                k7::db::Connection db(TForm_Engine_FireBird::SciezkaBazy());
                db.open();
                bench::Kontrahenci(db);
                QSqlDatabase s = db.sqlDatabase();
                bench::WypelnijSurowo(s, 0, n, 1000);
                // Each invoice's rate table, as its save stores it; the register adds those rows up.
                UzupelnijStawkiDokumentow(db);
            }
            if (znacznik.open(QIODevice::WriteOnly))
                znacznik.write(QByteArray::number(n));
            znacznik.close();
            Wypisz("fill_ms", t.elapsed());
        }

        TForm_Engine_FireBird E;
        E.DB->open();
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("surowa"));
        raw.setDatabaseName(TForm_Engine_FireBird::SciezkaBazy());
        raw.setUserName(QStringLiteral("SYSDBA"));
        raw.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!raw.open())
            bench::fail(raw.lastError().text());

        // ---- the register: from the dialog's button to the closed PDF file
        UstawieniaRejestru u;
        u.wczytajSprzedawcow = [](QComboBox* c) { c->addItem(QStringLiteral("Firma")); };
        u.uwzgledniajKorekty = [] { return false; };
        TDlg_Rej_Sprzed dlg(E, u);
        dlg.UstawListe(0);
        dlg.DTP_OdKiedy->setDate(od);
        dlg.DTP_DoKiedy->setDate(do_);
        dlg.chkSprzed->setChecked(true);
        dlg.CB_Sprzedawcy->setEditText(QStringLiteral("Firma"));
        dlg.Kontr->setChecked(false);
        QElapsedTimer t;
        t.start();
        if (!dlg.Sprawdz() || !dlg.Zaladuj())
            bench::fail(QStringLiteral("the register did not load"));
        const double rejestrWczytaj = double(t.nsecsElapsed()) / 1e6;
        if (!dlg.QR_Rejestr->QuickRep1.exportPdf(katalog + QStringLiteral("rejestr.pdf")))
            bench::fail(QStringLiteral("no register PDF"));
        const double rejestr = double(t.nsecsElapsed()) / 1e6;
        int wierszeRejestru = 0;
        const double rejestrZapytania = CzytajSurowo(raw, dlg.QR_Rejestr->ibcqryRejestr, &wierszeRejestru);
        const double rejestrRysunek =
            RysujSurowo(dlg.QR_Rejestr->QuickRep1.document(), katalog + QStringLiteral("rejestr_surowo.pdf"));
        Wypisz("register_invoices", wierszeRejestru);
        Wypisz("register_pages", dlg.QR_Rejestr->QuickRep1.pageCount());
        Wypisz("register_load_ms", rejestrWczytaj);
        Wypisz("register_ms", rejestr);
        Wypisz("register_raw_query_ms", rejestrZapytania);
        Wypisz("register_raw_draw_ms", rejestrRysunek);
        const double ratioRejestru = rejestr / (rejestrZapytania + rejestrRysunek);
        Wypisz("register_ratio", ratioRejestru);
        WypiszPlan(raw, "register", dlg.QR_Rejestr->ibcqryRejestr);

        // ---- the book: what "Wydruk PKPiR" does, the preview's pass written to the PDF file
        t.restart();
        auto QR_pkpir = std::make_unique<TQR_pkpir>(E);
        ParametryKsiegi p;
        p.sprzedawca = QStringLiteral("Firma");
        p.odKiedy = od;
        p.doKiedy = do_;
        QR_pkpir->wczytajKsiege(p);
        QR_pkpir->UstawStroneTytulowa(false, od, do_);
        QR_pkpir->liczbaStron = QR_pkpir->PoliczStrony();
        if (!QR_pkpir->QuickRep1.exportPdf(katalog + QStringLiteral("ksiega.pdf")))
            bench::fail(QStringLiteral("no book PDF"));
        const double ksiega = double(t.nsecsElapsed()) / 1e6;
        int wierszeKsiegi = 0;
        const double ksiegaZapytanie = CzytajSurowo(raw, *E.Query_Extra, &wierszeKsiegi);
        const double ksiegaRysunek =
            RysujSurowo(QR_pkpir->QuickRep1.document(), katalog + QStringLiteral("ksiega_surowo.pdf"));
        Wypisz("book_rows", wierszeKsiegi);
        Wypisz("book_pages", QR_pkpir->QuickRep1.pageCount());
        Wypisz("book_ms", ksiega);
        Wypisz("book_raw_query_ms", ksiegaZapytanie);
        Wypisz("book_raw_draw_ms", ksiegaRysunek);
        const double ratioKsiegi = ksiega / (ksiegaZapytanie + ksiegaRysunek);
        Wypisz("book_ratio", ratioKsiegi);
        WypiszPlan(raw, "book", *E.Query_Extra);
        Wypisz("ratio", std::max(ratioRejestru, ratioKsiegi));
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
