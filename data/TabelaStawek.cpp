#include "data/TabelaStawek.h"

#include "data/Korekty.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/NativeStatement.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Amounts in ten-thousandths of the unit (the scale the tables store), rates in hundredths of a percent.
constexpr qint64 skala = 10000;
constexpr qint64 grosz = 100; // ten-thousandths in a grosz

qint64 zDouble(double v)
{
    return std::llround(v * double(skala));
}

double doDouble(qint64 v)
{
    return double(v) / double(skala);
}

// licznik / mianownik rounded to the nearest whole, half away from zero (mianownik > 0).
__int128 podziel(__int128 licznik, __int128 mianownik)
{
    const __int128 a = licznik < 0 ? -licznik : licznik;
    const __int128 q = (a * 2 + mianownik) / (mianownik * 2);
    return licznik < 0 ? -q : q;
}

// An amount in ten-thousandths rounded to the grosz.
qint64 doGrosza(__int128 v)
{
    return qint64(podziel(v, grosz) * grosz);
}

// The rate of exchange in ten-thousandths; none (or not above 0) counts as 1.
qint64 kursWSkali(std::optional<double> kurs)
{
    return kurs && *kurs > 0 ? zDouble(*kurs) : skala;
}

// The unit of the currency a rate is quoted for; none (not above 0) counts as 1.
qint64 jednostka(int przelicznik)
{
    return przelicznik > 0 ? przelicznik : 1;
}

// An amount in ten-thousandths × the rate in ten-thousandths ÷ the unit, rounded once to the grosz.
qint64 wZlotych(qint64 kwota, qint64 kurs, int przelicznik)
{
    return qint64(podziel(__int128(kwota) * kurs, __int128(skala) * grosz * jednostka(przelicznik)) * grosz);
}

} // namespace

qint64 StawkaWSetnych(const QString& vat)
{
    const StawkaLinii s = StawkaZTekstu(vat.trimmed());
    return s.symbol.isEmpty() ? 0 : std::llround(s.stawka * 100);
}

double WZlotych(double kwota, double kurs, int przelicznik)
{
    return doDouble(wZlotych(zDouble(kwota), kursWSkali(kurs), przelicznik));
}

TabelaStawek LiczTabeleStawek(const std::vector<PozycjaDokumentu>& pozycje, bool odBrutto,
                              std::optional<double> kurs, int przelicznik)
{
    struct Suma
    {
        QString vat;
        qint64 netto = 0, brutto = 0;
    };
    std::vector<Suma> sumy;
    for (const PozycjaDokumentu& p : pozycje) {
        const QString vat = p.vat.trimmed();
        auto s = std::find_if(sumy.begin(), sumy.end(), [&](const Suma& x) { return x.vat == vat; });
        if (s == sumy.end()) {
            sumy.push_back({vat});
            s = sumy.end() - 1;
        }
        s->netto += zDouble(p.netto);
        s->brutto += zDouble(p.brutto);
    }
    const qint64 k = kursWSkali(kurs);
    // An amount in ten-thousandths × the rate of exchange ÷ the unit, rounded once to the grosz.
    const auto wZl = [&](qint64 v) { return wZlotych(v, k, przelicznik); };
    TabelaStawek t;
    qint64 rn = 0, rv = 0, rb = 0, rnz = 0, rvz = 0, rbz = 0;
    for (const Suma& s : sumy) {
        const qint64 r = StawkaWSetnych(s.vat);
        qint64 netto = 0, vat = 0, brutto = 0;
        if (odBrutto) {
            // gross × r / (100 + r), in grosze: gross / 100 × r / (10000 + r)
            vat = qint64(podziel(__int128(s.brutto) * r, __int128(10000 + r) * grosz) * grosz);
            brutto = doGrosza(s.brutto);
            netto = brutto - vat;
        } else {
            vat = qint64(podziel(__int128(s.netto) * r, __int128(10000) * grosz) * grosz);
            netto = doGrosza(s.netto);
            brutto = netto + vat;
        }
        const qint64 nettoZl = wZl(netto), vatZl = wZl(vat);
        SumaStawki w{s.vat, doDouble(netto), doDouble(vat), doDouble(brutto)};
        w.nettoZl = doDouble(nettoZl);
        w.vatZl = doDouble(vatZl);
        w.bruttoZl = doDouble(nettoZl + vatZl);
        t.wiersze.push_back(w);
        rn += netto;
        rv += vat;
        rb += brutto;
        rnz += nettoZl;
        rvz += vatZl;
        rbz += nettoZl + vatZl;
    }
    t.razem = SumaStawki{QString(), doDouble(rn), doDouble(rv), doDouble(rb)};
    t.razem.nettoZl = doDouble(rnz);
    t.razem.vatZl = doDouble(rvz);
    t.razem.bruttoZl = doDouble(rbz);
    return t;
}

bool OdBrutto(const Dokument& d)
{
    // A purchase invoice keeps the basis of the supplier's invoice it records, as its editor computes it.
    return (d.rodzina == Rodzina::Faktura || d.rodzina == Rodzina::Zakupowa) &&
           d.naglowek.liczOd == QLatin1String("brutto");
}

