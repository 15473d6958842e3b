#include "data/PoleceniaDokumentow.h"

#include "data/Blokady.h"
#include "data/Dokument.h"
#include "data/Numeracja.h"
#include "data/NumerySprzedazy.h"
#include "data/OdnowaLancucha.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "data/TozsamoscDokumentu.h"
#include "data/Zaleznosci.h"
#include "data/ZapisWTransakcji.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Refusal text when the named invoice is no longer the one the dialog read.
QString TekstBrakuFaktury(const QString& numer, const QString& co, bool inna)
{
    return (inna ? QStringLiteral("Numer %1 należy teraz do innej faktury: faktura, dla której otwarto okno, "
                                  "została w międzyczasie usunięta na innym stanowisku.\nNie zapisano: %2. "
                                  "Otwórz okno ponownie dla właściwej faktury.")
                 : QStringLiteral("Faktura %1 już nie istnieje: została w międzyczasie usunięta na innym "
                                  "stanowisku.\nNie zapisano: %2."))
        .arg(numer, co);
}

// The invoice as the dialog read it, its row held: refused when it is gone or now another invoice.
void SprawdzWskazanaFakture(k7::db::Connection& db, const Zablokowane& z, const WskazanaFaktura& f,
                            const QString& co)
{
    // Named by its identity, the row of another invoice under the number is not held, and not written.
    if (!z.trzyma(Rodzina::Faktura, f.numer))
        throw OdmowaZapisu(TekstBrakuFaktury(f.numer, co, z.inny(Rodzina::Faktura, f.numer)));
    const std::optional<QVariantList> w = WierszZapytania(
        db,
        QStringLiteral("SELECT DATA_WYST, ID_KONTRAHENTA, ID_DOKUMENTU FROM FAKTURY WHERE NR_FAKTURY = ?"),
        {f.numer}, 3);
    if (!w)
        throw OdmowaZapisu(TekstBrakuFaktury(f.numer, co, false));
    // The identity decides; date and buyer are compared for an invoice read without one.
    const bool innaTozsamosc = f.tozsamosc && Tozsamosc((*w)[2]) != f.tozsamosc;
    const bool innaData = f.dataWystawienia.isValid() && (*w)[0].toDate() != f.dataWystawienia;
    const bool innyKontrahent = !f.kontrahent.isEmpty() && (*w)[1].toString().trimmed() != f.kontrahent.trimmed();
    if (innaTozsamosc || innaData || innyKontrahent)
        throw OdmowaZapisu(TekstBrakuFaktury(f.numer, co, true));
}

} // namespace

void ZablokujWskazanaFakture(k7::db::Connection& db, const WskazanaFaktura& f, const QString& co,
                             const QVariant& idNumeracji, const QString& licznik)
{
    // The rows written to themselves: the engine's lock of a write, waited for no longer than the lock
    // timeout. A deletion running on another desk waits for this transaction, and this one for a deletion
    // already under way, after which the row is gone.
    const Zablokowane z = Zablokuj(db, {.idNumeracji = idNumeracji,
                                        .licznik = licznik,
                                        .naglowki = {{Rodzina::Faktura, f.numer, f.tozsamosc}}});
    SprawdzWskazanaFakture(db, z, f, co);
}

namespace {

// Refused: the receipt of that number is another invoice's, and this invoice's dialog never replaces it.
QString TekstCudzejWplaty(const QString& kp, const QString& jej, const QString& tej)
{
    return QStringLiteral("Dowód wpłaty KP %1 jest wpłatą do faktury %2, nie do faktury %3.\nNie zastąpiono "
                          "go: wpłatę do faktury %3 zapisz pod innym numerem.")
        .arg(kp, jej, tej);
}

} // namespace

std::optional<QString> FakturaWplatyKP(k7::db::Connection& db, const QString& kp,
                                       std::optional<qint64>* tozsamosc)
{
    const std::optional<QVariantList> r =
        WierszZapytania(db, QStringLiteral("SELECT FAKTURA, ID_DOKUMENTU FROM KP WHERE ID = ?"), {kp}, 2);
    if (tozsamosc)
        *tozsamosc = r ? Tozsamosc((*r)[1]) : std::nullopt;
    return r ? std::optional<QString>((*r)[0].toString().trimmed()) : std::nullopt;
}

