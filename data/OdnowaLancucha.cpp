#include "data/OdnowaLancucha.h"

#include "common/Util.h"
#include "data/Korekty.h"
#include "data/PodzialZaliczki.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"

#include <QSet>

#include <cmath>

namespace {

using k7::db::Connection;

bool rozne(double a, double b)
{
    return std::abs(a - b) >= 0.005;
}

bool jest(Connection& db, const QString& sql, const QString& numer)
{
    return WierszZapytania(db, sql, {numer}, 1).has_value();
}

struct Linia
{
    QString vat;
    double netto = 0, kwotaVat = 0, brutto = 0;
};

std::vector<Linia> linie(Connection& db, const QString& tabela, const QString& kolumna, const QString& numer)
{
    std::vector<Linia> wynik;
    // Table and column come from this file, never from input.
    for (const QVariantList& w : WierszeZapytania(
             db,
             QStringLiteral("SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM %1 WHERE %2 = ? ORDER BY LP")
                 .arg(tabela, kolumna),
             {numer}, 4))
        wynik.push_back({w[0].toString().trimmed(), w[1].toDouble(), w[2].toDouble(), w[3].toDouble()});
    return wynik;
}

// A correction's rows per rate replace the stored ones, and its header states their sums, each only
// where it differs (a save that changes nothing writes nothing).
void zapiszRoznice(Connection& db, const QString& korekta, const std::vector<StawkaKorekty>& roznice)
{
    const std::vector<QVariantList> zapisane = WierszeZapytania(
        db,
        QStringLiteral(
            "SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM KORYG_STAWKI WHERE NR_F_KORYG = ? ORDER BY LP"),
        {korekta}, 4);
    bool takieSame = zapisane.size() == roznice.size();
    for (size_t i = 0; takieSame && i < roznice.size(); ++i)
        takieSame = zapisane[i][0].toString().trimmed() == roznice[i].vat &&
                    !rozne(zapisane[i][1].toDouble(), roznice[i].netto) &&
                    !rozne(zapisane[i][2].toDouble(), roznice[i].kwotaVat) &&
                    !rozne(zapisane[i][3].toDouble(), roznice[i].brutto);
    if (!takieSame) {
        db.execute(QStringLiteral("DELETE FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR"),
                   {{QStringLiteral("NR"), korekta}});
        int lp = 0;
        for (const StawkaKorekty& s : roznice)
            db.execute(
                QStringLiteral("INSERT INTO KORYG_STAWKI (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) "
                               "VALUES (:NR, :LP, :VAT, :N, :V, :B)"),
                {{QStringLiteral("NR"), korekta},
                 {QStringLiteral("LP"), ++lp},
                 {QStringLiteral("VAT"), s.vat},
                 {QStringLiteral("N"), s.netto},
                 {QStringLiteral("V"), s.kwotaVat},
                 {QStringLiteral("B"), s.brutto}});
    }
    double netto = 0, vat = 0;
    for (const StawkaKorekty& s : roznice) {
        netto += s.netto;
        vat += s.kwotaVat;
    }
    netto = Zaokraglij(netto, 2);
    vat = Zaokraglij(vat, 2);
    const std::optional<QVariantList> naglowek = WierszZapytania(
        db, QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"),
        {korekta}, 3);
    if (naglowek && (rozne((*naglowek)[0].toDouble(), netto) || rozne((*naglowek)[1].toDouble(), vat) ||
                     rozne((*naglowek)[2].toDouble(), netto + vat)))
        db.execute(QStringLiteral("UPDATE FAKTURY_KORYG SET NETTO = :N, WARTOSCVAT = :V, BRUTTO = :B WHERE "
                                  "NR_F_KORYG = :NR"),
                   {{QStringLiteral("N"), netto},
                    {QStringLiteral("V"), vat},
                    {QStringLiteral("B"), Zaokraglij(netto + vat, 2)},
                    {QStringLiteral("NR"), korekta}});
}

std::vector<Linia> linieKorekty(Connection& db, const QString& korekta)
{
    return linie(db, QStringLiteral("WYST_POZYCJE_KORYG"), QStringLiteral("NR_F_KORYG"), korekta);
}

// The member's own rate table, from its stored lines. This is the one place where a member's own rows per
// rate are renewed before the rows that build on them.
std::vector<SumaStawki> wlasneStawki(const std::vector<PozycjaDokumentu>& p)
{
    return LiczTabeleStawek(p, false).wiersze;
}

// ---------------------------------------------------------------- an invoice

// The invoice's paid flag, who set it, whether nothing is due on it and whether it has corrections, in one
// statement: an invoice's own save usually runs no other.
struct StanFaktury
{
    QVariant zaplacona, zrodlo;
    bool nicDoZaplaty = false;
    bool korekty = false;
};

std::optional<StanFaktury> stanFaktury(Connection& db, const QString& faktura)
{
    const std::optional<QVariantList> w = WierszZapytania(
        db,
        QStringLiteral(
            "SELECT F.ZAPLACONA, F.ZAPLACONA_ZRODLO, (SELECT N.NALEZNOSC FROM V_NALEZNOSCI N WHERE "
            "N.NR_DOKUMENTU = F.NR_FAKTURY AND N.KONCOWA = 0), (SELECT FIRST 1 1 FROM FAKTURY_KORYG K "
            "WHERE K.NR_FAKTURY = F.NR_FAKTURY) FROM FAKTURY F WHERE F.NR_FAKTURY = ?"),
        {faktura}, 4);
    if (!w)
        return std::nullopt;
    return StanFaktury{(*w)[0], (*w)[1], (*w)[2].toDouble() < 0.005, !(*w)[3].isNull()};
}

void odnowZaplacona(Connection& db, const QString& faktura, const StanFaktury& s, ZmianaLancucha zmiana)
{
    const bool zaplacona = !s.zaplacona.isNull() && s.zaplacona.toInt() == 0;
    const bool reczna = ZaplaconaRecznie(s.zaplacona, s.zrodlo);
    bool nowa = zaplacona;
    QVariant zrodlo = s.zrodlo;
    switch (zmiana) {
    case ZmianaLancucha::Zapis:
        // The editor stated the flag from its own amounts: the program's, paid when nothing is due.
        nowa = s.nicDoZaplaty;
        if (nowa)
            zrodlo = ZaplaconaPrzezProgram;
        break;
    case ZmianaLancucha::Korekta:
    case ZmianaLancucha::Wplata:
        // A flag the user ticked or unticked stays; one a receipt or the program set follows what is due,
        // both ways.
        if (reczna)
            return;
        if (s.nicDoZaplaty && !zaplacona) {
            nowa = true;
            zrodlo = zmiana == ZmianaLancucha::Wplata ? ZaplaconaPrzezWplate : ZaplaconaPrzezProgram;
        } else if (!s.nicDoZaplaty && zaplacona) {
            nowa = false;
        }
        break;
    case ZmianaLancucha::Przebudowa:
        return;
    }
    if (!nowa)
        zrodlo = QVariant();
    if (nowa == zaplacona && !s.zaplacona.isNull() && (!nowa || zrodlo == s.zrodlo))
        return;
    db.execute(
        QStringLiteral("UPDATE FAKTURY SET ZAPLACONA = :Z, ZAPLACONA_ZRODLO = :ZR WHERE NR_FAKTURY = :NR"),
        {{QStringLiteral("Z"), nowa ? 0 : 1},
         {QStringLiteral("ZR"), zrodlo.isNull() ? QVariant(QMetaType(QMetaType::Int)) : zrodlo},
         {QStringLiteral("NR"), faktura}});
}

void odnowFakture(Connection& db, const QString& faktura, ZmianaLancucha zmiana)
{
    std::optional<StanFaktury> stan = stanFaktury(db, faktura);
    if (!stan)
        return;
    if (stan->korekty) {
        const std::optional<PodstawaKorygowanej> podstawa = CzytajPodstawe(db, faktura);
        const bool brutto = podstawa && podstawa->brutto;
        // In the order they were made: each starts from the state the one before it left. The lines
        // after one correction are those before the next, so each document's lines are read once.
        std::vector<LiniaKorekty> przed = CzytajLinie(db, LiniePrzedKorekta(false, faktura, QString()));
        for (const KorektaDokumentu& k : KorektyDokumentu(db, faktura)) {
            std::vector<LiniaKorekty> po = CzytajLinie(db, LiniePrzedKorekta(false, faktura, k.numer));
            // Stored without lines on either side (an import's, an older release's): nothing to state
            // its change from, so it keeps what it stores.
            if (!po.empty() || !przed.empty())
                zapiszRoznice(db, k.numer,
                              RozniceStawek(StawkiKorekty(po, brutto), StawkiKorekty(przed, brutto)));
            przed = std::move(po);
        }
        if (zmiana == ZmianaLancucha::Przebudowa)
            return;
        stan = stanFaktury(db, faktura);
    }
    odnowZaplacona(db, faktura, *stan, zmiana);
}

// ---------------------------------------------------------------- an advance chain

// The members of the advance chain of `numer`, each after the one it names as its previous: from the first
// advance to the final settlement (a link back to a member already listed ends the walk).
QStringList czlonkowieZaliczek(Connection& db, const QString& numer)
{
    const QStringList wstecz = ZaliczkiLancucha(db, numer);
    const QString pierwsza = wstecz.isEmpty() ? numer : wstecz.last();
    QStringList czlonkowie{pierwsza};
    QSet<QString> znane{pierwsza};
    for (qsizetype i = 0; i < czlonkowie.size(); ++i)
        for (const QVariantList& w :
             WierszeZapytania(db,
                              QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE NR_POD = ? ORDER BY "
                                             "DATA_WYST, NR_F_ZAL"),
                              {czlonkowie[i]}, 1)) {
            const QString nr = w[0].toString().trimmed();
            if (!znane.contains(nr)) {
                znane.insert(nr);
                czlonkowie << nr;
            }
        }
    return czlonkowie;
}