TabelaStawek TabelaDokumentu(const Dokument& d)
{
    return TabelaDokumentu(d, OdBrutto(d));
}

TabelaStawek TabelaDokumentu(const Dokument& d, bool odBrutto)
{
    return LiczTabeleStawek(d.pozycje, odBrutto, d.naglowek.kurs, d.naglowek.przelicznik);
}

void UstawSumyDokumentu(Dokument& d)
{
    TabelaStawek t = TabelaDokumentu(d);
    d.naglowek.netto = t.razem.netto;
    d.naglowek.vat = t.razem.vat;
    d.naglowek.brutto = t.razem.brutto;
    d.sumy = std::move(t.wiersze);
}

bool MaStawkiDokumentu(Rodzina rodzina)
{
    return rodzina == Rodzina::Faktura || rodzina == Rodzina::Zaliczkowa || rodzina == Rodzina::Eksportowa ||
           rodzina == Rodzina::Zakupowa;
}

void ZapiszStawkiDokumentu(k7::db::Connection& db, Rodzina rodzina, const QString& numer)
{
    if (!MaStawkiDokumentu(rodzina))
        return;
    k7::db::TransactionGuard transakcja(db, k7::db::TransactionGuard::Nesting::Join);
    RepozytoriumDokumentow repozytorium(db);
    if (std::optional<Dokument> d = repozytorium.Wczytaj(rodzina, numer)) {
        // The rows go under the number as the header holds it.
        d->naglowek.numer = numer;
        repozytorium.ZapiszStawkiDokumentu(*d);
    } else {
        db.execSql(QStringLiteral("DELETE FROM STAWKI_DOKUMENTU WHERE RODZINA = :R AND NR_DOKUMENTU = :NR"),
                   {{QStringLiteral("R"), int(rodzina)}, {QStringLiteral("NR"), numer}});
    }
    transakcja.commit();
}