ZapisanaWplataKP ZapiszWplateKP(k7::db::Connection& db, const WplataKP& w, bool zastap)
{
    const QString sufiks = QStringLiteral("/KP");
    // The dialog's proposal, not a number typed by hand: another desk's receipt stored under it moves this
    // one on, as an editor's new document moves.
    const bool propozycja =
        !zastap && w.widziany >= 0 && w.numer == numer_faktury(w.widziany, w.dataNumeru, w.wzor) + sufiks;
    ZapisanaWplataKP wynik;
    ZapiszWTransakcji(
        db,
        [&] {
            wynik = {w.numer, QString()};
            const QString faktura = w.faktura.numer.trimmed();
            // The numbering row of a new receipt's counter, then the invoice's row named by its identity, in
            // the one order of every command: a correction of the invoice saved with its counter meanwhile is
            // waited for. The receipt's own row is taken last.
            Blokady b{.idNumeracji = zastap || w.idNumeracji.isEmpty() ? QVariant() : QVariant(w.idNumeracji),
                      .licznik = QStringLiteral("NR_KP"),
                      .naglowki = {{Rodzina::Faktura, w.faktura.numer, w.faktura.tozsamosc}}};
            const Zablokowane z = Zablokuj(db, b);
            QString& numer = wynik.numer;
            const QString co = QStringLiteral("dowód wpłaty KP %1").arg(numer);
            SprawdzWskazanaFakture(db, z, w.faktura, co);
            if (zastap) {
                // Only the receipt the dialog asked about, still this invoice's.
                const int trzymany =
                    w.tozsamoscKP
                        ? db.execSql(
                              QStringLiteral("UPDATE KP SET ID = ID WHERE ID = :ID AND ID_DOKUMENTU = :T"),
                              {{QStringLiteral("ID"), numer}, {QStringLiteral("T"), *w.tozsamoscKP}})
                        : db.execSql(QStringLiteral("UPDATE KP SET ID = ID WHERE ID = :ID"),
                                     {{QStringLiteral("ID"), numer}});
                if (trzymany <= 0)
                    throw OdmowaZapisu(
                        QStringLiteral(
                            "Dowód wpłaty KP %1 został w międzyczasie usunięty albo zapisany od nowa na "
                            "innym stanowisku.\nNie zapisano: %2.")
                            .arg(numer, co));
                if (const QString jej = FakturaWplatyKP(db, numer).value_or(QString()); jej != faktura)
                    throw OdmowaZapisu(TekstCudzejWplaty(numer, jej, faktura));
                db.execSql(
                    QStringLiteral(
                        "UPDATE KP SET KWOTA = :KWOTA, MIEJSCE = :MIEJSCE, DATA = :DATA WHERE ID = :ID"),
                    {{QStringLiteral("ID"), numer},
                     {QStringLiteral("KWOTA"), w.kwota},
                     {QStringLiteral("MIEJSCE"), w.miejsce},
                     {QStringLiteral("DATA"), w.data}});
            } else {
                int uzyty = propozycja ? w.widziany : -1; // the counter the number stored was built from
                if (const std::optional<QString> jej = FakturaWplatyKP(db, numer)) {
                    // Stored meanwhile on another desk: a number typed by hand is refused naming whose it
                    // is; the proposal moves on to the first free number from the counter as it stands.
                    if (!propozycja || z.licznik < 0)
                        throw OdmowaZapisu(
                            QStringLiteral("Dowód wpłaty KP %1 zapisano w międzyczasie na innym "
                                           "stanowisku jako wpłatę do faktury %2.\nNie zapisano: %3.")
                                .arg(numer, *jej, co));
                    uzyty = WolnyLicznik(db, QStringLiteral("NR_KP"), std::max(z.licznik, 1), w.dataNumeru,
                                         w.wzor, sufiks);
                    wynik.numerKolizji = numer;
                    numer = numer_faktury(uzyty, w.dataNumeru, w.wzor) + sufiks;
                }
                // Counters only go forward: past the number stored when it was the counter's.
                if (z.licznik >= 0)
                    db.execSql(QStringLiteral("UPDATE NUMERACJE SET NR_KP = :L WHERE ID_NUMERACJI = :ID"),
                               {{QStringLiteral("L"), std::max(std::max(z.licznik, 1) + 1, uzyty + 1)},
                                {QStringLiteral("ID"), w.idNumeracji}});
                db.execSql(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA, MIEJSCE, DATA) "
                                          "VALUES (:ID, :FAKTURA, :KWOTA, :MIEJSCE, :DATA)"),
                           {{QStringLiteral("ID"), numer},
                            {QStringLiteral("FAKTURA"), w.faktura.numer},
                            {QStringLiteral("KWOTA"), w.kwota},
                            {QStringLiteral("MIEJSCE"), w.miejsce},
                            {QStringLiteral("DATA"), w.data}});
            }
            OdnowLancuch(db, faktura, ZmianaLancucha::Wplata);
        },
        QString(), false, QStringLiteral("KP %1").arg(w.numer));
    return wynik;
}

std::optional<QVariantList> UsunNazwanyWiersz(k7::db::Connection& db, const QString& tabela,
                                              const QString& kolumna, const NazwanyDokument& d,
                                              const QStringList& zwroc, const QString& co)
{
    const QVariant id = d.tozsamosc ? QVariant(*d.tozsamosc) : QVariant(QMetaType::fromType<qint64>());
    std::optional<QVariantList> w;
    try {
        w = WierszZapytania(
            db,
            QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND (CAST(? AS BIGINT) IS NULL OR ID_DOKUMENTU = ?) "
                           "RETURNING %3")
                .arg(tabela, kolumna,
                     (zwroc + QStringList{QStringLiteral("ID_DOKUMENTU")}).join(QLatin1Char(','))),
            {d.numer, id, id}, int(zwroc.size()) + 1);
    } catch (const k7::db::ERowErased&) {
        // Deleted by the transaction this one waited for: told as such, unless that one stored another
        // document under the number.
        if (!WierszZapytania(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabela, kolumna), {d.numer},
                             1))
            throw;
    }
    // The engine gives a row of nulls when nothing was deleted; a stored row always has its identity.
    if (w && w->last().isNull())
        w.reset();
    if (!w && WierszZapytania(db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabela, kolumna),
                              {d.numer}, 1))
        throw OdmowaZapisu(TekstInnejTozsamosci(db, d.numer, d.tozsamosc, co));
    return w;
}