struct Zaliczka
{
    QString nr, pod;
    int koncowa = 0;
    double wplacono = 0;
    std::vector<Linia> linie; // as stored
    std::vector<PozycjaDokumentu> pozycje;
};

std::optional<Zaliczka> czytajZaliczke(Connection& db, const QString& nr)
{
    // The header with its lines in one round trip: a header without lines gives one row of nulls for them.
    const std::vector<QVariantList> wiersze = WierszeZapytania(
        db,
        QStringLiteral(
            "SELECT COALESCE(Z.NR_POD, ''), COALESCE(Z.KONCOWA, 0), COALESCE(Z.WPLACONO, 0), "
            "P.NR_F_ZAL, P.VAT, P.NETTO, P.KWOTAVAT, P.BRUTTO FROM (SELECT FIRST 1 NR_F_ZAL, NR_POD, "
            "KONCOWA, WPLACONO FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?) Z LEFT JOIN WYST_POZYCJE_ZAL P "
            "ON P.NR_F_ZAL = Z.NR_F_ZAL ORDER BY P.LP"),
        {nr}, 8);
    if (wiersze.empty())
        return std::nullopt;
    const QVariantList& w = wiersze.front();
    Zaliczka z{nr, w[0].toString().trimmed(), w[1].toInt(), w[2].toDouble(), {}, {}};
    for (const QVariantList& l : wiersze)
        if (!l[3].isNull())
            z.linie.push_back({l[4].toString().trimmed(), l[5].toDouble(), l[6].toDouble(), l[7].toDouble()});
    z.pozycje = PozycjeStawek(z.linie);
    return z;
}

