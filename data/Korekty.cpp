/*
 * Works out what each corrective invoice changed, rate by rate, against the state the document had
 * just before it. A document's corrections are read and sorted first; the one preceding the
 * current correction decides which lines count as the old state. Both sets of lines then go
 * through the same rate table and are subtracted. The results depend on the order of the
 * corrections, so the routine that completes older data settles all places of a document before it
 * computes a difference.
 */
#include "data/Korekty.h"

#include "common/Util.h"
#include "data/TabelaStawek.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Formats.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Exact match, dots included: "zw" without its dot is not one of these marks and goes on to be
// read as a number.
bool bezPodatku(const QString& vat)
{
    return vat.isEmpty() || vat == QLatin1String("zw.") || vat == QLatin1String("nd.") ||
           vat == QLatin1String("np.");
}

double liczba(const QString& tekst)
{
    double v = 0;
    return k7::tryStrToFloat(tekst, v) ? v : 0.0;
}

double r2(double v)
{
    return Zaokraglij(v, 2);
}

// Numbers compared as a person reads them: runs of digits by value, the rest character by character.
bool przedNumerem(const QString& a, const QString& b)
{
    // KF/9/2024 against KF/10/2024: the prefixes match character by character, then the runs 9 and
    // 10 differ in length, so the first comes earlier. Plain text order would put 10 ahead of 9.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ki = i, kj = j;
            while (ki < a.size() && a[ki].isDigit())
                ++ki;
            while (kj < b.size() && b[kj].isDigit())
                ++kj;
            // Leading zeros aside, the longer run is the larger number.
            QStringView x = QStringView(a).mid(i, ki - i), y = QStringView(b).mid(j, kj - j);
            while (x.size() > 1 && x.front() == QLatin1Char('0'))
                x = x.mid(1);
            while (y.size() > 1 && y.front() == QLatin1Char('0'))
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size();
            if (const int c = x.compare(y); c != 0)
                return c < 0;
            // Equal values may differ in width, 007 against 7, so each index jumps past its own
            // run.
            i = ki;
            j = kj;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One text has ended. KF/1 comes before KF/1/A; with both used up neither is earlier, as the
    // sort's strict ordering requires.
    return a.size() - i < b.size() - j;
}

std::vector<KorektaDokumentu> czytajKorekty(k7::db::Connection& db, const QString& korygowany)
{
    std::vector<KorektaDokumentu> korekty;
    for (const QVariantList& w :
         WierszeZapytania(db,
                          QStringLiteral("SELECT NR_F_KORYG, DATA_WYST, KOLEJNOSC, NETTO, WARTOSCVAT, BRUTTO "
                                         "FROM FAKTURY_KORYG WHERE NR_FAKTURY = ?"),
                          {korygowany}, 6)) {
        KorektaDokumentu k;
        // Trimmed because KorektyPrzed finds a number by exact comparison, where padding would
        // count as a difference.
        k.numer = w[0].toString().trimmed();
        k.data = w[1].toDate();
        // A null place must stay nullopt: toInt would make it 0, and the correction would sort
        // among those that have a place.
        if (!w[2].isNull())
            k.kolejnosc = w[2].toInt();
        k.netto = w[3].toDouble();
        k.vat = w[4].toDouble();
        k.brutto = w[5].toDouble();
        korekty.push_back(std::move(k));
    }
    return korekty;
}

} // namespace

std::vector<LiniaKorekty> CzytajLinie(k7::db::Connection& db, const ZrodloLiniiPrzed& z)
{
    QString sql = z.sql;
    // The cells are picked by position below, so the star becomes five columns in that order and
    // the named parameter a positional one. A statement must contain exactly SELECT * and :NR for
    // this to work.
    sql.replace(QStringLiteral("SELECT *"), QStringLiteral("SELECT LP, VAT, NETTO, KWOTAVAT, BRUTTO"))
        .replace(QStringLiteral(":NR"), QStringLiteral("?"));
    std::vector<LiniaKorekty> linie;
    for (const QVariantList& w : WierszeZapytania(db, sql, {z.numer}, 5)) {
        LiniaKorekty l;
        l.lp = w[0].toInt();
        l.vat = w[1].toString().trimmed();
        l.netto = w[2].toDouble();
        l.kwotaVat = w[3].toDouble();
        l.brutto = w[4].toDouble();
        linie.push_back(std::move(l));
    }
    return linie;
}