void UsunWplateKP(k7::db::Connection& db, const NazwanyDokument& kp)
{
    std::optional<qint64> usunieta;
    ZapiszWTransakcji(
        db,
        [&] {
            usunieta.reset();
            // The invoice it pays as read now; its row goes first, in the one order of every command.
            QString faktura;
            if (const auto r =
                    WierszZapytania(db, QStringLiteral("SELECT FAKTURA FROM KP WHERE ID = ?"), {kp.numer}, 1))
                faktura = (*r)[0].toString().trimmed();
            if (!faktura.isEmpty())
                Zablokuj(db, {.naglowki = {{Rodzina::Faktura, faktura}}});
            // The receipt the list read, and no other under its number.
            const std::optional<QVariantList> w = UsunNazwanyWiersz(
                db, QStringLiteral("KP"), QStringLiteral("ID"), kp, {QStringLiteral("FAKTURA")},
                QStringLiteral("usunięcie dowodu wpłaty KP %1").arg(kp.numer));
            if (!w)
                return;
            // A receipt of another invoice under the number now (stored after this one was read): its invoice
            // is not locked, and taking that lock after the receipt's row would go against the one order.
            if (const QString zaplacona = (*w)[0].toString().trimmed(); zaplacona != faktura)
                throw OdmowaZapisu(
                    QStringLiteral("Dowód wpłaty KP %1 jest teraz wpłatą do faktury %2.\nNie usunięto go; "
                                   "odśwież listę i sprawdź, który dowód chcesz usunąć.")
                        .arg(kp.numer, zaplacona));
            usunieta = Tozsamosc((*w)[1]);
            if (!faktura.isEmpty())
                OdnowLancuch(db, faktura, ZmianaLancucha::Wplata);
        },
        QStringLiteral("Dowód wpłaty KP %1 nie został usunięty; spróbuj ponownie za chwilę.").arg(kp.numer),
        false, QStringLiteral("KP %1").arg(kp.numer));
    ZapamietajUsuniecie(db, usunieta);
}

namespace {

QString ListaPozycji(QList<int> lp)
{
    std::sort(lp.begin(), lp.end());
    QStringList t;
    for (int l : lp)
        t << QString::number(l);
    return t.join(QStringLiteral(", "));
}

} // namespace

QMap<int, QVariant> OznaczWydane(k7::db::Connection& db, const WskazanaFaktura& f,
                                 const QList<LiniaWydania>& linie)
{
    QMap<int, QVariant> przed;
    ZapiszWTransakcji(
        db,
        [&] {
            przed.clear();
            ZablokujWskazanaFakture(db, f, QStringLiteral("oznaczenie towarów jako wydanych"));
            // Read under the invoice's row: another desk's save or issue of these lines has committed or
            // waits.
            QMap<int, QVariantList> zapisane;
            for (const QVariantList& w : WierszeZapytania(
                     db,
                     QStringLiteral("SELECT LP, WYDANO, NAZWA, ILOSC FROM WYST_POZYCJE WHERE NR_FAKTURY = ?"),
                     {f.numer}, 4))
                zapisane.insert(w[0].toInt(), w);
            // Every line printed must stand as it was read, those printed again included: the page states
            // the goods that leave, and the marks the same goods.
            QList<int> zmienione, wydane;
            for (const LiniaWydania& l : linie) {
                const auto w = zapisane.constFind(l.lp);
                if (w == zapisane.cend() || (*w)[2].toString().trimmed() != l.nazwa.trimmed() ||
                    std::abs((*w)[3].toDouble() - l.ilosc) > 1e-9) {
                    zmienione << l.lp;
                    continue;
                }
                if (!l.oznacz)
                    continue;
                if (!(*w)[1].isNull() && (*w)[1].toInt() == 1)
                    wydane << l.lp;
                przed.insert(l.lp, (*w)[1]);
            }
            if (!zmienione.isEmpty())
                throw ZmienioneLinieWydania(
                    (zmienione.size() == 1
                         ? QStringLiteral(
                               "Pozycja %1 faktury %2 została zmieniona lub usunięta po otwarciu okna.")
                         : QStringLiteral(
                               "Pozycje %1 faktury %2 zostały zmienione lub usunięte po otwarciu okna."))
                            .arg(ListaPozycji(zmienione), f.numer) +
                        QStringLiteral("\nNic nie wydrukowano ani nie oznaczono. Okno pokazuje teraz pozycje "
                                       "zapisanej faktury; zaznacz towary do wydania ponownie."),
                    zmienione);
            if (!wydane.isEmpty()) {
                std::sort(wydane.begin(), wydane.end());
                throw WydaneGdzieIndziej(
                    (wydane.size() == 1
                         ? QStringLiteral("Pozycja %1 faktury %2 została już wydana na innym stanowisku.")
                         : QStringLiteral("Pozycje %1 faktury %2 zostały już wydane na innym stanowisku."))
                            .arg(ListaPozycji(wydane), f.numer) +
                        QStringLiteral("\nNic nie wydrukowano ani nie oznaczono. Wydane pozycje zostały "
                                       "odznaczone; pozostałe można wydrukować ponownie."),
                    wydane);
            }
            for (auto it = przed.cbegin(); it != przed.cend(); ++it)
                db.execSql(
                    QStringLiteral("UPDATE WYST_POZYCJE SET WYDANO = 1 WHERE NR_FAKTURY = :NR AND LP = :LP"),
                    {{QStringLiteral("NR"), f.numer}, {QStringLiteral("LP"), it.key()}});
        },
        QStringLiteral("Specyfikacja nie została wydrukowana, a towary nie zostały oznaczone jako wydane; "
                       "spróbuj ponownie za chwilę."),
        false, f.numer);
    return przed;
}

