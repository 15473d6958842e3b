#include "data/ZapisEdytora.h"

#include "common/NumerDokumentu.h"
#include "data/NumerySprzedazy.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "data/TozsamoscDokumentu.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Exception.h"

#include <QSet>

using k7::db::Connection;

bool KolizjaZapisuEdytora(const ZapisEdytora& z, const QString& numer, int biezacy, bool jest, bool zajetyObok)
{
    if (z.wczytana || z.licznik.isEmpty() || !z.widziane.contains(z.licznik))
        return false;
    const int znany = z.widziane.value(z.licznik);
    const int n = LicznikZNumeru(numer, z.format);
    // Stored meanwhile by a desk of another numbering, which the counter does not tell: the proposal only.
    if (biezacy <= znany)
        return zajetyObok && n == znany;
    if (n < znany)
        return false;
    return n < biezacy || jest;
}

TrzymaneDokumenty ZablokujNadpisywane(Connection& db, const NadpisywaneDokumenty& n, const QString& co)
{
    Blokady b;
    for (const auto& w : {n.wlasny, n.obcy})
        if (w)
            b.naglowki.push_back(*w);
    if (b.naglowki.empty())
        return {};
    const Zablokowane z = Zablokuj(db, b);
    for (const WierszNaglowka& w : b.naglowki)
        if (z.inny(w.rodzina, w.numer))
            throw OdmowaZapisu(TekstInnejTozsamosci(db, w.numer, w.tozsamosc, co));
    const auto trzyma = [&](const std::optional<WierszNaglowka>& w) {
        return w && z.trzyma(w->rodzina, w->numer);
    };
    return {trzyma(n.wlasny), trzyma(n.obcy)};
}

namespace {

// Where the families' editors number and store differently; every other rule is the same for all.
struct RegulyRodziny
{
    // The command itself looks, under the counter's lock, whether the family stores the number (the editor
    // asks only the overwrite question): a stored number not agreed to is refused (zajety).
    bool szukaNumeru = false;
    // A stored document moved to another number is refused when any sales family (its own included) stores
    // that number, and is otherwise stored as a new row, for which the counter rises.
    bool przeniesionyJakoNowy = false;
    // The stored document the editor holds, gone meanwhile, is stored anew without a rise of the counter.
    bool zniknietyBezLicznika = false;
    // A number of the pattern at or above the counter (typed by hand) takes the counter past it, so that no
    // later proposal meets it.
    bool licznikZaNumerem = false;
};

const RegulyRodziny& RegulyDla(Rodzina rodzina)
{
    // The "Wystaw" tab asks before every stored number it is given and raises its counters as it always has.
    static const RegulyRodziny wystaw{};
    // The correction and export editors.
    static const RegulyRodziny osobne{true, true, true, true};
    switch (rodzina) {
    case Rodzina::Eksportowa:
    case Rodzina::Korygujaca:
        return osobne;
    case Rodzina::Faktura:
    case Rodzina::Proforma:
    case Rodzina::Zaliczkowa:
    case Rodzina::Zakupowa:
        break;
    }
    return wystaw;
}

QString TekstZajetegoNumeru(const QString& numer)
{
    return QStringLiteral("Inne stanowisko zapisało w międzyczasie dokument o numerze %1. Ten dokument nie "
                          "został zapisany: zmień jego numer albo zapisz go ponownie, aby odpowiedzieć na "
                          "pytanie o nadpisanie.")
        .arg(numer);
}

// One try of the save, in the transaction ZapiszDokumentEdytora runs; what it learns goes to `w`.
class ProbaZapisu
{
public:
    ProbaZapisu(Connection& db, RepozytoriumDokumentow& repo, const ZapisEdytora& z, WynikZapisuEdytora& w,
                int proba, const QString& kluczZajety)
        : db(db), repo(repo), z(z), w(w), proba(proba), kluczZajety(kluczZajety),
          reguly(RegulyDla(z.dokument.rodzina)), d(z.dokument), numer(z.dokument.naglowek.numer),
          stary(z.stary), jest(z.jest)
    {
    }
    void wykonaj();
    bool licznikZablokowany() const { return !zablokowany.isEmpty(); }
    QString kluczWstawiany; // the number whose insert met a key, for the next try

private:
    void dokumentPod(const QString& nr)
    {
        d.naglowek.numer = nr;
        d.naglowek.numerFakt = d.rodzina == Rodzina::Zakupowa ? 0 : LicznikZNumeru(nr, z.format);
    }
    int zablokujLicznik(bool podnies);
    bool przenumerujPoKolizji(int biezacy);
    bool numerInnejRodziny();
    void numerZapisany();
    void zablokujNadpisywane();
    void tozsamoscPoZapisie();
    void podniesLicznik();
    void licznikZaNumerem();
    void dopisz();
    void naglowek();