StawkaLinii StawkaZTekstu(const QString& vat)
{
    if (bezPodatku(vat))
        return {0.0, QString()};
    return {liczba(vat), QStringLiteral("%")};
}

std::vector<StawkaKorekty> StawkiKorekty(const std::vector<LiniaKorekty>& linie, bool brutto)
{
    std::vector<StawkaKorekty> wiersze;
    for (const SumaStawki& s : LiczTabeleStawek(PozycjeStawek(linie), brutto).wiersze)
        wiersze.push_back({s.stawka, s.netto, s.vat, s.brutto, StawkaZTekstu(s.stawka).symbol});
    return wiersze;
}

std::vector<StawkaKorekty> RozniceStawek(const std::vector<StawkaKorekty>& po,
                                         const std::vector<StawkaKorekty>& przed)
{
    std::vector<StawkaKorekty> wynik;
    // The sign makes one accumulation serve both passes. With 23% at 100.00 and 23.00 after, 80.00
    // and 18.40 before, the row goes from 100.00, 23.00, 123.00 to 20.00, 4.60, 24.60. A rate with
    // 50.00 and 4.00 only before ends at -50.00, -4.00, -54.00.
    const auto dodaj = [&wynik](const StawkaKorekty& s, double znak) {
        // Rates are matched by their text, not by value: "8" and "8.00" would make two rows.
        auto it =
            std::find_if(wynik.begin(), wynik.end(), [&](const StawkaKorekty& x) { return x.vat == s.vat; });
        if (it == wynik.end()) {
            wynik.push_back({s.vat, 0, 0, 0, StawkaZTekstu(s.vat).symbol});
            // push_back may have moved the rows and invalidated the iterator, so it is taken
            // again.
            it = wynik.end() - 1;
        }
        // Each side as the document states it, to the grosz: the rows then add up to the header's change.
        it->netto = r2(it->netto + znak * r2(s.netto));
        it->kwotaVat = r2(it->kwotaVat + znak * r2(s.kwotaVat));
        // The side's own gross is not read: taking it from the row keeps net plus VAT equal to
        // gross after each step.
        it->brutto = r2(it->netto + it->kwotaVat);
    };
    for (const StawkaKorekty& s : po)
        dodaj(s, 1);
    for (const StawkaKorekty& s : przed)
        dodaj(s, -1);
    return wynik;
}

void UlozKorekty(std::vector<KorektaDokumentu>& korekty)
{
    // Corrections that compare equal keep the order they were read in.
    std::stable_sort(korekty.begin(), korekty.end(),
                     [](const KorektaDokumentu& a, const KorektaDokumentu& b) {
                         // Those without a place were stored before places were given: made before
                         // any that has one.
                         if (a.kolejnosc.has_value() != b.kolejnosc.has_value())
                             return !a.kolejnosc.has_value();
                         // The test above leaves both places set or both missing, so checking a is
                         // enough before reading b. Equal places fall through to the date.
                         if (a.kolejnosc && *a.kolejnosc != *b.kolejnosc)
                             return *a.kolejnosc < *b.kolejnosc;
                         if (a.data != b.data)
                             return a.data < b.data;
                         return przedNumerem(a.numer, b.numer);
                     });
}

std::vector<KorektaDokumentu> KorektyDokumentu(k7::db::Connection& db, const QString& korygowany)
{
    std::vector<KorektaDokumentu> korekty = czytajKorekty(db, korygowany);
    UlozKorekty(korekty);
    return korekty;
}