void CofnijWydane(k7::db::Connection& db, const WskazanaFaktura& f, const QMap<int, QVariant>& przed)
{
    if (przed.isEmpty())
        return;
    ZapiszWTransakcji(
        db,
        [&] {
            ZablokujWskazanaFakture(db, f, QStringLiteral("cofnięcie oznaczenia towarów jako wydanych"));
            for (auto it = przed.cbegin(); it != przed.cend(); ++it)
                db.execSql(QStringLiteral("UPDATE WYST_POZYCJE SET WYDANO = :W "
                                          "WHERE NR_FAKTURY = :NR AND LP = :LP AND WYDANO = 1"),
                           {{QStringLiteral("W"), it.value()},
                            {QStringLiteral("NR"), f.numer},
                            {QStringLiteral("LP"), it.key()}});
        },
        QStringLiteral("Towary pozostały oznaczone jako wydane; drukuj ponownie, a wydrukują się bez "
                       "ponownego oznaczania."),
        false, f.numer);
}

void UsunNote(k7::db::Connection& db, const QString& tabela, const QString& kolumna, const NazwanyDokument& nota,
              const QString& co)
{
    std::optional<qint64> usunieta;
    ZapiszWTransakcji(
        db,
        [&] {
            const std::optional<QVariantList> w = UsunNazwanyWiersz(db, tabela, kolumna, nota, {}, co);
            if (!w)
                throw OdmowaZapisu(
                    QStringLiteral("Nota %1 została już usunięta na innym stanowisku.").arg(nota.numer));
            usunieta = Tozsamosc((*w)[0]);
        },
        QStringLiteral("Nota %1 nie została usunięta; spróbuj ponownie za chwilę.").arg(nota.numer), false,
        nota.numer);
    ZapamietajUsuniecie(db, usunieta);
}

void UsunNoteKorygujaca(k7::db::Connection& db, const NazwanyDokument& nota)
{
    UsunNote(db, QStringLiteral("FAKTURY_NOTY"), QStringLiteral("NR_NOTY"), nota,
             QStringLiteral("usunięcie noty %1").arg(nota.numer));
}

QVariantMap ZapiszZnacznikZaplaty(k7::db::Connection& db, const NazwanyDokument& f, const QVariant& zaplacona,
                                  const QString& skutek)
{
    const QString& numer = f.numer;
    QVariantMap zapisane;
    ZapiszWTransakcji(
        db,
        [&] {
            // Held first, and only while it is the invoice the list read: a deletion under way on another
            // desk is waited for, then comes as a conflict; a number given to another invoice is refused.
            const QString co = QStringLiteral("znacznik zapłaty faktury %1").arg(numer);
            const QString brak = TekstBrakuFaktury(numer, co, false);
            const WierszNaglowka wiersz{Rodzina::Faktura, numer, f.tozsamosc};
            Zablokuj(db, {.naglowki = {wiersz}}).wymagaj(db, wiersz, co, brak);
            const std::optional<QVariantList> w = WierszZapytania(
                db, QStringLiteral("SELECT ZAPLACONA, ZAPLACONA_ZRODLO FROM FAKTURY WHERE NR_FAKTURY = ?"),
                {numer}, 2);
            if (!w)
                throw OdmowaZapisu(brak);
            zapisane = {{QStringLiteral("ZAPLACONA"), (*w)[0]},
                        {QStringLiteral("ZAPLACONA_ZRODLO"), (*w)[1]}};
            const QVariant& przed = (*w)[0];
            if (przed.isNull() == zaplacona.isNull() && przed.toInt() == zaplacona.toInt())
                return;
            // The mark is the user's now, ticked or unticked: no later change of the chain takes it back.
            const QVariant zrodlo = !zaplacona.isNull() && zaplacona.toInt() != 0
                                        ? QVariant(NiezaplaconaRecznie)
                                        : QVariant(QMetaType::fromType<int>());
            db.execSql(QStringLiteral("UPDATE FAKTURY SET ZAPLACONA = :Z, ZAPLACONA_ZRODLO = :ZR "
                                      "WHERE NR_FAKTURY = :NR"),
                       {{QStringLiteral("Z"), zaplacona},
                        {QStringLiteral("ZR"), zrodlo},
                        {QStringLiteral("NR"), numer}});
            zapisane = {{QStringLiteral("ZAPLACONA"), zaplacona},
                        {QStringLiteral("ZAPLACONA_ZRODLO"), zrodlo}};
        },
        skutek, false, numer);
    return zapisane;
}

