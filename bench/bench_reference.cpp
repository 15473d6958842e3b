// The reference tabs over N contractors and N goods on a ready main window (local database), each step
// beside the same SQL run raw through the Qt SQL driver in the same run:
// - open: the contractor tab's list ordered by identifier, to its first screen of rows;
// - type-ahead: every keystroke of an identifier typed into the contractor grid (the list moves there),
//   against the raw statement that finds the first identifier beginning with the typed letters;
// - sort: a title click on the contractors' "Miejscowość" column, to the first screen;
// - search: the contractor search dialog's query on a part of the company name, read whole.
// Between two steps the event loop runs, as it does while the user reads the screen: the program then
// does what it leaves for idle time. open_settle_ms is how long that took after the open;
// key_unsettled_ms is a first key typed the moment the list showed, before that work was done.
//
//   bench_reference [--n N] [--rounds R] [--dir DIR]
//
// A --dir that an earlier run filled with the same N rows is used again without filling it anew.
//
// Prints "key value" lines, times in milliseconds (medians); key_max_ms is the slowest keystroke; "ratio"
// (the largest of the four program/raw ratios) comes last.

#include "bench/BenchCommon.h"

#include "app/OknoGlowne.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/MessageService.h"
#include "reference/Dlg_Find.h"
#include "reference/TabKartoteki.h"
#include "shell/Login.h"
#include "shell/MainFaktury.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int Ekran = 40; // rows of a first screen

// Identifiers spread over the alphabet so that typing lands anywhere in the list.
QString Ident(int i)
{
    return QStringLiteral("%1%2-%3")
        .arg(QChar(u'A' + (i * 7919) % 26))
        .arg(i % 1000, 3, 10, QLatin1Char('0'))
        .arg(i);
}

void wypelnij(const QString& katalog, int n)
{
    bench::upgradedDatabases(katalog);
    k7::db::Connection db(katalog + QLatin1String(PlikBazyGlownej));
    db.open();
    // A folder filled by an earlier run (--dir) is used as it is: only the upgrade above ran again.
    if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")).toInt() == n &&
        db.selectValue(QStringLiteral("SELECT COUNT(*) FROM TOWARY")).toInt() == n) {
        db.close();
        return;
    }
    db.startTransaction(k7::db::Connection::Isolation::Snapshot);
    QSqlQuery k(db.sqlDatabase()), t(db.sqlDatabase());
    if (!k.prepare(QStringLiteral(
            "INSERT INTO KONTRAHENCI (IDENT, NR, NAZWISKO, FIRMA, ULICA, MIEJSCOWOSC, KOD, "
            "TELEFON, NIP, RABAT, USUNIETY) VALUES (?, ?, ?, ?, 'Długa 1', ?, '00-950', ?, ?, 0, ?)")) ||
        !t.prepare(
            QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, KOD, OPIS, MAGAZYN, "
                           "MINIMUM) VALUES (?, ?, ?, '23', ?, 'szt.', ?, ?, ?, 5)")))
        bench::fail(k.lastError().text() + t.lastError().text());
    static const char* const miasta[] = {"Kraków", "Łódź", "Gdańsk", "Poznań", "Wrocław", "Zielona Góra"};
    for (int i = 0; i < n; ++i) {
        const QString ident = Ident(i);
        k.bindValue(0, ident);
        k.bindValue(1, i + 1);
        k.bindValue(2, QStringLiteral("Jan Kowalski %1").arg(i));
        k.bindValue(3, QStringLiteral("Przedsiębiorstwo Handlowe Żuraw %1 Sp. z o.o.").arg(i));
        k.bindValue(4, QString::fromUtf8(miasta[i % 6]));
        k.bindValue(5, QStringLiteral("12 %1").arg(i, 7, 10, QLatin1Char('0')));
        k.bindValue(6, QStringLiteral("%1").arg(1000000000LL + i));
        k.bindValue(7, i % 50 == 0 ? 1 : 0);
        if (!k.exec())
            bench::fail(k.lastError().text());
        t.bindValue(0, ident);
        t.bindValue(1, QStringLiteral("Towar numer %1").arg(i));
        t.bindValue(2, 10 + i % 100);
        t.bindValue(3, (10 + i % 100) * 1.23);
        t.bindValue(4, QString::number(i));
        t.bindValue(5, QStringLiteral("opis %1").arg(i % 100));
        t.bindValue(6, i % 20);
        if (!t.exec())
            bench::fail(t.lastError().text());
    }
    k.finish();
    t.finish();
    db.commit();
    db.close();
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The raw driver: the statement's first rows (all when ile < 0).
int surowo(QSqlDatabase& db, const QString& sql, int ile, const QVariantList& wartosci = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        bench::fail(q.lastError().text());
    for (int i = 0; i < wartosci.size(); ++i)
        q.bindValue(i, wartosci[i]);
    if (!q.exec())
        bench::fail(q.lastError().text());
    int n = 0;
    while ((ile < 0 || n < ile) && q.next()) {
        for (int c = 0; c < q.record().count(); ++c)
            (void)q.value(c);
        ++n;
    }
    return n;
}

