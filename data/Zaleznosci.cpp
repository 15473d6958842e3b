#include "data/Zaleznosci.h"

#include "data/Korekty.h"
#include "data/OdnowaLancucha.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/ZapisWTransakcji.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"

#include <cmath>

namespace {

using k7::db::Connection;

bool rozne(double a, double b)
{
    return std::abs(a - b) >= 0.005;
}

// The tables whose column names another document's number, each only where the database has it (a file
// of an older release may lack the receipts' table).
struct Wskazanie
{
    const char* tabela;
    const char* kolumna; // the number it names
    const char* numer;   // its own number
    const char* rodzaj;  // what the user calls it
};
constexpr Wskazanie wskazania[] = {
    {"FAKTURY_KORYG", "NR_FAKTURY", "NR_F_KORYG", "korekta"},
    {"KP", "FAKTURA", "ID", "wpłata KP"},
    {"FAKTURY_ZAL", "NR_POD", "NR_F_ZAL", "faktura zaliczkowa"},
    {"FAKTURY_NOTY", "NR_FAKTURY", "NR_NOTY", "nota"},
};

bool jestTabela(Connection& db, const char* tabela)
{
    return db.tableInfo(QLatin1String(tabela)).exists;
}

QStringList numery(Connection& db, const QString& sql, const QString& numer)
{
    QStringList wynik;
    for (const QVariantList& w : WierszeZapytania(db, sql, {numer}, 1))
        if (const QString nr = w[0].toString().trimmed(); !nr.isEmpty() && !wynik.contains(nr))
            wynik << nr;
    return wynik;
}

QStringList wskazujace(Connection& db, const Wskazanie& w, const QString& numer)
{
    if (!jestTabela(db, w.tabela))
        return {};
    // Table and columns come from the table above, never from input.
    return numery(db,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                      .arg(QLatin1String(w.numer), QLatin1String(w.tabela), QLatin1String(w.kolumna)),
                  numer);
}

// "korekta 1/KOR" or "korekty 1/KOR, 2/KOR".
QString wymien(const QString& jedna, const QString& wiele, const QStringList& numery)
{
    return (numery.size() == 1 ? jedna : wiele) + QLatin1Char(' ') + numery.join(QStringLiteral(", "));
}

// What builds on it, as the user reads it: "korekta 1/KOR, wpłata KP 3 i nota 2/N".
QString opisZaleznych(const ZaleznosciDokumentu& z)
{
    QStringList czesci;
    if (!z.korekty.isEmpty())
        czesci << wymien(QStringLiteral("korekta"), QStringLiteral("korekty"), z.korekty);
    if (!z.wplaty.isEmpty())
        czesci << wymien(QStringLiteral("wpłata KP"), QStringLiteral("wpłaty KP"), z.wplaty);
    if (!z.zaliczki.isEmpty())
        czesci << wymien(QStringLiteral("faktura"), QStringLiteral("faktury"), z.zaliczki) +
                      QStringLiteral(" wystawiona po niej w łańcuchu zaliczek");
    if (!z.koncowa.isEmpty() && !z.zaliczki.contains(z.koncowa))
        czesci << QStringLiteral("faktura końcowa %1").arg(z.koncowa);
    if (!z.noty.isEmpty())
        czesci << wymien(QStringLiteral("nota"), QStringLiteral("noty"), z.noty);
    if (czesci.size() <= 1)
        return czesci.join(QString());
    const QString ostatnia = czesci.takeLast();
    return czesci.join(QStringLiteral(", ")) + QStringLiteral(" i ") + ostatnia;
}

struct Linia
{
    QString nazwa, vat;
    double ilosc = 0, netto = 0, kwotaVat = 0, brutto = 0;
};

bool inneLinie(const std::vector<Linia>& a, const std::vector<Linia>& b)
{
    if (a.size() != b.size())
        return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].nazwa != b[i].nazwa || a[i].vat != b[i].vat || std::abs(a[i].ilosc - b[i].ilosc) >= 1e-6 ||
            rozne(a[i].netto, b[i].netto) || rozne(a[i].kwotaVat, b[i].kwotaVat) || rozne(a[i].brutto, b[i].brutto))
            return true;
    return false;
}

