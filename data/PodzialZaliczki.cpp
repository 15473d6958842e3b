#include "data/PodzialZaliczki.h"

#include "common/Util.h"
#include "data/Korekty.h"
#include "data/TabelaStawek.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/NativeStatement.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/TransactionGuard.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

#include <cmath>

namespace {

constexpr unsigned grosze = 2;

UdzialStawki& Wiersz(PodzialZaliczki& wiersze, const QString& vat)
{
    for (UdzialStawki& w : wiersze)
        if (w.vat == vat)
            return w;
    wiersze.push_back(UdzialStawki{vat});
    return wiersze.back();
}

// Each row of `z` added to its rate's row, times `znak` (1 or -1).
void Dodaj(PodzialZaliczki& wiersze, const PodzialZaliczki& z, double znak)
{
    for (const UdzialStawki& u : z) {
        UdzialStawki& w = Wiersz(wiersze, u.vat);
        w.brutto += znak * u.brutto;
        w.kwotaVat += znak * u.kwotaVat;
    }
}

// Sums of differences are rounded once more: several shares' binary errors must not show as a grosz.
void ZaokraglijWiersze(PodzialZaliczki& wiersze)
{
    for (UdzialStawki& w : wiersze) {
        w.brutto = Zaokraglij(w.brutto, grosze);
        w.kwotaVat = Zaokraglij(w.kwotaVat, grosze);
        w.netto = Zaokraglij(w.brutto - w.kwotaVat, grosze);
    }
}

} // namespace

int ProcentStawki(const QString& vat)
{
    const QString t = vat.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return 0;
    for (const QChar c : t)
        if (!c.isDigit())
            return 0;
    return t.toInt();
}

double VatZBrutto(double brutto, const QString& vat)
{
    const int r = ProcentStawki(vat);
    return Zaokraglij(brutto * r / (100 + r), grosze);
}

PodzialZaliczki PodzielZaliczke(const std::vector<SumaStawki>& zamowienie, double wplacono)
{
    PodzialZaliczki wiersze;
    double razem = 0;
    for (const SumaStawki& s : zamowienie)
        razem += s.brutto;
    const bool bezBrutto = std::abs(razem) < 0.005;
    double rozdzielono = 0;
    for (size_t i = 0; i < zamowienie.size(); ++i) {
        UdzialStawki w{zamowienie[i].stawka};
        if (i + 1 == zamowienie.size())
            w.brutto = Zaokraglij(wplacono - rozdzielono, grosze);
        else if (!bezBrutto)
            w.brutto = Zaokraglij(zamowienie[i].brutto / razem * wplacono, grosze);
        w.kwotaVat = VatZBrutto(w.brutto, w.vat);
        w.netto = Zaokraglij(w.brutto - w.kwotaVat, grosze);
        rozdzielono += w.brutto;
        wiersze.push_back(w);
    }
    return wiersze;
}

PodzialZaliczki RozliczenieKoncowe(const std::vector<SumaStawki>& zamowienie,
                                   const std::vector<PodzialZaliczki>& zaliczki)
{
    PodzialZaliczki wiersze;
    for (const SumaStawki& s : zamowienie) {
        UdzialStawki& w = Wiersz(wiersze, s.stawka);
        w.brutto += s.brutto;
        w.kwotaVat += s.vat;
    }
    for (const PodzialZaliczki& z : zaliczki)
        Dodaj(wiersze, z, -1);
    ZaokraglijWiersze(wiersze);
    return wiersze;
}

PodzialZaliczki ZmianaPodzialu(const PodzialZaliczki& przed, const PodzialZaliczki& po)
{
    PodzialZaliczki wiersze;
    Dodaj(wiersze, po, 1);
    Dodaj(wiersze, przed, -1);
    ZaokraglijWiersze(wiersze);
    return wiersze;
}

PodzialZaliczki SumaPodzialow(const std::vector<PodzialZaliczki>& podzialy)
{
    PodzialZaliczki wiersze;
    for (const PodzialZaliczki& p : podzialy)
        for (const UdzialStawki& u : p) {
            UdzialStawki& w = Wiersz(wiersze, u.vat);
            w.brutto += u.brutto;
            w.kwotaVat += u.kwotaVat;
        }
    ZaokraglijWiersze(wiersze);
    return wiersze;
}

// ---------------------------------------------------------------- stored rows

namespace {

PodzialZaliczki CzytajWiersze(k7::db::Connection& db, const QString& sql, const QString& nr)
{
    PodzialZaliczki wiersze;
    for (const QVariantList& w : WierszeZapytania(db, sql, {nr}, 4))
        wiersze.push_back(
            UdzialStawki{w[0].toString().trimmed(), w[1].toDouble(), w[2].toDouble(), w[3].toDouble()});
    return wiersze;
}

} // namespace

QStringList ZaliczkiLancucha(k7::db::Connection& db, const QString& poprzednia)
{
    QStringList numery;
    QSet<QString> odwiedzone;
    QString nr = poprzednia.trimmed();
    while (!nr.isEmpty() && !odwiedzone.contains(nr)) {
        odwiedzone.insert(nr);
        const QVariant pod = db.selectValue(
            QStringLiteral("SELECT COALESCE(NR_POD, '') FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"),
            {{QStringLiteral("NR"), nr}});
        if (!pod.isValid() || pod.isNull())
            break;
        numery << nr;
        nr = pod.toString().trimmed();
    }
    return numery;
}