    Connection& db;
    RepozytoriumDokumentow& repo;
    const ZapisEdytora& z;
    WynikZapisuEdytora& w;
    const int proba;
    const QString& kluczZajety;
    const RegulyRodziny& reguly;
    KontekstZapisu kontekst;
    Dokument d;
    QString numer, stary;
    bool jest;
    bool zajetyObok = false;
    bool zapisany = false;       // the family stores the number (szukaNumeru: read under the counter's lock)
    bool wlasnyZniknal = false;  // the editor's own stored document is gone meanwhile
    bool wlasnyTrzymany = false; // the editor's own stored document is held under its identity
    bool nowaTozsamosc = false;  // another stored document is written over: the row takes a new identity
    // The counter locked in this transaction (empty: none), its value before the lock and as the
    // transaction holds it now, the value it takes (its next number), and whether the save set it.
    QString zablokowany;
    int licznikPrzed = -1, licznikTeraz = -1, nowyLicznik = 0;
    bool licznikUstawiony = false;
};

// Locks the seller's numbering row first, so that saves of the same numbering on several workstations
// follow one another, and reads the counter as it stands (-1: no counter).
int ProbaZapisu::zablokujLicznik(bool podnies)
{
    if (z.idNumeracji.isNull() || z.licznik.isEmpty())
        return -1;
    // A new sales document's number is checked by the lock's own statement (numerInnejRodziny takes it).
    const int biezacy =
        podnies
            ? repo.ZablokujIPodniesLicznik(z.idNumeracji, z.licznik,
                                           TabeleDokumentu(d.rodzina).sprzedaz ? numer : QString(), &kontekst)
            : repo.ZablokujLicznik(z.idNumeracji, z.licznik);
    if (biezacy < 0)
        return -1; // no numbering row: nothing to raise
    zablokowany = z.licznik;
    licznikPrzed = biezacy;
    licznikTeraz = podnies ? biezacy + 1 : biezacy;
    nowyLicznik = biezacy + 1;
    return biezacy;
}

// A document whose number another workstation took meanwhile gets the first free number from the counter as
// it stands. True when the number changed (the document is then new).
bool ProbaZapisu::przenumerujPoKolizji(int biezacy)
{
    w.numerKolizji.clear();
    w.zajetyJako.clear();
    if (biezacy < 0 || !KolizjaZapisuEdytora(z, numer, biezacy, jest || zapisany, zajetyObok))
        return false;
    const QString podstawa = numer_faktury(LicznikZNumeru(numer, z.format), z.data, z.format);
    if (!numer.startsWith(podstawa))
        return false; // not a number of the pattern: stored under it, or refused by its key
    const QString sufiks = numer.mid(podstawa.size());
    const int wolny = WolnyLicznik(db, z.licznik, biezacy, z.data, z.format, sufiks);
    w.numerKolizji = numer;
    numer = numer_faktury(wolny, z.data, z.format) + sufiks;
    nowyLicznik = wolny + 1;
    return true;
}

// One number names one sales document, whatever its family. When a document of another family carries a
// new document's number, it takes the first number free in every family from its own counter, with its
// family's suffix, and true is returned; a stored document being renumbered is refused (OdmowaZapisu). A
// document saved over its own stored row keeps its number.
bool ProbaZapisu::numerInnejRodziny()
{
    const TabeleRodziny& t = TabeleDokumentu(d.rodzina);
    if (!t.sprzedaz || jest || zapisany)
        return false;
    const QString tabela = repo.TabelaSprzedazyZNumerem(numer, t.naglowki, &kontekst);
    if (tabela.isEmpty())
        return false;
    if (z.wczytana || zablokowany.isEmpty() || !z.licznikInnejRodziny ||
        z.licznikInnejRodziny->first != zablokowany)
        throw OdmowaZapisu(KomunikatNumeruInnejRodziny(numer, tabela, QString()));
    const QString& sufiks = z.licznikInnejRodziny->second;
    const int wolny = WolnyLicznik(db, zablokowany, nowyLicznik - 1, z.data, z.format, sufiks);
    w.numerKolizji = numer;
    w.zajetyJako = tabela;
    numer = numer_faktury(wolny, z.data, z.format) + sufiks;
    nowyLicznik = wolny + 1;
    return true;
}

// A number its family stores, where the command looks itself (szukaNumeru): a new document is refused unless
// the user agreed to write over it; a stored document moved to it is refused as moved into another's number.
void ProbaZapisu::numerZapisany()
{
    if (!zapisany || jest)
        return;
    if (!z.wczytana) {
        w.zajety = true;
        throw OdmowaZapisu(TekstZajetegoNumeru(numer));
    }
    if (reguly.przeniesionyJakoNowy && numer.trimmed() != z.wczytany.trimmed())
        throw OdmowaZapisu(
            KomunikatNumeruInnejRodziny(numer, TabeleDokumentu(d.rodzina).naglowki, QString()));
}

// The stored rows this save writes over, by identity: the editor's own document, saved again under its
// number or (an invoice) moved to another, only while its number holds it; another stored document only
// while it is the one the user agreed to write over. One gone meanwhile leaves its number free: the
// document is then stored as a new row.
void ProbaZapisu::zablokujNadpisywane()
{
    const QString wlasny = z.wczytany.trimmed(), nr = numer.trimmed();
    NadpisywaneDokumenty n;
    // Where the command looks itself, a document the editor holds without an identity is whatever its number
    // holds.
    if (!wlasny.isEmpty() && (d.tozsamosc || reguly.szukaNumeru) &&
        (nr == wlasny || stary.trimmed() == wlasny))
        n.wlasny = WierszNaglowka{d.rodzina, wlasny, d.tozsamosc};
    if (jest && nr != wlasny)
        n.obcy = WierszNaglowka{d.rodzina, nr, z.nadpisywany};
    const TrzymaneDokumenty t = ZablokujNadpisywane(db, n, QStringLiteral("dokument %1").arg(nr));
    wlasnyTrzymany = t.wlasny;
    nowaTozsamosc = t.obcy;
    wlasnyZniknal = n.wlasny && !t.wlasny;
    if (reguly.szukaNumeru)
        jest = t.wlasny || t.obcy;
    for (const auto& [w, trzymany] : {std::pair{n.wlasny, t.wlasny}, std::pair{n.obcy, t.obcy}}) {
        if (!w || trzymany)
            continue;
        if (w->numer == nr)
            jest = false;
        if (stary.trimmed() == w->numer)
            stary.clear();
    }
}

// The identity the header row holds once written: the editor's own document keeps its own, a document written
// over another takes a new one, a new row the one its insert gave (dopisz).
void ProbaZapisu::tozsamoscPoZapisie()
{
    if (w.dopisany)
        return;
    if (wlasnyTrzymany)
        w.tozsamosc = d.tozsamosc;
    else if (nowaTozsamosc)
        w.tozsamosc = repo.NowaTozsamosc(d.rodzina, numer);
    else
        w.tozsamosc = TozsamoscDokumentu(db, d.rodzina, numer);
}

// The locked counter takes its next value in the save's transaction. A seller whose scheme is missing
// raises nothing.
void ProbaZapisu::podniesLicznik()
{
    if (zablokowany.isEmpty())
        return;
    if (nowyLicznik != licznikTeraz)
        repo.UstawLicznik(z.idNumeracji, zablokowany, nowyLicznik);
    licznikTeraz = nowyLicznik;
    licznikUstawiony = true;
}

// A number of the pattern at or above the counter, typed by hand here or stored so on another desk: the
// counter goes past it, or a later proposal would meet it.
void ProbaZapisu::licznikZaNumerem()
{
    if (zablokowany.isEmpty())
        return;
    const int wlasny = LicznikZNumeru(numer, z.format);
    const QString sufiks = z.licznikInnejRodziny ? z.licznikInnejRodziny->second : QString();
    if (wlasny < (licznikUstawiony ? licznikTeraz : licznikPrzed) ||
        numer_faktury(wlasny, z.data, z.format) + sufiks != numer)
        return;
    nowyLicznik = wlasny + 1;
    podniesLicznik();
}

void ProbaZapisu::dopisz()
{
    try {
        w.tozsamosc = repo.DopiszNaglowek(d, &kontekst);
    } catch (const std::exception& blad) {
        if (k7::db::engineFailureOf(blad) == k7::db::EngineFailure::KeyViolation)
            kluczWstawiany = d.naglowek.numer;
        throw;
    }
    w.dopisany = true;
}

// The header row, as the family writes it.
void ProbaZapisu::naglowek()
{
    switch (d.rodzina) {
    case Rodzina::Faktura: {
        if (!z.wczytana)
            podniesLicznik();
        // The stored row written over takes the document's number.
        const bool zmieniony = !stary.isEmpty() && repo.ZmienNaglowek(d, stary, &kontekst);
        if (!zmieniony)
            dopisz();
        w.etap = EtapZapisu::Czyszczenie;
        // A renumbered invoice takes its lines and its rate table along.
        w.przemianowany = zmieniony && stary != numer;
        if (w.przemianowany) {
            repo.UsunPozycje(Rodzina::Faktura, stary);
            repo.UsunStawkiDokumentu(Rodzina::Faktura, stary);
        }
        return;
    }
    case Rodzina::Proforma:
        if (!z.wczytana)
            podniesLicznik();
        // A stored pro forma is written over (nothing when it is gone meanwhile); a new one is added.
        if (jest)
            repo.ZmienNaglowek(d, numer, &kontekst);
        else
            dopisz();
        return;
    default:
        // Stored under its own number: the stored row when there is one, else a new row, for which the
        // family's counter rises.
        if (jest && repo.ZmienNaglowek(d, numer, &kontekst))
            return;
        if (!(wlasnyZniknal && reguly.zniknietyBezLicznika))
            podniesLicznik();
        dopisz();
        return;
    }
}

void ProbaZapisu::wykonaj()
{
    w.etap = EtapZapisu::Naglowek;
    w.numer = numer;
    w.poBlokadzie = w.dopisany = w.przemianowany = w.zajety = false;
    w.tozsamosc.reset();
    // All that needs no counter comes before its lock: the statements, so that the lock is held for the
    // writes and the commit alone.
    const bool magazyn = z.znakMagazynu != 0;
    const bool podnies = !jest && !z.wczytana;
    QSet<QString> towary;
    for (const PozycjaDokumentu& p : d.pozycje)
        if (p.ilosc != 0 && !p.idTowaru.isEmpty())
            towary.insert(p.idTowaru);
    repo.PrzygotujZapis({.rodzina = d.rodzina,
                         .licznik = z.idNumeracji.isNull() ? QString() : z.licznik,
                         .podnies = podnies,
                         .nowy = !jest,
                         .zmiana = jest || !stary.isEmpty(),
                         .magazyn = magazyn,
                         .pozycje = int(d.pozycje.size()),
                         .stawki = int(TabelaDokumentu(d).wiersze.size()),
                         .towary = int(towary.size())});
    // A later try of a number that was free: its insert may have met the key of a document a desk of
    // another numbering stored meanwhile. A number taken so is renumbered as one taken with the counter, or
    // else refused: nothing is written over unasked.
    // Where the command looks itself, the document the editor holds answers for its own number below.
    if (proba > 1 && !jest && !(z.wczytana && reguly.szukaNumeru))
        zajetyObok = repo.Istnieje(d.rodzina, numer);
    if (proba > 1 && !jest && !zajetyObok && numer == kluczZajety)
        throw k7::db::ELockTimeout(QStringLiteral("the key %1 is held by a transaction still running").arg(numer));
    const int biezacy = zablokujLicznik(podnies);
    if (biezacy < 0 && !z.brakNumeracji.isEmpty())
        throw k7::Exception(z.brakNumeracji);
    if (z.sprawdz)
        z.sprawdz(repo);
    if (reguly.szukaNumeru)
        zapisany = repo.Istnieje(d.rodzina, numer);
    if (przenumerujPoKolizji(biezacy)) {
        jest = zapisany = false;
        stary.clear();
    } else if (zajetyObok) {
        w.zajety = true;
        throw OdmowaZapisu(TekstZajetegoNumeru(numer));
    }
    if (numerInnejRodziny())
        stary.clear();
    numerZapisany();
    w.numer = numer;
    w.poBlokadzie = true;
    zablokujNadpisywane();
    if (d.naglowek.numer != numer)
        dokumentPod(numer);
    naglowek();
    if (reguly.licznikZaNumerem)
        licznikZaNumerem();
    tozsamoscPoZapisie();
    // A raise the lock made that this save did not take goes back.
    if (!zablokowany.isEmpty() && !licznikUstawiony && licznikTeraz != licznikPrzed)
        repo.UstawLicznik(z.idNumeracji, zablokowany, licznikPrzed);
    w.etap = EtapZapisu::Pozycje;
    repo.ZapiszPozycje(d, &kontekst);
    // The goods rows are shared by every workstation, whatever its numbering: locked last, they are held
    // for the commit alone.
    if (magazyn) {
        w.etap = EtapZapisu::Magazyn;
        w.stany = repo.ZmienMagazyn(d.pozycje, z.znakMagazynu);
    }
}

} // namespace