QString walutaTekst(const QVariant& v)
{
    const QString w = v.toString().trimmed();
    return w.isEmpty() || w.compare(QLatin1String("PLN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("zł") : w;
}

double kursLiczba(const QVariant& v)
{
    return v.isNull() || v.toDouble() == 0 ? 1.0 : v.toDouble();
}

QString liczOdTekst(const QString& l)
{
    return l.trimmed() == QLatin1String("brutto") ? QStringLiteral("brutto") : QStringLiteral("netto");
}

} // namespace

ZaleznosciDokumentu CzytajZaleznosci(Connection& db, Rodzina rodzina, const QString& numer)
{
    ZaleznosciDokumentu z;
    const QString nr = numer.trimmed();
    if (nr.isEmpty() || rodzina == Rodzina::Zakupowa)
        return z;
    if (rodzina == Rodzina::Korygujaca) {
        // Later corrections of the same document start from the state this one left.
        const QStringList korygowana =
            numery(db, QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"), nr);
        if (!korygowana.isEmpty()) {
            bool po = false;
            for (const KorektaDokumentu& k : KorektyDokumentu(db, korygowana.first())) {
                if (po)
                    z.korekty << k.numer;
                po = po || k.numer == nr;
            }
        }
    } else {
        z.korekty = wskazujace(db, wskazania[0], nr);
        z.zaliczki = wskazujace(db, wskazania[2], nr);
        if (rodzina == Rodzina::Zaliczkowa)
            z.koncowa = KoncowaPoZaliczce(db, nr);
    }
    z.wplaty = wskazujace(db, wskazania[1], nr);
    z.noty = wskazujace(db, wskazania[3], nr);

    const QString kto = opisZaleznych(z);
    QStringList powody;
    if (rodzina == Rodzina::Korygujaca) {
        if (!z.korekty.isEmpty()) {
            z.pozycje = true;
            powody << QStringLiteral("Po tej korekcie wystawiono %1, która liczy od jej stanu: pozycji korekty nie "
                                     "można zmienić — popraw ostatnią korektę (%2), wystawiając nową korektę. "
                                     "Przyczynę i uwagi można zmienić.")
                          .arg(wymien(QStringLiteral("korektę"), QStringLiteral("korekty"), z.korekty),
                               z.korekty.last());
        }
    } else if ((rodzina == Rodzina::Faktura || rodzina == Rodzina::Zaliczkowa) &&
               (!z.korekty.isEmpty() || !z.wplaty.isEmpty())) {
        z.pozycje = z.waluta = true;
        powody << QStringLiteral("Na tej fakturze opiera się %1: pozycji, kwot, waluty, kursu i numeru nie można "
                                 "zmienić — wystaw korektę.")
                      .arg(kto);
    }
    if (!z.koncowa.isEmpty()) {
        z.pozycje = z.wplacono = true;
        powody << QStringLiteral("Zaliczkę rozlicza już faktura końcowa %1: kwoty wpłaty i pozycji nie można "
                                 "zmienić — skoryguj fakturę końcową.")
                      .arg(z.koncowa);
    }
    // Whatever names it names it by its number.
    if (!z.puste() && (rodzina != Rodzina::Korygujaca || !z.wplaty.isEmpty() || !z.noty.isEmpty())) {
        z.numer = true;
        if (powody.isEmpty())
            powody << QStringLiteral("Na tym dokumencie opiera się %1: numeru nie można zmienić.").arg(kto);
    }
    z.powod = powody.join(QLatin1Char('\n'));
    return z;
}

QString OdmowaUsuniecia(Connection& db, Rodzina rodzina, const QStringList& numery)
{
    QStringList odmowy;
    for (const QString& numer : numery) {
        const ZaleznosciDokumentu z = CzytajZaleznosci(db, rodzina, numer);
        if (z.puste())
            continue;
        if (rodzina == Rodzina::Korygujaca && !z.korekty.isEmpty() && z.wplaty.isEmpty() && z.noty.isEmpty())
            odmowy << QStringLiteral("Korekty %1 nie można usunąć: po niej wystawiono %2 tego samego dokumentu, "
                                     "która liczy od jej stanu.\nAby ją usunąć, popraw lub usuń najpierw ostatnią "
                                     "korektę (%3).")
                          .arg(numer.trimmed(), opisZaleznych(z), z.korekty.last());
        else
            odmowy << QStringLiteral("Dokumentu %1 nie można usunąć: opiera się na nim %2.\nAby go usunąć, usuń "
                                     "najpierw korekty i wpłaty, potem dokumenty wystawione po nim — od ostatniego.")
                          .arg(numer.trimmed(), opisZaleznych(z));
    }
    if (odmowy.isEmpty())
        return QString();
    const QString wstep = numery.size() > 1
                              ? QStringLiteral("Żaden z zaznaczonych dokumentów nie został usunięty.\n\n")
                              : QString();
    return wstep + odmowy.join(QStringLiteral("\n\n"));
}

void SprawdzZmianeZapisanego(Connection& db, const Dokument& d, const QString& zapisany)
{
    if (d.rodzina == Rodzina::Zakupowa)
        return;
    const TabeleRodziny& t = TabeleDokumentu(d.rodzina);
    const QString stary = zapisany.trimmed();
    if (d.naglowek.numer.trimmed() != stary)
        SprawdzNowyNumer(db, d.naglowek.numer);
    const k7::db::TableInfo& naglowki = db.tableInfo(t.naglowki);
    const bool zWaluta = naglowki.column(QStringLiteral("WALUTA")) && naglowki.column(QStringLiteral("KURS"));
    const bool zLiczOd = naglowki.column(QStringLiteral("LICZOD")) != nullptr;
    const bool zWplacono = naglowki.column(QStringLiteral("WPLACONO")) != nullptr;
    // Table and columns come from the family's tables, never from input.
    const std::vector<QVariantList> w = WierszeZapytania(
        db,
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?")
            .arg(zWaluta ? QStringLiteral("WALUTA") : QStringLiteral("NULL"),
                 zWaluta ? QStringLiteral("KURS") : QStringLiteral("NULL"),
                 zLiczOd ? QStringLiteral("LICZOD") : QStringLiteral("NULL"),
                 zWplacono ? QStringLiteral("WPLACONO") : QStringLiteral("NULL"), t.naglowki, t.kolumnaNumeru),
        {stary}, 4);
    if (w.empty())
        return; // nothing stored is written over: a new row, whose number SprawdzNowyNumer answers for
    const ZaleznosciDokumentu z = CzytajZaleznosci(db, d.rodzina, stary);
    if (z.powod.isEmpty())
        return;
    const auto odmowa = [&](const QString& co) {
        throw OdmowaZapisu(QStringLiteral("Dokument %1 nie został zapisany: %2.\n\n%3").arg(stary, co, z.powod));
    };
    if (z.numer && d.naglowek.numer.trimmed() != stary)
        odmowa(QStringLiteral("zmieniono jego numer na %1").arg(d.naglowek.numer.trimmed()));
    if (z.waluta) {
        const QString przed = walutaTekst(w[0][0]), po = walutaTekst(d.naglowek.waluta);
        if (zWaluta && przed != po)
            odmowa(QStringLiteral("zmieniono walutę z %1 na %2").arg(przed, po));
        if (zWaluta && przed != QLatin1String("zł") &&
            std::abs(kursLiczba(w[0][1]) - kursLiczba(d.naglowek.kurs ? QVariant(*d.naglowek.kurs) : QVariant())) >=
                1e-6)
            odmowa(QStringLiteral("zmieniono kurs waluty"));
        if (zLiczOd && d.rodzina == Rodzina::Faktura &&
            liczOdTekst(w[0][2].toString()) != liczOdTekst(d.naglowek.liczOd))
            odmowa(QStringLiteral("zmieniono sposób liczenia (od netto / od brutto)"));
    }
    if (z.wplacono && zWplacono && rozne(w[0][3].toDouble(), d.naglowek.wplacono))
        odmowa(QStringLiteral("zmieniono kwotę wpłaty zaliczki"));
    // A correction's own lines behind later ones are SprawdzZmianeCzlonu's (it tells the way).
    if (z.pozycje && d.rodzina != Rodzina::Korygujaca) {
        std::vector<Linia> przed, po;
        for (const QVariantList& l : WierszeZapytania(
                 db,
                 QStringLiteral("SELECT NAZWA, VAT, ILOSC, NETTO, KWOTAVAT, BRUTTO FROM %1 WHERE %2 = ? ORDER BY LP")
                     .arg(t.pozycje, t.kolumnaNumeru),
                 {stary}, 6))
            przed.push_back({l[0].toString().trimmed(), l[1].toString().trimmed(), l[2].toDouble(), l[3].toDouble(),
                             l[4].toDouble(), l[5].toDouble()});
        for (const PozycjaDokumentu& p : d.pozycje)
            po.push_back({p.nazwa.trimmed(), p.vat.trimmed(), p.ilosc, p.netto, p.kwotaVat, p.brutto});
        if (inneLinie(przed, po))
            odmowa(QStringLiteral("zmieniono jego pozycje lub kwoty"));
    }
}

QString SqlNumeruWskazanegoDla(Connection& db)
{
    QStringList liczby;
    for (const Wskazanie& w : wskazania)
        if (jestTabela(db, w.tabela))
            liczby << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = :NR)")
                          .arg(QLatin1String(w.tabela), QLatin1String(w.kolumna));
    if (liczby.isEmpty())
        return QStringLiteral("SELECT 0 FROM RDB$DATABASE");
    return QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(liczby.join(QStringLiteral(" + ")));
}

QString SqlLiczbyWskazan(Connection& db, int* parametrow, const QString& parametr)
{
    QStringList liczby;
    for (const Wskazanie& w : wskazania)
        if (jestTabela(db, w.tabela))
            liczby << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = %3)")
                          .arg(QLatin1String(w.tabela), QLatin1String(w.kolumna), parametr);
    *parametrow = int(liczby.size());
    return liczby.isEmpty() ? QStringLiteral("0") : liczby.join(QStringLiteral(" + "));
}