// Gives how many documents it renewed: the advances and their corrections.
int odnowZaliczki(Connection& db, const QStringList& czlonkowie)
{
    int dokumenty = 0;
    std::vector<Zaliczka> zaliczki;
    for (const QString& nr : czlonkowie)
        if (std::optional<Zaliczka> z = czytajZaliczke(db, nr))
            zaliczki.push_back(std::move(*z));
    for (size_t i = 0; i < zaliczki.size(); ++i) {
        const Zaliczka& z = zaliczki[i];
        Dokument d;
        d.rodzina = Rodzina::Zaliczkowa;
        d.naglowek.numer = z.nr;
        d.naglowek.nrPoprzedniej = z.pod;
        d.naglowek.koncowa = z.koncowa;
        d.naglowek.wplacono = z.wplacono;
        d.pozycje = z.pozycje;
        d.sumy = wlasneStawki(d.pozycje);
        // An advance stored without lines (an import's) splits its amount by the order its chain states:
        // the next member's lines, else the one before it.
        if (d.sumy.empty() && z.koncowa != 1) {
            for (size_t j = i + 1; j < zaliczki.size() && d.sumy.empty(); ++j)
                d.sumy = wlasneStawki(zaliczki[j].pozycje);
            for (size_t j = i; j-- > 0 && d.sumy.empty();)
                d.sumy = wlasneStawki(zaliczki[j].pozycje);
        }
        ZapiszPodzialZaliczki(db, d);
        ++dokumenty;
        // Its corrections in the order they were made: the money received split again over the order each
        // states (for a final settlement, the order less the chain's advances as corrected).
        for (const KorektaDokumentu& k : KorektyDokumentu(db, z.nr)) {
            const std::vector<PozycjaDokumentu> zamowienie = PozycjeStawek(linieKorekty(db, k.numer));
            // One stored without lines states no order to split the money by: it keeps what it stores.
            if (zamowienie.empty())
                continue;
            std::vector<StawkaKorekty> roznice;
            for (const UdzialStawki& u : ZmianaKorektyZaliczki(db, z.nr, k.numer, wlasneStawki(zamowienie)))
                roznice.push_back({u.vat, u.netto, u.kwotaVat, u.brutto, StawkaZTekstu(u.vat).symbol});
            zapiszRoznice(db, k.numer, roznice);
            ++dokumenty;
        }
    }
    return dokumenty;
}