PodzialZaliczki PodzialPoKorektach(k7::db::Connection& db, const QString& nr)
{
    const PodzialZaliczki wlasne = CzytajWiersze(
        db,
        QStringLiteral(
            "SELECT VAT, BRUTTO, KWOTAVAT, NETTO FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = ? ORDER BY LP"),
        nr);
    const PodzialZaliczki korekty =
        CzytajWiersze(db,
                      QStringLiteral("SELECT S.VAT, S.BRUTTO, S.KWOTAVAT, S.NETTO FROM KORYG_STAWKI S JOIN "
                                     "FAKTURY_KORYG K ON K.NR_F_KORYG = S.NR_F_KORYG WHERE K.NR_FAKTURY = ? "
                                     "ORDER BY K.KOLEJNOSC, S.LP"),
                      nr);
    return korekty.empty() ? wlasne : SumaPodzialow({wlasne, korekty});
}

PodzialZaliczki PodzialDokumentu(k7::db::Connection& db, const Dokument& d)
{
    // The order's rate table, as the advance invoice states it.
    const std::vector<SumaStawki> zamowienie = d.pozycje.empty() ? d.sumy : TabelaDokumentu(d).wiersze;
    if (d.naglowek.koncowa != 1)
        return PodzielZaliczke(zamowienie, d.naglowek.wplacono);
    QStringList numery = ZaliczkiLancucha(db, d.naglowek.nrPoprzedniej);
    numery.removeAll(d.naglowek.numer);
    return RozliczenieKoncowe(zamowienie, ZaliczkiPoKorektach(db, numery, zamowienie));
}

std::vector<PodzialZaliczki> ZaliczkiPoKorektach(k7::db::Connection& db, const QStringList& numery,
                                                 const std::vector<SumaStawki>& zamowienie)
{
    std::vector<PodzialZaliczki> zaliczki;
    for (const QString& nr : numery) {
        PodzialZaliczki z = PodzialPoKorektach(db, nr);
        if (z.empty()) {
            const double wplacono =
                db.selectValue(QStringLiteral("SELECT COALESCE(WPLACONO, 0) FROM FAKTURY_ZAL "
                                              "WHERE NR_F_ZAL = :NR"),
                               {{QStringLiteral("NR"), nr}})
                    .toDouble();
            z = PodzielZaliczke(zamowienie, wplacono);
        }
        zaliczki.push_back(std::move(z));
    }
    return zaliczki;
}

void ZapiszPodzialZaliczki(k7::db::Connection& db, const Dokument& d)
{
    const PodzialZaliczki wiersze = PodzialDokumentu(db, d);
    const QString& nr = d.naglowek.numer;
    db.execute(QStringLiteral("DELETE FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = :NR"),
               {{QStringLiteral("NR"), nr}});
    int lp = 0;
    for (const UdzialStawki& w : wiersze)
        db.execute(QStringLiteral("INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) "
                                  "VALUES (:NR, :LP, :VAT, :N, :V, :B)"),
                   {{QStringLiteral("NR"), nr},
                    {QStringLiteral("LP"), ++lp},
                    {QStringLiteral("VAT"), w.vat},
                    {QStringLiteral("N"), w.netto},
                    {QStringLiteral("V"), w.kwotaVat},
                    {QStringLiteral("B"), w.brutto}});
}

int UzupelnijZaliczki(k7::db::Connection& db)
{
    k7::db::TransactionGuard transakcja(db, k7::db::TransactionGuard::Nesting::Join);
    struct Brak
    {
        QString nr, pod;
        int koncowa = 0;
        double wplacono = 0;
    };
    // Read in the transaction: no data set reads in a read-committed one.
    std::vector<Brak> braki;
    for (const QVariantList& w :
         WierszeZapytania(db,
                          QStringLiteral("SELECT Z.NR_F_ZAL, COALESCE(Z.NR_POD, ''), COALESCE(Z.KONCOWA, 0), "
                                         "COALESCE(Z.WPLACONO, 0) FROM FAKTURY_ZAL Z WHERE NOT EXISTS "
                                         "(SELECT 1 FROM ZALICZKI_STAWKI S WHERE S.NR_F_ZAL = Z.NR_F_ZAL) "
                                         "ORDER BY 3, Z.DATA_WYST, CHAR_LENGTH(TRIM(Z.NR_F_ZAL)), Z.NR_F_ZAL"),
                          {}, 4))
        braki.push_back({w[0].toString().trimmed(), w[1].toString().trimmed(), w[2].toInt(), w[3].toDouble()});
    for (const Brak& b : braki) {
        Dokument d;
        d.rodzina = Rodzina::Zaliczkowa;
        d.naglowek.numer = b.nr;
        d.naglowek.nrPoprzedniej = b.pod;
        d.naglowek.koncowa = b.koncowa;
        d.naglowek.wplacono = b.wplacono;
        for (const QVariantList& w :
             WierszeZapytania(db,
                              QStringLiteral("SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM WYST_POZYCJE_ZAL WHERE "
                                             "NR_F_ZAL = ? ORDER BY LP"),
                              {b.nr}, 4)) {
            PozycjaDokumentu p;
            p.vat = w[0].toString().trimmed();
            p.netto = w[1].toDouble();
            p.kwotaVat = w[2].toDouble();
            p.brutto = w[3].toDouble();
            d.pozycje.push_back(p);
        }
        d.sumy = TabelaDokumentu(d).wiersze;
        ZapiszPodzialZaliczki(db, d);
    }
    transakcja.commit();
    return int(braki.size());
}