void SprawdzNowyNumer(Connection& db, const QString& numer, std::optional<long long> wskazan)
{
    const QString nr = numer.trimmed();
    if (nr.isEmpty())
        return;
    // One count over the tables first: a new number is almost always free, and under the numbering's
    // lock every round trip makes the other workstations wait.
    if (!wskazan) {
        int parametrow = 0;
        const QString liczba = SqlLiczbyWskazan(db, &parametrow);
        if (parametrow == 0)
            return;
        const std::optional<QVariantList> ile = WierszZapytania(
            db, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(liczba), QVariantList(parametrow, nr), 1);
        wskazan = ile ? (*ile)[0].toLongLong() : 0;
    }
    if (*wskazan == 0)
        return;
    QStringList kto;
    for (const Wskazanie& w : wskazania)
        for (const QString& n : wskazujace(db, w, nr))
            kto << QStringLiteral("%1 %2").arg(QString::fromUtf8(w.rodzaj), n);
    if (kto.isEmpty())
        return;
    throw OdmowaZapisu(
        QStringLiteral("Numer %1 wskazuje już zapisany dokument (%2), który został wystawiony do dokumentu o tym "
                       "numerze. Nowy dokument nie może przejąć tego numeru: zmień numer.")
            .arg(nr, kto.join(QStringLiteral(", "))));
}