double ms(QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// The user reads the screen between two steps: the program's event loop runs, and does what the step
// left for idle time (releasing the list given up, counting the list just opened). How long that took is
// reported too (settle_ms), beside the step it follows.
double Odpocznij()
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    return ms(t);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args argumenty = bench::parseArgs(100000, 100, {{QStringLiteral("rounds"), 5}});
    const int n = argumenty.n;
    const int rundy = std::max(1, argumenty.options.at(QStringLiteral("rounds")));
    const QString katalog = argumenty.dir;
    UstawKatalogProgramu(katalog);
    // Any box is answered at once: nothing waits for a person.
    k7::ScriptedMessageService odpowiedzi;
    k7::MessageService::install(&odpowiedzi);
    QElapsedTimer t;
    t.start();
    wypelnij(katalog, n);
    std::printf("rows %d\n", n);
    std::printf("fill_ms %.0f\n", ms(t));

    std::unique_ptr<TForm_MainFaktury> okno(UtworzOknoGlowne());
    okno->Logowanie();
    okno->show();
    TForm_Engine_FireBird& e = *okno->Engine;
    if (!e.DB->isConnected())
        bench::fail(QStringLiteral("the main window did not connect"));
    QSqlDatabase surowa = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("surowa"));
    surowa.setDatabaseName(katalog + QLatin1String(PlikBazyGlownej));
    surowa.setUserName(QStringLiteral("SYSDBA"));
    surowa.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!surowa.open())
        bench::fail(surowa.lastError().text());
    okno->PageControl1->setCurrentIndex(3);
    TTabKartoteki& karty = *okno->findChild<TTabKartoteki*>();
    TDBGrid* siatka = karty.DBGrid_Kontrahenci;
    siatka->resize(1200, 900);

    const QString lista =
        QStringLiteral("SELECT * FROM Kontrahenci WHERE Usuniety=0 ORDER BY  lower( ident ) ");
    std::vector<double> otwarcie, otwarcieS, klawisz, klawiszS, sort, sortS, szukaj, szukajS, spokoj;
    double najwolniejszy = 0;
    QString blad; // a wrong result ends the rounds; the connections are closed before the program ends
    // Words typed: the beginnings of identifiers near the end, the middle and the start of the list, one in
    // lower case.
    const QStringList wpisywane = {Ident(n - 3).left(4), Ident(n / 2 + 1).left(4).toLower(), Ident(7).left(3),
                                   Ident(n / 3).left(5)};
    std::unique_ptr<TDlg_Find> szukanie;
    // Round 0 warms both sides up and is not counted.
    for (int r = 0; r <= rundy; ++r) {
        t.start();
        karty.DBGrid_KontrahenciTitleClick(0);
        siatka->repaint();
        if (r)
            otwarcie.push_back(ms(t));
        const double cisza = Odpocznij();
        if (r)
            spokoj.push_back(cisza);
        t.start();
        surowo(surowa, lista, Ekran);
        if (r)
            otwarcieS.push_back(ms(t));

        // Type-ahead: each keystroke, after the list was opened afresh.
        for (const QString& slowo : wpisywane) {
            karty.TekstSzukania.clear();
            for (int i = 1; i <= slowo.size(); ++i) {
                QChar z = slowo[i - 1];
                t.start();
                karty.DBGrid_KontrahenciKeyPress(z);
                siatka->repaint();
                const double p = ms(t);
                // The raw side: the first identifier of the list beginning with the letters, then the list's
                // rows up to it, as a client reading the list in its order reaches it.
                t.start();
                const QVariant cel = [&] {
                    QSqlQuery q(surowa);
                    q.prepare(QStringLiteral(
                        "SELECT FIRST 1 IDENT FROM KONTRAHENCI WHERE USUNIETY=0 AND UPPER(IDENT) "
                        "STARTING WITH UPPER(?) ORDER BY lower(ident)"));
                    q.bindValue(0, slowo.left(i));
                    q.exec();
                    return q.next() ? q.value(0) : QVariant();
                }();
                {
                    QSqlQuery q(surowa);
                    q.setForwardOnly(true);
                    q.exec(lista);
                    while (q.next() && q.value(0) != cel) {
                    }
                }
                const double s = ms(t);
                if (r) {
                    klawisz.push_back(p);
                    klawiszS.push_back(s);
                    najwolniejszy = std::max(najwolniejszy, p);
                }
                Odpocznij();
            }
            if (okno->Engine->L_Kontrahenci->fieldByName(QStringLiteral("IDENT"))
                    ->asString()
                    .left(slowo.size())
                    .toUpper() != slowo.toUpper())
                blad = QStringLiteral("type-ahead did not reach ") + slowo;
        }

        const int miejscowosc = siatka->columnOfField(QStringLiteral("MIEJSCOWOSC"));
        t.start();
        karty.DBGrid_KontrahenciTitleClick(miejscowosc);
        siatka->repaint();
        if (r)
            sort.push_back(ms(t));
        Odpocznij();
        t.start();
        surowo(surowa,
               QStringLiteral("SELECT * FROM Kontrahenci WHERE Usuniety=0 ORDER BY  lower( miejscowosc ) "),
               Ekran);
        if (r)
            sortS.push_back(ms(t));

        // The contractor search on a part of the company name, every row found read.
        if (!szukanie)
            szukanie = std::make_unique<TDlg_Find>(karty, TDlg_Find::Rodzaj::Kontrahenci);
        TDlg_Find* d = szukanie.get();
        d->Search_Field->setCurrentIndex(d->Search_Field->findText(QStringLiteral("Firma")));
        d->ED_Text->setText(QStringLiteral("żuraw 99"));
        t.start();
        d->btnSzukajClick();
        const int znalezione = e.Q_Kontrahenci->recordCount();
        if (r)
            szukaj.push_back(ms(t));
        Odpocznij();
        t.start();
        const int znalezioneS =
            surowo(surowa,
                   QStringLiteral("SELECT * FROM Kontrahenci WHERE UPPER(Kontrahenci.Firma) LIKE "
                                  "UPPER(?) ESCAPE '\\' ORDER BY lower(Kontrahenci.Ident)"),
                   -1, {QStringLiteral("%żuraw 99%")});
        if (r)
            szukajS.push_back(ms(t));
        if (znalezione != znalezioneS || znalezione == 0)
            blad = QStringLiteral("the search found %1 rows, the raw statement %2")
                       .arg(znalezione)
                       .arg(znalezioneS);
        if (!blad.isEmpty())
            break;
    }

    // For comparison: the first key typed the very moment the list showed, its idle work not done yet.
    double pochopny = 0;
    if (blad.isEmpty()) {
        karty.DBGrid_KontrahenciTitleClick(0);
        siatka->repaint();
        karty.TekstSzukania.clear();
        QChar z = wpisywane[0][0];
        t.start();
        karty.DBGrid_KontrahenciKeyPress(z);
        siatka->repaint();
        pochopny = ms(t);
        Odpocznij();
    }

    auto zamknij = [&] {
        surowa.close();
        okno->close();
        szukanie.reset();
        okno.reset();
        k7::MessageService::install(nullptr);
    };
    if (!blad.isEmpty()) {
        zamknij();
        bench::fail(blad);
    }
    const double o = mediana(otwarcie), oS = mediana(otwarcieS), k = mediana(klawisz), kS = mediana(klawiszS),
                 s = mediana(sort), sS = mediana(sortS), q = mediana(szukaj), qS = mediana(szukajS);
    auto iloraz = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("open_ms %.2f\nopen_raw_ms %.2f\nratio_open %.2f\n", o, oS, iloraz(o, oS));
    std::printf("open_settle_ms %.2f\n", mediana(spokoj));
    std::printf("key_ms %.2f\nkey_raw_ms %.2f\nkey_max_ms %.2f\nratio_key %.2f\n", k, kS, najwolniejszy,
                iloraz(k, kS));
    std::printf("key_unsettled_ms %.2f\n", pochopny);
    std::printf("sort_ms %.2f\nsort_raw_ms %.2f\nratio_sort %.2f\n", s, sS, iloraz(s, sS));
    std::printf("search_ms %.2f\nsearch_raw_ms %.2f\nratio_search %.2f\n", q, qS, iloraz(q, qS));
    std::printf("ratio %.2f\n", std::max({iloraz(o, oS), iloraz(k, kS), iloraz(s, sS), iloraz(q, qS)}));

    zamknij();
    return 0;
}