std::optional<KorektaDokumentu> OstatniaKorekta(k7::db::Connection& db, const QString& korygowany)
{
    std::vector<KorektaDokumentu> korekty = KorektyDokumentu(db, korygowany);
    if (korekty.empty())
        return std::nullopt;
    return korekty.back();
}

std::vector<KorektaDokumentu> KorektyPrzed(std::vector<KorektaDokumentu> korekty, const QString& biezaca)
{
    // Cuts from the current correction onwards: of K1, K2, K3 with K2 current only K1 is left. A
    // number not found gives an empty range, and nothing is removed.
    if (!biezaca.isEmpty())
        korekty.erase(std::find_if(korekty.begin(), korekty.end(),
                                   [&](const KorektaDokumentu& k) { return k.numer == biezaca; }),
                      korekty.end());
    return korekty;
}

ZrodloLiniiPrzed LiniePrzedKorekta(bool zaliczkowa, const QString& korygowana, const QString& poprzednia)
{
    // A previous correction wins over the kind of document: once one exists, an advance invoice's
    // lines come from WYST_POZYCJE_KORYG too.
    if (!poprzednia.isEmpty())
        return {QStringLiteral("SELECT * FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = :NR ORDER BY LP"),
                poprzednia};
    return {zaliczkowa ? QStringLiteral("SELECT * FROM WYST_POZYCJE_ZAL WHERE NR_F_ZAL = :NR ORDER BY LP")
                       : QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR ORDER BY LP"),
            korygowana};
}

std::vector<LiniaKorekty> CzytajLiniePrzed(k7::db::Connection& db, bool zaliczkowa, const QString& korygowana,
                                           const QString& biezaca)
{
    const std::vector<KorektaDokumentu> wczesniejsze =
        KorektyPrzed(KorektyDokumentu(db, korygowana), biezaca);
    // With K1, K2 and K3 stored, an empty biezaca takes K3's lines, K3 takes K2's, and K1, with
    // nothing before it, the document's own.
    const QString poprzednia = wczesniejsze.empty() ? QString() : wczesniejsze.back().numer;
    return CzytajLinie(db, LiniePrzedKorekta(zaliczkowa, korygowana, poprzednia));
}

std::vector<StawkaKorekty> RozniceKorekty(k7::db::Connection& db, bool zaliczkowa, bool brutto,
                                          const QString& korygowana, const QString& biezaca,
                                          const std::vector<LiniaKorekty>& po)
{
    // Both sides need the same basis; otherwise rounding differences between net and gross
    // reckoning would show as changes.
    return RozniceStawek(StawkiKorekty(po, brutto),
                         StawkiKorekty(CzytajLiniePrzed(db, zaliczkowa, korygowana, biezaca), brutto));
}

std::optional<PodstawaKorygowanej> CzytajPodstawe(k7::db::Connection& db, const QString& korygowana)
{
    const std::vector<QVariantList> f = WierszeZapytania(
        db, QStringLiteral("SELECT LICZOD, RODZAJ FROM FAKTURY WHERE NR_FAKTURY = ?"), {korygowana}, 2);
    // The invoice table is asked first, so a number held by both families counts as an ordinary
    // invoice. A null RODZAJ reads as 0 and does not rule out the gross basis.
    if (!f.empty())
        return PodstawaKorygowanej{false, f[0][0].toString().trimmed() == QLatin1String("brutto") &&
                                              f[0][1].toInt() != 6};
    if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"),
                       {{QStringLiteral("NR"), korygowana}})
            .toInt() > 0)
        return PodstawaKorygowanej{true, false};
    return std::nullopt;
}