// The final settlement after `nr` in its chain, if any (other than `nr` itself).
QString koncowaPo(Connection& db, const QString& nr)
{
    const QStringList czlonkowie = czlonkowieZaliczek(db, nr);
    bool po = false;
    for (const QString& c : czlonkowie) {
        if (c == nr) {
            po = true;
            continue;
        }
        if (po && jest(db, QStringLiteral("SELECT 1 FROM FAKTURY_ZAL WHERE NR_F_ZAL = ? AND KONCOWA = 1"), c))
            return c;
    }
    return QString();
}

} // namespace

void OdnowLancuch(Connection& db, const QString& numer, ZmianaLancucha zmiana, std::optional<Rodzina> rodzina)
{
    QString nr = numer.trimmed();
    if (nr.isEmpty())
        return;
    if (!rodzina || *rodzina == Rodzina::Korygujaca) {
        const std::optional<QVariantList> k = WierszZapytania(
            db, QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"), {nr}, 1);
        if (k)
            nr = (*k)[0].toString().trimmed();
        else if (rodzina)
            return;
        rodzina.reset();
    }
    if (rodzina == Rodzina::Faktura) {
        odnowFakture(db, nr, zmiana);
        return;
    }
    if (rodzina == Rodzina::Zaliczkowa) {
        odnowZaliczki(db, czlonkowieZaliczek(db, nr));
        return;
    }
    if (rodzina)
        return;
    if (jest(db, QStringLiteral("SELECT 1 FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?"), nr))
        odnowZaliczki(db, czlonkowieZaliczek(db, nr));
    if (jest(db, QStringLiteral("SELECT 1 FROM FAKTURY WHERE NR_FAKTURY = ?"), nr))
        odnowFakture(db, nr, zmiana);
}

QStringList ZalezneOdUsuwanego(Connection& db, const QString& tabela, const QString& numer)
{
    QStringList zalezne;
    const auto dodaj = [&](const QString& sql) {
        for (const QVariantList& w : WierszeZapytania(db, sql, {numer}, 1))
            if (const QString nr = w[0].toString().trimmed(); !nr.isEmpty() && !zalezne.contains(nr))
                zalezne << nr;
    };
    if (tabela == QLatin1String("FAKTURY_KORYG")) {
        dodaj(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"));
    } else if (tabela == QLatin1String("FAKTURY_ZAL")) {
        dodaj(QStringLiteral("SELECT NR_POD FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?"));
        dodaj(QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE NR_POD = ?"));
    } else if (tabela == QLatin1String("KP")) {
        dodaj(QStringLiteral("SELECT FAKTURA FROM KP WHERE ID = ?"));
    }
    return zalezne;
}

QString KoncowaPoZaliczce(Connection& db, const QString& numer)
{
    return koncowaPo(db, numer.trimmed());
}

int OdnowWszystkieLancuchy(Connection& db, const std::function<void(int dokumenty)>& postep)
{
    int lancuchy = 0, dokumenty = 0;
    QSet<QString> odnowione;
    for (const QVariantList& w :
         WierszeZapytania(db,
                          QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL ORDER BY DATA_WYST, "
                                         "CHAR_LENGTH(TRIM(NR_F_ZAL)), NR_F_ZAL"),
                          {}, 1)) {
        const QString nr = w[0].toString().trimmed();
        if (odnowione.contains(nr))
            continue;
        const QStringList czlonkowie = czlonkowieZaliczek(db, nr);
        for (const QString& c : czlonkowie)
            odnowione.insert(c);
        dokumenty += odnowZaliczki(db, czlonkowie);
        ++lancuchy;
        if (postep)
            postep(dokumenty);
    }
    for (const QVariantList& w : WierszeZapytania(
             db,
             QStringLiteral("SELECT K.NR_FAKTURY, COUNT(*) FROM FAKTURY_KORYG K JOIN FAKTURY F ON "
                            "F.NR_FAKTURY = K.NR_FAKTURY GROUP BY K.NR_FAKTURY"),
             {}, 2)) {
        odnowFakture(db, w[0].toString().trimmed(), ZmianaLancucha::Przebudowa);
        ++lancuchy;
        dokumenty += 1 + w[1].toInt();
        if (postep)
            postep(dokumenty);
    }
    return lancuchy;
}

int NaglowkiFakturZPozycji(Connection& db)
{
    // One statement: the rows' sums by invoice, compared and written where they differ (old values on the
    // right of every assignment). What was paid is the old gross less what it left, never below nothing: a
    // header whose gross was not above nothing left 0 due because it asked nothing, not because the buyer
    // paid, and the paid mark the import read from that 0 goes once the lines ask something.
    const QString rozne = QStringLiteral("(F.%1 IS NULL OR ABS(F.%1 - S.%2) >= 0.005)");
    const QString zostaje = QStringLiteral("MAXVALUE(0, S.B - MAXVALUE(0, F.BRUTTO - F.POZOSTALO))");
    return db.execSql(
        QStringLiteral(
            "MERGE INTO FAKTURY F USING (SELECT NR_DOKUMENTU, SUM(NETTO) AS N, SUM(KWOTAVAT) AS V, "
            "SUM(BRUTTO) AS B FROM STAWKI_DOKUMENTU WHERE RODZINA = %1 GROUP BY NR_DOKUMENTU) S "
            "ON F.NR_FAKTURY = S.NR_DOKUMENTU WHEN MATCHED AND (%2 OR %3 OR %4) THEN UPDATE SET "
            "F.NETTO = S.N, F.WARTOSCVAT = S.V, F.BRUTTO = S.B, F.POZOSTALO = IIF(F.POZOSTALO IS "
            "NULL OR F.BRUTTO IS NULL, F.POZOSTALO, %5), F.ZAPLACONA = IIF(F.POZOSTALO IS NULL OR "
            "F.BRUTTO IS NULL, F.ZAPLACONA, IIF(%5 < 0.005, 0, IIF(F.BRUTTO < 0.005, 1, F.ZAPLACONA)))")
            .arg(int(Rodzina::Faktura))
            .arg(rozne.arg(QStringLiteral("NETTO"), QStringLiteral("N")),
                 rozne.arg(QStringLiteral("WARTOSCVAT"), QStringLiteral("V")),
                 rozne.arg(QStringLiteral("BRUTTO"), QStringLiteral("B")), zostaje));
}

void WplaconoKoncowychZeStarychDanych(Connection& db)
{
    db.execSql(QStringLiteral(
        "UPDATE FAKTURY_ZAL Z SET Z.POZOSTALO = Z.WPLACONO, Z.WPLACONO = 0 WHERE Z.KONCOWA = 1 AND "
        "Z.WPLACONO >= 0.005 AND ABS(Z.WPLACONO - COALESCE((SELECT SUM(S.BRUTTO) FROM ZALICZKI_STAWKI S "
        "WHERE S.NR_F_ZAL = Z.NR_F_ZAL), 0)) < 0.005"));
}

bool ZaplaconaRecznie(const QVariant& zaplacona, const QVariant& zrodlo)
{
    if (zaplacona.isNull())
        return false;
    return zaplacona.toInt() == 0 ? zrodlo.isNull()
                                  : !zrodlo.isNull() && zrodlo.toInt() == NiezaplaconaRecznie;
}

void ZrodlaZaplaconychZeStarychDanych(Connection& db)
{
    db.execSql(QStringLiteral(
        "UPDATE FAKTURY F SET F.ZAPLACONA_ZRODLO = IIF(EXISTS (SELECT 1 FROM KP P WHERE P.FAKTURA = "
        "F.NR_FAKTURY), 1, 2) WHERE F.ZAPLACONA = 0 AND F.ZAPLACONA_ZRODLO IS NULL AND (SELECT "
        "N.NALEZNOSC FROM V_NALEZNOSCI N WHERE N.NR_DOKUMENTU = F.NR_FAKTURY AND N.KONCOWA = 0) < "
        "0.005"));
}