std::vector<WskazanieBezDokumentu> WskazaniaBezDokumentu(Connection& db)
{
    // A number names a document of any sales family, or a correction (a receipt or a note of one).
    static const char* const dokumenty[][2] = {{"FAKTURY", "NR_FAKTURY"},
                                               {"FAKTURY_ZAL", "NR_F_ZAL"},
                                               {"FAKTURY_PROFORMA", "NR_F_PROFORMA"},
                                               {"FAKTURY_EXPO", "NR_F_EXPO"},
                                               {"FAKTURY_KORYG", "NR_F_KORYG"}};
    std::vector<WskazanieBezDokumentu> wynik;
    for (const Wskazanie& w : wskazania) {
        if (!jestTabela(db, w.tabela))
            continue;
        QStringList brak;
        for (const auto& d : dokumenty)
            if (jestTabela(db, d[0]))
                brak << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 D WHERE D.%2 = X.%3)")
                            .arg(QLatin1String(d[0]), QLatin1String(d[1]), QLatin1String(w.kolumna));
        const QString sql = QStringLiteral("SELECT X.%1, X.%2 FROM %3 X WHERE X.%2 IS NOT NULL AND TRIM(X.%2) <> '' "
                                           "AND %4 ORDER BY X.%2, X.%1")
                                .arg(QLatin1String(w.numer), QLatin1String(w.kolumna), QLatin1String(w.tabela),
                                     brak.join(QStringLiteral(" AND ")));
        for (const QVariantList& r : WierszeZapytania(db, sql, {}, 2))
            wynik.push_back({QString::fromUtf8(w.rodzaj), r[0].toString().trimmed(), r[1].toString().trimmed()});
    }
    return wynik;
}