QVariantMap ZapiszZnacznikZaplatyZakupu(k7::db::Connection& db, const NazwanyDokument& f,
                                        const QVariant& zaplacona, const QString& skutek)
{
    const QString& numer = f.numer;
    QVariantMap zapisane;
    ZapiszWTransakcji(
        db,
        [&] {
            const QString co = QStringLiteral("znacznik zapłaty faktury zakupowej %1").arg(numer);
            const QString brak =
                QStringLiteral("Faktura zakupowa %1 już nie istnieje: została w międzyczasie "
                               "usunięta na innym stanowisku.\nNie zapisano: %2.")
                    .arg(numer, co);
            // Held first, as the sales mark: a deletion under way elsewhere is waited for and then seen, and
            // a purchase entered again under the number is another one.
            const WierszNaglowka wiersz{Rodzina::Zakupowa, numer, f.tozsamosc};
            Zablokuj(db, {.naglowki = {wiersz}}).wymagaj(db, wiersz, co, brak);
            const std::optional<QVariantList> w = WierszZapytania(
                db, QStringLiteral("SELECT ZAPLACONA FROM ZAKUPOWE WHERE NR_FAKTURY = ?"), {numer}, 1);
            if (!w)
                throw OdmowaZapisu(brak);
            zapisane = {{QStringLiteral("ZAPLACONA"), (*w)[0]}};
            const QVariant& przed = (*w)[0];
            if (przed.isNull() == zaplacona.isNull() && przed.toInt() == zaplacona.toInt())
                return;
            db.execSql(QStringLiteral("UPDATE ZAKUPOWE SET ZAPLACONA = :Z WHERE NR_FAKTURY = :NR"),
                       {{QStringLiteral("Z"), zaplacona}, {QStringLiteral("NR"), numer}});
            zapisane = {{QStringLiteral("ZAPLACONA"), zaplacona}};
        },
        skutek, false, numer);
    return zapisane;
}

namespace {

QString TekstUsunieciaInnego(const k7::db::Connection& db, const NazwanyDokument& d)
{
    return TekstInnejTozsamosci(db, d.numer, d.tozsamosc,
                                QStringLiteral("usunięcie dokumentu %1").arg(d.numer.trimmed()));
}

} // namespace

QString OdmowaUsunieciaInnego(k7::db::Connection& db, Rodzina rodzina,
                              const QList<NazwanyDokument>& dokumenty)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    for (const NazwanyDokument& d : dokumenty) {
        if (!d.tozsamosc)
            continue;
        // Table and column come from the family's tables, never from input.
        const std::optional<QVariantList> w = WierszZapytania(
            db, QStringLiteral("SELECT ID_DOKUMENTU FROM %1 WHERE %2 = ?").arg(t.naglowki, t.kolumnaNumeru),
            {d.numer}, 1);
        if (w && Tozsamosc((*w)[0]) != d.tozsamosc)
            return TekstUsunieciaInnego(db, d);
    }
    return QString();
}