int UzupelnijKorekty(k7::db::Connection& db)
{
    // An exception on the way leaves before commit() is reached, so places and rows are confirmed
    // together or not at all by this call.
    k7::db::TransactionGuard transakcja(db, k7::db::TransactionGuard::Nesting::Join);
    // Rows of corrections deleted since are no one's.
    db.execSql(
        QStringLiteral("DELETE FROM KORYG_STAWKI S WHERE NOT EXISTS (SELECT 1 FROM FAKTURY_KORYG K WHERE "
                       "K.NR_F_KORYG = S.NR_F_KORYG)"));
    // The documents with a correction lacking its place or its rows (read in the transaction: no data set
    // reads in a read-committed one).
    QStringList dokumenty;
    for (const QVariantList& w : WierszeZapytania(
             db,
             QStringLiteral("SELECT DISTINCT K.NR_FAKTURY FROM FAKTURY_KORYG K WHERE K.KOLEJNOSC IS NULL OR "
                            "NOT EXISTS (SELECT 1 FROM KORYG_STAWKI S WHERE S.NR_F_KORYG = K.NR_F_KORYG)"),
             {}, 1))
        dokumenty << w[0].toString().trimmed();
    int uzupelnione = 0;
    for (const QString& dokument : dokumenty) {
        // Places 1..n in the order the corrections count in (those without a place first), which keeps the
        // order of those that had one.
        std::vector<KorektaDokumentu> korekty = KorektyDokumentu(db, dokument);
        int kolejnosc = 0;
        // All places are written before any difference is computed, since RozniceKorekty reads the
        // order back from the database. A and B without a place and C with 1 become 1, 2, 3.
        // Halfway, with A at 1 and B still null, B would sort before A, and A would be compared
        // with B's lines.
        for (KorektaDokumentu& k : korekty) {
            if (!k.kolejnosc)
                // Not saved by the editor (stored by an older release or an import): any rows under its
                // number are not its own.
                db.execSql(QStringLiteral("DELETE FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR"),
                           {{QStringLiteral("NR"), k.numer}});
            k.kolejnosc = ++kolejnosc;
            db.execSql(QStringLiteral("UPDATE FAKTURY_KORYG SET KOLEJNOSC = :K WHERE NR_F_KORYG = :NR"),
                       {{QStringLiteral("K"), *k.kolejnosc}, {QStringLiteral("NR"), k.numer}});
        }
        const std::optional<PodstawaKorygowanej> podstawa = CzytajPodstawe(db, dokument);
        // Rows already stored stay as they are, even when the place was just renumbered; the rest
        // are computed, including those whose rows were deleted above.
        for (const KorektaDokumentu& k : korekty) {
            if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR"),
                               {{QStringLiteral("NR"), k.numer}})
                    .toInt() > 0)
                continue;
            // A correction of a document no longer stored has nothing to be compared with.
            if (!podstawa)
                continue;
            const std::vector<LiniaKorekty> po = CzytajLinie(
                db, {QStringLiteral("SELECT * FROM WYST_POZYCJE_KORYG WHERE NR_F_KORYG = :NR ORDER BY LP"),
                     k.numer});
            const std::vector<StawkaKorekty> roznice =
                RozniceKorekty(db, podstawa->zaliczkowa, podstawa->brutto, dokument, k.numer, po);
            // Numbered from 1 in the order of roznice, which readers restore with ORDER BY LP.
            // Rates with a difference of 0 are stored too.
            int lp = 0;
            for (const StawkaKorekty& s : roznice)
                db.execSql(
                    QStringLiteral("INSERT INTO KORYG_STAWKI (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) "
                                   "VALUES (:NR, :LP, :VAT, :N, :V, :B)"),
                    {{QStringLiteral("NR"), k.numer},
                     {QStringLiteral("LP"), ++lp},
                     {QStringLiteral("VAT"), s.vat},
                     {QStringLiteral("N"), s.netto},
                     {QStringLiteral("V"), s.kwotaVat},
                     {QStringLiteral("B"), s.brutto}});
            ++uzupelnione;
        }
    }
    transakcja.commit();
    return uzupelnione;
}