WynikZapisuEdytora ZapiszDokumentEdytora(Connection& db, const ZapisEdytora& z)
{
    RepozytoriumDokumentow repo(db);
    WynikZapisuEdytora w;
    // The number whose insert a try lost on its key. The engine reports a wait for a key another
    // transaction inserted and still holds when the lock timeout runs out as that key's violation: still
    // not stored at the next try, it is held by a save that outlasted the whole wait.
    QString kluczZajety;
    bool zLicznikiem = false;
    // The rows the lists take from the committed save.
    const auto czytajPoZapisie = [&] {
        w.numeracja = zLicznikiem ? repo.WierszNumeracji(z.idNumeracji) : QVariantMap();
        w.naglowek = z.naglowekDlaListy && !w.przemianowany ? repo.WierszNaglowka(z.dokument.rodzina, w.numer)
                                                            : QVariantMap();
        w.nastepny = w.naglowek.isEmpty() || !z.kluczNastepnego ? std::nullopt : z.kluczNastepnego(w.naglowek);
        if (!w.tozsamosc && !w.naglowek.isEmpty())
            w.tozsamosc = Tozsamosc(w.naglowek.value(QString::fromLatin1(KolumnaTozsamosci)));
    };
    PrzebiegZapisu przebieg;
    int proba = 0;
    try {
        ZapiszWTransakcji(
            db,
            [&] {
                ProbaZapisu p(db, repo, z, w, ++proba, kluczZajety);
                try {
                    p.wykonaj();
                } catch (...) {
                    if (!p.kluczWstawiany.isEmpty())
                        kluczZajety = p.kluczWstawiany;
                    throw;
                }
                zLicznikiem = p.licznikZablokowany();
                // On a database of this machine alone they cost no round trip: read here, they need no
                // transaction of their own.
                if (!repo.przezSerwer())
                    czytajPoZapisie();
            },
            QString(), false, QString(), &przebieg);
    } catch (const OdmowaZapisu& odmowa) {
        w.ponowienia = przebieg.ponowienia;
        w.odmowa = odmowa.tekst;
        if (przebieg.blad) {
            // Waited out, or another workstation's change: the failure is told with the number it was for.
            w.blad = przebieg.blad;
            w.rodzajBledu = przebieg.rodzaj;
            if (przebieg.rodzaj == PoBledzieZapisu::Konflikt)
                try {
                    std::rethrow_exception(przebieg.blad);
                } catch (const std::exception& blad) {
                    w.odmowa = KomunikatKonfliktu(blad, w.numer);
                }
        }
        return w;
    } catch (const std::exception&) {
        w.ponowienia = przebieg.ponowienia;
        w.blad = std::current_exception();
        w.rodzajBledu = PoBledzieZapisu::Koniec;
        return w;
    }
    w.ponowienia = przebieg.ponowienia;
    w.zapisany = true;
    if (repo.przezSerwer()) {
        // After the commit, in a read-only transaction of their own: read before it, under the counter's
        // lock, they would keep every other workstation of the numbering waiting. Where they cannot be
        // read, the lists are read again.
        try {
            k7::db::TransactionGuard odczyt(db, k7::db::TransactionGuard::Nesting::Refuse,
                                            Connection::Isolation::ReadCommittedReadOnly);
            czytajPoZapisie();
            odczyt.commit();
        } catch (const std::exception&) {
            w.numeracja.clear();
            w.naglowek.clear();
            w.nastepny.reset();
        }
    }
    return w;
}