namespace {

// Where a family keeps what its rate table is worked out from; the basis and the rate of exchange as
// select items (constants where the family stores none).
struct ZrodloStawek
{
    Rodzina rodzina;
    const char* liczOd;
    const char* kurs;
    const char* przelicznik;
};

// The rows of one document of a family, worked out as its save works them out.
const QString& SqlWstawStawki()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO STAWKI_DOKUMENTU (RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT, BRUTTO, NETTO_ZL, "
        "KWOTAVAT_ZL, BRUTTO_ZL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

void DopiszStawki(k7::db::Connection& db, Rodzina rodzina, const QString& numer, const QString& liczOd,
                  std::optional<double> kurs, int przelicznik, std::vector<PozycjaDokumentu>& pozycje)
{
    // One prepared statement, kept by the connection, run once per rate.
    Dokument d;
    d.rodzina = rodzina;
    d.naglowek.liczOd = liczOd;
    d.naglowek.kurs = kurs;
    d.naglowek.przelicznik = przelicznik;
    d.pozycje.swap(pozycje);
    int lp = 0;
    for (const SumaStawki& w : TabelaDokumentu(d).wiersze) {
        const QVariantList wartosci{int(rodzina), numer,    ++lp,      w.stawka, w.netto,
                                    w.vat,        w.brutto, w.nettoZl, w.vatZl,  w.bruttoZl};
        db.executeParsed(SqlWstawStawki(), SqlWstawStawki(), wartosci);
    }
    pozycje.clear();
}

} // namespace

int UzupelnijStawkiDokumentow(k7::db::Connection& db, bool odNowa,
                              const std::function<void(int dokumenty)>& postep)
{
    k7::db::TransactionGuard transakcja(db, k7::db::TransactionGuard::Nesting::Join);
    if (odNowa)
        db.execSql(QStringLiteral("DELETE FROM STAWKI_DOKUMENTU"));
    const ZrodloStawek zrodla[] = {
        {Rodzina::Faktura, "D.LICZOD", "D.KURS", "D.PRZELICZNIK"},
        {Rodzina::Zaliczkowa, "CAST(NULL AS VARCHAR(10))", "D.KURS", "D.PRZELICZNIK"},
        {Rodzina::Eksportowa, "CAST(NULL AS VARCHAR(10))", "CAST(NULL AS DOUBLE PRECISION)", "1"},
        {Rodzina::Zakupowa, "D.LICZOD", "D.KURS", "D.PRZELICZNIK"}};
    int uzupelnione = 0;
    for (const ZrodloStawek& z : zrodla) {
        const TabeleRodziny& t = TabeleDokumentu(z.rodzina);
        const QString r = QString::number(int(z.rodzina));
        // Rows of documents deleted since are no one's.
        db.execSql(
            QStringLiteral("DELETE FROM STAWKI_DOKUMENTU S WHERE S.RODZINA = %1 AND NOT EXISTS (SELECT 1 "
                           "FROM %2 D WHERE D.%3 = S.NR_DOKUMENTU)")
                .arg(r, t.naglowki, t.kolumnaNumeru));
        // The headers of the documents lacking rows first, then the lines of all documents in one pass in
        // the order of their key, which the engine walks without sorting them (read in the transaction: no
        // data set reads in a read-committed one). Two plain walks: joining each line to its header and
        // asking for its rows took the engine several times as long as both.
        struct Naglowek
        {
            QString numer, liczOd;
            std::optional<double> kurs;
            int przelicznik = 1;
        };
        // By the number as the engine compares it: trailing blanks do not count.
        const auto klucz = [](QString nr) {
            qsizetype n = nr.size();
            while (n > 0 && nr.at(n - 1) == QLatin1Char(' '))
                --n;
            nr.truncate(n);
            return nr;
        };
        QHash<QString, Naglowek> naglowki;
        for (const QVariantList& w : WierszeZapytania(
                 db,
                 QStringLiteral("SELECT D.%1, %2, %3, %4 FROM %5 D WHERE NOT EXISTS (SELECT 1 FROM "
                                "STAWKI_DOKUMENTU S WHERE S.RODZINA = %6 AND S.NR_DOKUMENTU = D.%1)")
                     .arg(t.kolumnaNumeru, QLatin1String(z.liczOd), QLatin1String(z.kurs),
                          QLatin1String(z.przelicznik), t.naglowki, r),
                 {}, 4))
            naglowki.insert(klucz(w[0].toString()),
                            {w[0].toString().trimmed(), w[1].toString().trimmed(),
                             w[2].isNull() ? std::nullopt : std::optional<double>(w[2].toDouble()),
                             w[3].isNull() ? 1 : w[3].toInt()});
        if (naglowki.isEmpty())
            continue;
        const QString sql =
            QStringLiteral("SELECT L.%1, L.VAT, L.NETTO, L.BRUTTO FROM %2 L ORDER BY L.%1, L.LP")
                .arg(t.kolumnaNumeru, t.pozycje);
        const Naglowek* biezacy = nullptr;
        std::vector<PozycjaDokumentu> pozycje;
        const auto dopisz = [&] {
            if (pozycje.empty())
                return;
            DopiszStawki(db, z.rodzina, biezacy->numer, biezacy->liczOd, biezacy->kurs, biezacy->przelicznik,
                         pozycje);
            ++uzupelnione;
            if (postep)
                postep(uzupelnione);
        };
        // Lines of a document that has rows, or of none, are passed by.
        const auto linia = [&](const auto& w) {
            const auto n = naglowki.constFind(klucz(w(0).toString()));
            if (n == naglowki.constEnd())
                return;
            if (!biezacy || n->numer != biezacy->numer) {
                dopisz();
                biezacy = &*n;
            }
            PozycjaDokumentu p;
            p.vat = w(1).toString().trimmed();
            p.netto = w(2).toDouble();
            p.brutto = w(3).toDouble();
            pozycje.push_back(std::move(p));
        };
        if (db.inNativeTransaction()) {
            // Taken as they come: the rows of a document are written while the next ones are read (they are
            // under numbers the walk has passed). The insert is prepared first, so that no statement is
            // added to the connection's cache (which a full cache empties) while the walk's is open.
            db.nativeStatement(SqlWstawStawki());
            k7::db::NativeStatement& q = db.nativeStatement(sql);
            q.execute();
            while (q.next())
                linia([&q](int i) { return q.value(i); });
            q.finish();
        } else {
            for (const QVariantList& w : WierszeZapytania(db, sql, {}, 4))
                linia([&w](int i) { return w[i]; });
        }
        dopisz();
    }
    transakcja.commit();
    return uzupelnione;
}

void UstawJednostkiZakupow(k7::db::Connection& db, const QString& plikWalut)
{
    if (!QFileInfo::exists(plikWalut))
        return;
    // The unit each currency's rate is quoted for, by its code: the table the editor takes it from.
    QHash<QString, int> jednostki;
    const k7::IniFile ini(plikWalut);
    for (int i = 1; ini.sectionExists(QString::number(i)); ++i) {
        const QString sekcja = QString::number(i);
        const QString kod = ini.readString(sekcja, QStringLiteral("Kod"), QString()).trimmed();
        if (!kod.isEmpty())
            jednostki.insert(kod, ini.readInteger(sekcja, QStringLiteral("Przelicznik"), 1));
    }
    for (auto j = jednostki.cbegin(); j != jednostki.cend(); ++j) {
        if (j.value() <= 1)
            continue;
        const QVariantMap p{{QStringLiteral("W"), j.key()}, {QStringLiteral("P"), j.value()}};
        db.execSql(QStringLiteral("DELETE FROM STAWKI_DOKUMENTU S WHERE S.RODZINA = 3 AND EXISTS (SELECT 1 "
                                  "FROM ZAKUPOWE Z WHERE Z.NR_FAKTURY = S.NR_DOKUMENTU AND TRIM(Z.WALUTA) "
                                  "= :W AND Z.KURS IS NOT NULL AND Z.PRZELICZNIK <> :P)"),
                   p);
        db.execSql(QStringLiteral("UPDATE ZAKUPOWE SET PRZELICZNIK = :P WHERE TRIM(WALUTA) = :W AND KURS IS "
                                  "NOT NULL AND PRZELICZNIK <> :P"),
                   p);
    }
}