void UsunZapisaneDokumenty(k7::db::Connection& db, Rodzina rodzina, const QList<NazwanyDokument>& dokumenty)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    QStringList numery;
    for (const NazwanyDokument& d : dokumenty)
        numery << d.numer;
    // Table and column names come from the family's tables, never from input.
    const QString linie = QStringLiteral("DELETE FROM %1 WHERE %2 = :NR").arg(t.pozycje, t.kolumnaNumeru);
    const QString naglowek =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? RETURNING ID_DOKUMENTU").arg(t.naglowki, t.kolumnaNumeru);
    // The rows per rate a sales or purchase document keeps in the table of every document's rates go with
    // it; a correction's and an advance's have tables of their own.
    const bool stawkiDokumentu = rodzina != Rodzina::Korygujaca && MaStawkiDokumentu(rodzina);
    std::vector<std::optional<qint64>> usuniete;
    // All or nothing; another desk's transaction on one of them is waited for no longer than the lock
    // timeout. What the rest of each chain stores follows in the same transaction; a correction's deletion
    // undoes the paid flag it set.
    ZapiszWTransakcji(
        db,
        [&] {
            usuniete.clear();
            // What was issued stands: a document that a later one builds on is deleted only after it, and one
            // refused refuses them all. Asked under the lock of the rows deleted and of those they build on:
            // a document another workstation builds on them meanwhile is seen here, or waits. A row whose
            // number went to another document is not held, and never deleted in its place.
            // One gone meanwhile is left: nothing is deleted by its number alone.
            const Zablokowane z = ZablokujNaglowki(db, rodzina, dokumenty);
            QStringList trzymane;
            for (const NazwanyDokument& d : dokumenty) {
                if (z.inny(rodzina, d.numer))
                    throw OdmowaZapisu(TekstUsunieciaInnego(db, d));
                if (z.trzyma(rodzina, d.numer))
                    trzymane << d.numer;
            }
            if (const QString odmowa = OdmowaUsuniecia(db, rodzina, trzymane); !odmowa.isEmpty())
                throw OdmowaZapisu(odmowa);
            QStringList zalezne;
            for (const QString& nr : trzymane) {
                const QVariantMap p{{QStringLiteral("NR"), nr}};
                for (const QString& z : ZalezneOdUsuwanego(db, t.naglowki, nr))
                    if (!zalezne.contains(z))
                        zalezne << z;
                db.execSql(linie, p);
                if (const auto w = WierszZapytania(db, naglowek, {nr}, 1))
                    usuniete.push_back(Tozsamosc((*w)[0]));
                if (rodzina == Rodzina::Korygujaca)
                    db.execSql(QStringLiteral("DELETE FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR"), p);
                else if (rodzina == Rodzina::Zaliczkowa)
                    db.execSql(QStringLiteral("DELETE FROM ZALICZKI_STAWKI WHERE NR_F_ZAL = :NR"), p);
                if (stawkiDokumentu)
                    db.execSql(QStringLiteral(
                                   "DELETE FROM STAWKI_DOKUMENTU WHERE RODZINA = :R AND NR_DOKUMENTU = :NR"),
                               {{QStringLiteral("R"), int(rodzina)}, {QStringLiteral("NR"), nr}});
            }
            for (const QString& z : zalezne)
                if (!trzymane.contains(z))
                    OdnowLancuch(db, z, ZmianaLancucha::Korekta);
        },
        numery.size() == 1
            ? QStringLiteral("Dokument %1 nie został usunięty; spróbuj ponownie za chwilę.")
                  .arg(numery.first())
            : QStringLiteral(
                  "Żaden z zaznaczonych dokumentów nie został usunięty; spróbuj ponownie za chwilę."),
        false, numery.size() == 1 ? numery.first() : QString());
    for (const std::optional<qint64>& u : usuniete)
        ZapamietajUsuniecie(db, u);
}

bool UstawLicznikNumeracji(k7::db::Connection& db, const QVariant& idNumeracji, const QString& kolumna,
                           int wartosc, const QString& skutek)
{
    // Only a counter column the table has: the name goes into the statement's text.
    const k7::db::TableInfo& numeracje = db.tableInfo(QStringLiteral("NUMERACJE"));
    if (kolumna.compare(QLatin1String("ID_NUMERACJI"), Qt::CaseInsensitive) == 0 ||
        kolumna.compare(QLatin1String("FORMAT"), Qt::CaseInsensitive) == 0 || !numeracje.column(kolumna))
        throw k7::Exception(QStringLiteral("Numeracja nie ma licznika %1.").arg(kolumna));
    int zmienione = 0;
    ZapiszWTransakcji(
        db,
        [&] {
            zmienione = db.execSql(QStringLiteral("UPDATE NUMERACJE SET %1 = :L WHERE ID_NUMERACJI = :ID")
                                       .arg(numeracje.column(kolumna)->name),
                                   {{QStringLiteral("L"), wartosc}, {QStringLiteral("ID"), idNumeracji}});
        },
        skutek);
    return zmienione > 0;
}

namespace {

// NUMERACJE's column of that name as the catalogue spells it; refused when the table lacks it, since the
// name goes into the statement's text.
QString KolumnaNumeracji(const k7::db::TableInfo& numeracje, const QString& kolumna)
{
    const k7::db::ColumnInfo* c = numeracje.column(kolumna);
    if (!c)
        throw k7::Exception(QStringLiteral("Numeracja nie ma kolumny %1.").arg(kolumna));
    return c->name;
}

// The numbering row `id` as stored now, every column by name; empty when there is none.
QVariantMap WierszNumeracji(k7::db::Connection& db, const k7::db::TableInfo& numeracje, const QVariant& id)
{
    QStringList kolumny;
    for (const k7::db::ColumnInfo& c : numeracje.columns)
        kolumny << c.name;
    const std::optional<QVariantList> w = WierszZapytania(
        db,
        QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = ?").arg(kolumny.join(QLatin1Char(','))),
        {id}, int(kolumny.size()));
    QVariantMap wiersz;
    if (w)
        for (int i = 0; i < kolumny.size(); ++i)
            wiersz.insert(kolumny[i], (*w)[i]);
    return wiersz;
}

} // namespace

QVariantMap DomyslneNumeracji()
{
    QVariantMap d{{QStringLiteral("FORMAT"), QStringLiteral("#N/#MM/#YYYY")}};
    for (const char* licznik :
         {"AKTUALNY_NUMER", "NR_RRFUN", "NRFAKTURYEXPO", "NRFAKTURYWEW", "NRFAKTURYZAL", "NRFAKTURYKOR",
          "NRFAKTURYPR", "NRNOTYKOR", "NR_NK", "NR_KP", "NR_ZAK", "NR_PKPIR"})
        d.insert(QString::fromLatin1(licznik), 1);
    return d;
}