std::optional<QString> KorektaZamowienia(k7::db::Connection& db, const QString& nr)
{
    // Identities come from one generator as rows are inserted: a correction with a lower one than the
    // latest advance was made before that advance, whose own lines already state the order after it (a
    // correction deleted since does not bring the older one back). Rows without one count as later.
    const auto tozsamosc = [&](const char* sql, const QString& numer) {
        const std::optional<QVariantList> w = WierszZapytania(db, QString::fromLatin1(sql), {numer}, 1);
        return w && !(*w)[0].isNull() ? std::optional<qint64>((*w)[0].toLongLong()) : std::nullopt;
    };
    const std::optional<qint64> ostatnia =
        tozsamosc("SELECT ID_DOKUMENTU FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?", nr.trimmed());
    for (const QString& z : ZaliczkiLancucha(db, nr))
        if (const std::optional<KorektaDokumentu> k = OstatniaKorekta(db, z)) {
            const std::optional<qint64> id =
                tozsamosc("SELECT ID_DOKUMENTU FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?", k->numer);
            if (!ostatnia || !id || *id > *ostatnia)
                return k->numer;
        }
    return std::nullopt;
}

PodzialZaliczki ZmianaKorektyZaliczki(k7::db::Connection& db, const QString& nr, const QString& biezaca,
                                      const std::vector<SumaStawki>& zamowienie)
{
    std::vector<PodzialZaliczki> czesci{CzytajWiersze(
        db,
        QStringLiteral(
            "SELECT VAT, BRUTTO, KWOTAVAT, NETTO FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = ? ORDER BY LP"),
        nr)};
    for (const KorektaDokumentu& k : KorektyPrzed(KorektyDokumentu(db, nr), biezaca))
        czesci.push_back(CzytajWiersze(
            db,
            QStringLiteral(
                "SELECT VAT, BRUTTO, KWOTAVAT, NETTO FROM KORYG_STAWKI WHERE NR_F_KORYG = ? ORDER BY LP"),
            k.numer));
    const PodzialZaliczki przed = SumaPodzialow(czesci);

    const QVariantMap p{{QStringLiteral("NR"), nr}};
    const bool koncowa =
        db.selectValue(QStringLiteral("SELECT KONCOWA FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"), p).toInt() ==
        1;
    PodzialZaliczki po;
    if (koncowa) {
        QStringList numery = ZaliczkiLancucha(
            db, db.selectValue(QStringLiteral("SELECT NR_POD FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"), p)
                    .toString());
        numery.removeAll(nr);
        po = RozliczenieKoncowe(zamowienie, ZaliczkiPoKorektach(db, numery, zamowienie));
    } else {
        const double wplacono =
            db.selectValue(
                  QStringLiteral("SELECT COALESCE(WPLACONO, 0) FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"), p)
                .toDouble();
        po = PodzielZaliczke(zamowienie, wplacono);
    }
    return ZmianaPodzialu(przed, po);
}

double DoZaplatyPrzedKorekta(k7::db::Connection& db, const QString& nr, const QString& biezaca)
{
    const QString wiersze = QStringLiteral(
        "SELECT VAT, BRUTTO, KWOTAVAT, NETTO FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = ? ORDER BY LP");
    double suma = 0;
    const PodzialZaliczki wlasne = CzytajWiersze(db, wiersze, nr);
    for (const UdzialStawki& u : wlasne)
        suma += u.brutto;
    if (wlasne.empty())
        suma = db.selectValue(
                     QStringLiteral("SELECT COALESCE(WPLACONO, 0) FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"),
                     {{QStringLiteral("NR"), nr}})
                   .toDouble();
    for (const KorektaDokumentu& k : KorektyPrzed(KorektyDokumentu(db, nr), biezaca))
        for (const UdzialStawki& u :
             CzytajWiersze(db,
                           QStringLiteral("SELECT VAT, BRUTTO, KWOTAVAT, NETTO FROM KORYG_STAWKI WHERE "
                                          "NR_F_KORYG = ? ORDER BY LP"),
                           k.numer))
            suma += u.brutto;
    return Zaokraglij(suma, 2);
}

PodzialZaliczki ZapisanyPodzial(k7::db::Connection& db, const QString& nr)
{
    return CzytajWiersze(
        db,
        QStringLiteral(
            "SELECT VAT, BRUTTO, KWOTAVAT, NETTO FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = ? ORDER BY LP"),
        nr);
}