namespace {

// The counters as the numbering grid titles them, for the boxes that name one.
QString NazwaLicznika(const QString& kolumna)
{
    static const std::pair<const char*, const char*> nazwy[] = {{"AKTUALNY_NUMER", "Aktualny numer"},
                                                                {"NRFAKTURYPR", "Pro-forma"},
                                                                {"NRFAKTURYEXPO", "Invoice"},
                                                                {"NRFAKTURYZAL", "Zaliczkowa"},
                                                                {"NRFAKTURYKOR", "Korygująca"},
                                                                {"NR_RRFUN", "RR Fundusz"},
                                                                {"NRFAKTURYWEW", "Wewnętrzna"},
                                                                {"NR_ZAK", "Zakupowa"},
                                                                {"NRNOTYKOR", "Nota korygująca"},
                                                                {"NR_NK", "Nota księgowa"},
                                                                {"NR_KP", "KP"},
                                                                {"NR_PKPIR", "PKPiR"}};
    for (const auto& [k, n] : nazwy)
        if (kolumna.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(n);
    return kolumna;
}

QString TekstLicznika(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("(pusty)") : QString::number(v.toLongLong());
}

} // namespace

namespace {

// The cells `zmiany` of NUMERACJE as one statement's SET list (columns as the catalogue spells them) and the
// counters among them; a column the table lacks is refused, since its name goes into the statement's text.
struct ZmianyNumeracji
{
    QStringList ustaw;
    QVariantMap parametry;
    QVariant nowyId;
    QMap<QString, QVariant> liczniki; // counter column -> value typed
};

ZmianyNumeracji PrzygotujZmiany(const k7::db::TableInfo& numeracje, const QVariant& idNumeracji,
                                const QVariantMap& zmiany)
{
    const QVariantMap domyslne = DomyslneNumeracji();
    ZmianyNumeracji z;
    z.parametry.insert(QStringLiteral("ID"), idNumeracji);
    z.nowyId = idNumeracji;
    int i = 0;
    for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it, ++i) {
        const QString kolumna = KolumnaNumeracji(numeracje, it.key());
        z.ustaw << QStringLiteral("%1 = :W%2").arg(kolumna).arg(i);
        z.parametry.insert(QStringLiteral("W%1").arg(i), it.value());
        if (kolumna == QLatin1String("ID_NUMERACJI"))
            z.nowyId = it.value();
        else if (kolumna != QLatin1String("FORMAT") && domyslne.contains(kolumna))
            z.liczniki.insert(kolumna, it.value());
    }
    return z;
}

// The write of ZapiszPolaNumeracji, in the caller's transaction: the row's lock, then the cells `wylicz`
// gives for the row as it stands under that lock, each counter over the value `przeczytane` gives (none: over
// the row as locked). Gives the row as stored, empty when no such numbering is stored.
QVariantMap ZapiszPolaPodBlokada(k7::db::Connection& db, const k7::db::TableInfo& numeracje,
                                 const QVariant& idNumeracji,
                                 const std::function<QVariantMap(const QVariantMap&)>& wylicz,
                                 const QVariantMap* przeczytane, bool obnizenieZgodzone, const QDate& dzis)
{
    // The row's lock first: what the counters are compared with is what this write goes over, and no other
    // desk's save numbers from the row until this one commits.
    if (db.execSql(
            QStringLiteral("UPDATE NUMERACJE SET ID_NUMERACJI = ID_NUMERACJI WHERE ID_NUMERACJI = :ID"),
            {{QStringLiteral("ID"), idNumeracji}}) <= 0)
        return {};
    const QVariantMap teraz = WierszNumeracji(db, numeracje, idNumeracji);
    const QVariantMap zmiany = wylicz(teraz);
    const ZmianyNumeracji z = PrzygotujZmiany(numeracje, idNumeracji, zmiany);
    if (z.ustaw.isEmpty())
        return teraz;
    const QVariantMap& odczytane = przeczytane ? *przeczytane : teraz;
    const QString wzor = zmiany.contains(QStringLiteral("FORMAT"))
                             ? zmiany.value(QStringLiteral("FORMAT")).toString()
                             : teraz.value(QStringLiteral("FORMAT")).toString();
    for (auto it = z.liczniki.cbegin(); it != z.liczniki.cend(); ++it) {
        const QVariant stoi = teraz.value(it.key());
        const auto odczyt = odczytane.constFind(it.key());
        const bool inny =
            odczyt != odczytane.cend() && (odczyt->isNull() != stoi.isNull() ||
                                           (!stoi.isNull() && odczyt->toLongLong() != stoi.toLongLong()));
        if (odczyt == odczytane.cend() || inny)
            throw ZmienionyLicznik(
                QStringLiteral("Licznik „%1” numeracji %2 został zmieniony na innym stanowisku: tabela "
                               "pokazywała %3, zapisany jest %4. Wpisana wartość %5 nie została "
                               "zapisana; tabela pokazuje teraz zapisany licznik.")
                    .arg(NazwaLicznika(it.key()), idNumeracji.toString(),
                         odczyt == odczytane.cend() ? QStringLiteral("(nieznany)") : TekstLicznika(*odczyt),
                         TekstLicznika(stoi), TekstLicznika(it.value())),
                teraz);
        if (obnizenieZgodzone || it.value().isNull() || stoi.isNull() ||
            it.value().toLongLong() >= stoi.toLongLong())
            continue;
        const NajwyzszyNumer n = NajwyzszyZapisanyNumer(db, it.key(), wzor, dzis);
        if (n.licznik > 0 && it.value().toLongLong() <= n.licznik)
            throw ObnizenieLicznika(
                QStringLiteral("Licznik „%1” numeracji %2 ma zostać obniżony z %3 do %4, a najwyższy "
                               "zapisany numer to %5: następne dokumenty dostaną numery niższe niż "
                               "wystawione wcześniej.\n\nCzy mimo to obniżyć licznik?")
                    .arg(NazwaLicznika(it.key()), idNumeracji.toString(), TekstLicznika(stoi),
                         TekstLicznika(it.value()), n.numer),
                n.numer, it.key());
    }
    // Only the cells named: the row's other columns stay as the last commit left them.
    if (db.execSql(QStringLiteral("UPDATE NUMERACJE SET %1 WHERE ID_NUMERACJI = :ID")
                       .arg(z.ustaw.join(QStringLiteral(", "))),
                   z.parametry) > 0)
        return WierszNumeracji(db, numeracje, z.nowyId);
    return {};
}

} // namespace

QVariantMap ZapiszPolaNumeracji(k7::db::Connection& db, const QVariant& idNumeracji,
                                const QVariantMap& zmiany, const QVariantMap& przeczytane,
                                const QString& skutek, bool obnizenieZgodzone, const QDate& dzis)
{
    const k7::db::TableInfo& numeracje = db.tableInfo(QStringLiteral("NUMERACJE"));
    // Refused before anything runs.
    if (PrzygotujZmiany(numeracje, idNumeracji, zmiany).ustaw.isEmpty())
        return WierszNumeracji(db, numeracje, idNumeracji);
    QVariantMap zapisany;
    ZapiszWTransakcji(
        db,
        [&] {
            zapisany = ZapiszPolaPodBlokada(
                db, numeracje, idNumeracji, [&](const QVariantMap&) { return zmiany; }, &przeczytane,
                obnizenieZgodzone, dzis);
        },
        skutek);
    return zapisany;
}

QVariantMap ZapiszPolaNumeracji(k7::db::Connection& db, const QVariant& idNumeracji,
                                const std::function<QVariantMap(const QVariantMap& teraz)>& wylicz,
                                const QString& skutek, bool obnizenieZgodzone, const QDate& dzis)
{
    const k7::db::TableInfo& numeracje = db.tableInfo(QStringLiteral("NUMERACJE"));
    QVariantMap zapisany;
    ZapiszWTransakcji(
        db,
        [&] {
            zapisany =
                ZapiszPolaPodBlokada(db, numeracje, idNumeracji, wylicz, nullptr, obnizenieZgodzone, dzis);
        },
        skutek);
    return zapisany;
}

QVariantMap DodajNumeracje(k7::db::Connection& db, const QVariantMap& wartosci, const QString& skutek)
{
    const k7::db::TableInfo& numeracje = db.tableInfo(QStringLiteral("NUMERACJE"));
    QVariantMap wiersz;
    const QVariantMap domyslne = DomyslneNumeracji();
    for (auto it = domyslne.cbegin(); it != domyslne.cend(); ++it)
        if (numeracje.column(it.key()))
            wiersz.insert(numeracje.column(it.key())->name, it.value());
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
        if (!it.value().isNull())
            wiersz.insert(KolumnaNumeracji(numeracje, it.key()), it.value());
    QStringList kolumny, znaczniki;
    QVariantMap parametry;
    int i = 0;
    for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it, ++i) {
        kolumny << it.key();
        znaczniki << QStringLiteral(":W%1").arg(i);
        parametry.insert(QStringLiteral("W%1").arg(i), it.value());
    }
    QVariantMap zapisany;
    ZapiszWTransakcji(
        db,
        [&] {
            db.execSql(QStringLiteral("INSERT INTO NUMERACJE (%1) VALUES (%2)")
                           .arg(kolumny.join(QLatin1Char(',')), znaczniki.join(QLatin1Char(','))),
                       parametry);
            zapisany = WierszNumeracji(db, numeracje, wiersz.value(QStringLiteral("ID_NUMERACJI")));
        },
        skutek);
    return zapisany;
}

bool UsunNumeracje(k7::db::Connection& db, const QVariant& idNumeracji, const QString& skutek)
{
    int usuniete = 0;
    ZapiszWTransakcji(
        db,
        [&] {
            usuniete = db.execSql(QStringLiteral("DELETE FROM NUMERACJE WHERE ID_NUMERACJI = :ID"),
                                  {{QStringLiteral("ID"), idNumeracji}});
        },
        skutek);
    return usuniete > 0;
}
