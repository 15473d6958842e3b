#include "editor/ZapisDokumentu.h"

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Numeracja.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "editor/DokumentEdytora.h"
#include "editor/Platnosci.h"
#include "editor/PomocnikiEdytora.h"
#include "editor/SprawdzTeksty.h"
#include "editor/TabWystaw.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/NumberInput.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QEvent>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>

#include <exception>
#include <optional>
#include <stdexcept>

using k7::db::Connection;
using k7::db::DataSet;
using k7::db::Query;
using k7::db::Table;

RodzinaZapisu RodzinaDokumentu(bool proforma, const QString& rodzaj)
{
    if (proforma)
        return RodzinaZapisu::Proforma;
    if (rodzaj == QLatin1String(RodzajZaliczkowa))
        return RodzinaZapisu::Zaliczkowa;
    if (rodzaj == QLatin1String(RodzajZakupowa))
        return RodzinaZapisu::Zakupowa;
    return RodzinaZapisu::Faktura;
}

// ---------------------------------------------------------------- working lines

std::vector<PozycjaZapisu> PozycjeRobocze(TTabWystaw& okno)
{
    Table* p = okno.Okno().Engine->pozycje;
    if (!p->isActive())
        p->open();
    const auto kolumna = [p](const char* nazwa) { return p->fieldByName(QLatin1String(nazwa))->index(); };
    const int cLp = kolumna("LP"), cNazwa = kolumna("NAZWA"), cIlosc = kolumna("ILOSC"),
              cVat = kolumna("VAT"), cJm = kolumna("JM"), cNetto = kolumna("NETTO"),
              cNettoJ = kolumna("NETTO_JEDN"), cKwota = kolumna("KWOTAVAT"), cBrutto = kolumna("BRUTTO"),
              cPkwiu = kolumna("PKWIU"), cKlasa = kolumna("KLASA"), cRabat = kolumna("RABATPR"),
              cTowar = kolumna("ID_TOWARU");
    std::vector<PozycjaZapisu> wynik;
    const int n = p->rowCount();
    wynik.reserve(n);
    for (int r = 0; r < n; ++r) {
        PozycjaZapisu z;
        z.lp = p->valueAt(r, cLp).toInt();
        z.nazwa = p->valueAt(r, cNazwa).toString();
        z.ilosc = p->valueAt(r, cIlosc).toDouble();
        z.vat = p->valueAt(r, cVat).toString();
        z.jm = p->valueAt(r, cJm).toString();
        z.netto = p->valueAt(r, cNetto).toDouble();
        z.nettoJedn = p->valueAt(r, cNettoJ).toDouble();
        z.kwotaVat = p->valueAt(r, cKwota).toDouble();
        z.brutto = p->valueAt(r, cBrutto).toDouble();
        z.pkwiu = p->valueAt(r, cPkwiu).toString();
        z.klasa = p->valueAt(r, cKlasa).toString();
        z.rabatpr = p->valueAt(r, cRabat);
        z.idTowaru = p->valueAt(r, cTowar).toString();
        wynik.push_back(std::move(z));
    }
    return wynik;
}

namespace {

const QString originZapisu = QStringLiteral("btnZapiszClick()");

void Uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

class Zapis;

// What differs between the families of a save: where the document goes, which steps apply, the
// origins its failures are reported under, and the family's own steps. Zapis::zapisz runs them.
struct OpisRodziny
{
    Rodzina rodzina = Rodzina::Faktura; // its tables
    QString licznik{};
    k7::db::Table* TForm_Engine_FireBird::*naglowki = nullptr; // the header data set shown; none: no list

    int znakMagazynu = 0;          // stock: -1 a sale takes the goods out, +1 a purchase brings them in
    bool zapominaWczytany = false; // the loaded invoice's number is forgotten once its save was tried
    bool podpowiedzUwag = false;   // the remarks join the hints list
    bool plikZaliczek = false;     // the advance's settlement mark goes to the .zal file

    // A failed check whether the number is stored: reported under this origin, then the save either
    // stops or goes on as for a new number.
    QString originIstnienia = originZapisu;
    bool dalejPoBledzieIstnienia = false;
    QString originNaglowka = originZapisu;  // failures of the counter and the header row
    QString originPozycji{};                // failures of the lines; empty: that of the header
    QString originPoZapisie = originZapisu; // failures of what follows a stored document

    void (Zapis::*przygotuj)(const OpisRodziny&, bool jest) = nullptr; // after the overwrite question
    // The counter and the header row, in the transaction.
    void (Zapis::*zapiszNaglowek)(const OpisRodziny&, k7::db::Table* f, bool jest) = nullptr;
    void (Zapis::*nastepnyNumer)(const OpisRodziny&) = nullptr; // what the editor shows after the save
};

class Zapis
{
public:
    // rodzaj: the kind the status bar names once the document is stored.
    Zapis(TTabWystaw& okno, const QString& rodzaj)
        : o(okno), e(*okno.Okno().Engine), repo(*okno.Okno().Engine->DB), rodzajDoStatusu(rodzaj)
    {
    }
    bool wykonaj();

private:
    bool sprawdzIWyszukaj();
    bool pytanieONadpisanie(bool istnieje);
    bool istnieje(const OpisRodziny& r);
    bool numerDoZapisu();
    void zmianaMagazynu(int znak);
    QString kolumnaLicznika(const OpisRodziny& r) const;
    bool kolizja(const QString& kolumna, int biezacy, bool jest);
    bool zablokujLicznik(const OpisRodziny& r, bool jest);
    bool numerInnejRodziny(const OpisRodziny& r, bool jest);
    void podniesLicznik(const QString& kolumna);
    int licznik(const QString& kolumna);
    int licznikWBazie(const QString& kolumna); // -1: no numbering row
    void wierszNaglowka(bool jest, const QString& kolumnaLicznika);
    void poZapisie();

    template <typename F> bool wTransakcji(F&& zapis, std::initializer_list<DataSet*> doOdswiezenia);

    static const OpisRodziny& opis(RodzinaZapisu rodzina);
    bool zapisz(const OpisRodziny& r);
    // The rows the lists take from a committed save: the numbering, the header, the key after it. Read in
    // the save's transaction on a local database, after its commit through a server.
    void wierszePoZapisie(const OpisRodziny& r, Table* f);
    void odczytajPoZapisie(const OpisRodziny& r, Table* f);

    void przygotujFakture(const OpisRodziny& r, bool jest);
    void naglowekFaktury(const OpisRodziny& r, Table* f, bool jest);
    void numerPoFakturze(const OpisRodziny& r);
    void naglowekProformy(const OpisRodziny& r, Table* f, bool jest);
    void numerPoProformie(const OpisRodziny& r);
    void naglowekZaliczkowej(const OpisRodziny& r, Table* f, bool jest);
    void naglowekZakupowej(const OpisRodziny& r, Table* f, bool jest);
    void numerPoZakupowej(const OpisRodziny& r);

    TTabWystaw& o;
    TForm_Engine_FireBird& e;
    RepozytoriumDokumentow repo;
    KontekstZapisu kontekst; // what the try under way learnt under its locks, for its later steps
    QString rodzajDoStatusu;
    RodzinaZapisu rodzina = RodzinaZapisu::Faktura;
    Dokument dokument; // what the transaction writes, made from the editor once the number is settled
    QString numer;
    QString idSprzedawcy, idKontrahenta;
    QVariant idNumeracji;
    QString format;
    std::vector<PozycjaZapisu> pozycje;
    bool zmieniaMagazyn = false;
    QHash<QString, double> stany; // the stock of each goods the save changed, as committed
    QString originKroku = originZapisu;
    bool wczytana = false;   // the editor shows a stored document (flaga_wydruku at the start)
    RodzinaNumeru numeracja; // an invoice's counter and number suffix, by its kind
    QString stary;           // the number of the invoice row written over, empty for a new row

    // The counters of the seller's numbering row as this workstation knew them when it proposed the
    // number (before the save read them again); another workstation's saves since show as a rise.
    QHash<QString, int> widziane;
    // The counter locked in the save's transaction, and the value it takes: its next number.
    QString zablokowany;
    int nowyLicznik = 0;
    // A new document takes the next number: its counter is locked by the raise itself. The counter's value
    // before the lock and as the transaction holds it now, and whether the save set it.
    bool podnosiPrzyBlokadzie = false;
    int licznikPrzed = -1, licznikTeraz = -1;
    bool licznikUstawiony = false;
    QString numerKolizji;           // the number another workstation took meanwhile; empty when none did
    QString zajetyJako;             // the sales table of another family that holds numerKolizji
    bool poBlokadzie = false;       // the transaction got past the lock: data sets may have seen its writes
    bool zajetyObok = false;        // a number found free was stored meanwhile by a desk of another numbering
    QVariantMap numeracjaPoZapisie; // the numbering row as the save left it
    QVariantMap naglowekPoZapisie;  // the header row as stored, for the family's list
    std::optional<QVariant> nastepnyPoZapisie; // a list ordered on a text: the key after it there
    bool dopisany = false;                     // the header is a new row of its table
    bool przemianowany = false;                // a stored row took another number
    void dopisz()
    {
        try {
            repo.DopiszNaglowek(dokument, &kontekst);
        } catch (const std::exception& blad) {
            if (k7::db::engineFailureOf(blad) == k7::db::EngineFailure::KeyViolation)
                kluczZajety = dokument.naglowek.numer;
            throw;
        }
        dopisany = true;
    }
    // The number whose insert a try lost on its key. The engine reports a wait for a key another
    // transaction inserted and still holds when the lock timeout runs out as that key's violation: still
    // not stored at the next try, it is held by a save that outlasted the whole wait.
    QString kluczZajety;
    bool jestNumeracja = false; // the seller's numbering row exists
    // Whether the number read with the parties was stored then (or the failure of that check).
    QString sprawdzonyNumer;
    bool sprawdzonyJest = false;
    std::exception_ptr bladIstnienia;
};


// The goods list takes the stock of the goods the save changed as the save's transaction stored it,
// instead of reading every goods again; a goods it does not show (or cannot take so) reads it all again.
void PokazStany(Table& towary, const QHash<QString, double>& stany)
{
    if (!towary.isActive())
        return;
    for (auto it = stany.begin(); it != stany.end(); ++it) {
        const int wiersz = towary.findRow(QStringLiteral("IDENT"), {it.key()});
        if (wiersz < 0 || !towary.takeStoredValues(wiersz, {{QStringLiteral("MAGAZYN"), it.value()}})) {
            towary.refresh();
            return;
        }
    }
}

// Runs the writes of one document in one transaction. A failure rolls everything back, brings the data
// sets that saw the writes back to the database, and is reported under the origin of its step. A
// conflict with another workstation's save runs the writes again in a new transaction (zapis starts
// from the state it had before the first try).
template <typename F> bool Zapis::wTransakcji(F&& zapis, std::initializer_list<DataSet*> doOdswiezenia)
{
    for (int proba = 1;; ++proba) {
        k7::db::TransactionGuard transakcja(*e.DB, k7::db::TransactionGuard::Nesting::Refuse,
                                            Connection::Isolation::ReadCommitted);
        try {
            zapis();
            transakcja.commit();
            return true;
        } catch (const std::exception& blad) {
            const QString origin = originKroku;
            try {
                transakcja.rollback();
            } catch (const std::exception&) {
            }
            const bool odmowa = dynamic_cast<const OdmowaZapisu*>(&blad) != nullptr;
            std::vector<DataSet*> zbiory(doOdswiezenia);
            zbiory.push_back(e.Numeracje);
            zbiory.push_back(e.Towary);
            for (DataSet* ds : zbiory)
                try {
                    if (poBlokadzie && ds && ds->isActive()) {
                        ds->cancel();
                        ds->refresh();
                    }
                } catch (const std::exception&) {
                }
            if (odmowa) {
                Uwaga(QString::fromUtf8(blad.what()));
                return false;
            }
            // Waited as long as a save may for another desk's transaction: no further try, the editor
            // keeps the document for a save a moment later.
            const PoBledzieZapisu dalej = PoBledzieZapisuPo(blad, proba);
            if (dalej == PoBledzieZapisu::Blokada) {
                ObslugaWyjatku(&o.Okno(), origin, blad, false);
                Uwaga(KomunikatBlokady(*e.DB, blad));
                return false;
            }
            // Saves of one numbering row queue on its lock; one that lost the race to another
            // workstation's commit, or met a number stored there meanwhile, starts again in a fresh one.
            if (dalej == PoBledzieZapisu::Ponow) {
                ++o.ponowienia_zapisu;
                continue;
            }
            // Another workstation changed or deleted a row of this save meanwhile (by the engine's codes).
            if (dalej == PoBledzieZapisu::Konflikt) {
                ObslugaWyjatku(&o.Okno(), origin, blad, false);
                Uwaga(KomunikatKonfliktu(blad, numer.isEmpty() ? dokument.naglowek.numer : numer));
                return false;
            }
            ZglosBlad(&o.Okno(), origin, blad);
            return false;
        }
    }
}

bool Zapis::sprawdzIWyszukaj()
{
    if (o.CB_Sprzedawcy->currentText().isEmpty() || o.CB_Kontrahenci->currentText().isEmpty()) {
        Uwaga(QStringLiteral("Sprzedawca lub kontrahent nie zostali wybrani."));
        return false;
    }
    if (!e.pozycje->isActive())
        e.pozycje->open();
    if (e.pozycje->rowCount() == 0) {
        Uwaga(QStringLiteral("Brak towarów lub usług !"));
        return false;
    }
    o.btnPotwierdzPozClick(o.btnZapisz);

    // The parties named in their boxes, read by their identifiers, and the pattern of the seller's
    // numbering, read fresh, by one statement.
    RepozytoriumDokumentow::Strony strony;
    {
        k7::db::TransactionGuard odczyt(*e.DB, k7::db::TransactionGuard::Nesting::Join,
                                        Connection::Isolation::ReadCommittedReadOnly);
        // Whether the number is stored is read by the same statement; when that fails, each is read on
        // its own, so that a failure of the number's check is reported where the save asks for it.
        sprawdzonyNumer = o.ED_NrFaktury->text();
        const QString sprzedawca = o.CB_Sprzedawcy->currentText(),
                      kontrahent = o.CB_Kontrahenci->currentText();
        try {
            strony =
                repo.ZnajdzStrony(sprzedawca, kontrahent, RodzinaDokumentuZapisu(rodzina), sprawdzonyNumer);
            sprawdzonyJest = strony.numerZapisany.value_or(false);
        } catch (const std::exception&) {
            strony = repo.ZnajdzStrony(sprzedawca, kontrahent);
            try {
                sprawdzonyJest = repo.Istnieje(RodzinaDokumentuZapisu(rodzina), sprawdzonyNumer);
            } catch (const std::exception&) {
                bladIstnienia = std::current_exception();
            }
        }
        odczyt.commit();
    }
    const auto& sprzedawca = strony.sprzedawca;
    const auto& kontrahent = strony.kontrahent;
    jestNumeracja = kontrahent && strony.jestNumeracja;
    if (jestNumeracja)
        format = strony.formatNumeracji;
    if (!sprzedawca) {
        Uwaga(QStringLiteral("Nie znaleziono sprzedawcy."));
        return false;
    }
    if (!kontrahent) {
        Uwaga(QStringLiteral("Nie znaleziono kontrahenta."));
        return false;
    }
    idSprzedawcy = sprzedawca->ident;
    idKontrahenta = *kontrahent;
    idNumeracji = sprzedawca->idNumeracji;

    // What this workstation knew of the seller's numbering row tells whether another one has saved since.
    // The list of numberings is read again once the document is stored.
    widziane.clear();
    if (e.Numeracje->isActive()) {
        for (const QString& kolumna :
             {QStringLiteral("AKTUALNY_NUMER"), QStringLiteral("NR_RRFUN"), QStringLiteral("NRFAKTURYWEW"),
              QStringLiteral("NRFAKTURYZAL"), QStringLiteral("NRFAKTURYPR"), QStringLiteral("NR_ZAK")}) {
            const QVariant v = e.Numeracje->lookup(QStringLiteral("ID_NUMERACJI"), {idNumeracji}, kolumna);
            if (v.isValid() && !v.isNull())
                widziane.insert(kolumna, v.toInt());
        }
    } else
        e.Numeracje->open();
    if (e.Sprzedawcy->isActive())
        e.Sprzedawcy->locate(QStringLiteral("IDENT"), idSprzedawcy);
    e.Numeracje->locate(QStringLiteral("ID_NUMERACJI"), idNumeracji);
    return true;
}

bool Zapis::istnieje(const OpisRodziny& r)
{
    if (numer != sprawdzonyNumer || r.rodzina != RodzinaDokumentuZapisu(rodzina))
        return repo.Istnieje(r.rodzina, numer);
    if (bladIstnienia)
        std::rethrow_exception(bladIstnienia);
    return sprawdzonyJest;
}

// The overwrite question; false when the user keeps the stored document. Asked before anything is
// written, so declining leaves the database, the stock included, exactly as it was.
bool Zapis::pytanieONadpisanie(bool jest)
{
    if (!jest || !o.Okno().Uslugi().ustawienia->Ustawienia().ostrzegajPrzedNadpisaniem)
        return true;
    return k7::messageBox(
               QStringLiteral("Pytanie"),
               QStringLiteral("Faktura o podanym numerze już istnieje w zbiorze faktur. Czy chcesz "
                              "nadpisać istniejący dokument ?"),
               k7::MessageIcon::None,
               k7::MessageButton::Yes | k7::MessageButton::No) == k7::MessageButton::Yes;
}

// Stock of the goods of each line: znak -1 takes the quantity out (a sale), +1 brings it in (a
// purchase). A line's goods are those it was added with, else the goods of its name.
void Zapis::zmianaMagazynu(int znak)
{
    originKroku = originZapisu;
    stany = repo.ZmienMagazyn(dokument.pozycje, znak);
}

QString Zapis::kolumnaLicznika(const OpisRodziny& r) const
{
    return r.licznik.isEmpty() ? numeracja.licznik : r.licznik;
}

// Another workstation took this document's number after this one proposed it: the counter rose since
// this workstation read it (`biezacy` is its value now), the number was not typed below the counter as
// it was known here, and it is now stored or below the counter. A number typed by hand below the counter
// keeps the overwrite question.
bool Zapis::kolizja(const QString& kolumna, int biezacy, bool jest)
{
    if (wczytana || kolumna.isEmpty() || !widziane.contains(kolumna))
        return false;
    const int znany = widziane.value(kolumna);
    const int n = LicznikZNumeru(numer, format);
    // Stored meanwhile by a desk of another numbering, which the counter does not tell: the proposal only.
    if (biezacy <= znany)
        return zajetyObok && n == znany;
    if (n < znany)
        return false;
    return n < biezacy || jest;
}

// First step of the save's transaction: locks the seller's numbering row, so that saves of the same
// numbering on several workstations follow one another, and reads the counter as it stands. A document
// whose number another workstation has taken meanwhile gets the first free number from it. True when
// the number changed (the document is then new).
bool Zapis::zablokujLicznik(const OpisRodziny& r, bool jest)
{
    zablokowany.clear();
    numerKolizji.clear();
    zajetyJako.clear();
    const QString kolumna = kolumnaLicznika(r);
    if (idNumeracji.isNull() || kolumna.isEmpty())
        return false;
    // A new sales document's number is checked by the lock's own statement (numerInnejRodziny takes it).
    const int biezacy =
        podnosiPrzyBlokadzie
            ? repo.ZablokujIPodniesLicznik(idNumeracji, kolumna,
                                           TabeleDokumentu(r.rodzina).sprzedaz ? numer : QString(), &kontekst)
            : repo.ZablokujLicznik(idNumeracji, kolumna);
    if (biezacy < 0)
        return false; // no numbering row: nothing to raise
    zablokowany = kolumna;
    licznikPrzed = biezacy;
    licznikTeraz = podnosiPrzyBlokadzie ? biezacy + 1 : biezacy;
    licznikUstawiony = false;
    nowyLicznik = biezacy + 1;
    if (!kolizja(kolumna, biezacy, jest))
        return false;
    const QDate data = o.DateTimePicker1->date();
    const QString podstawa = numer_faktury(LicznikZNumeru(numer, format), data, format);
    if (!numer.startsWith(podstawa))
        return false; // not a number of the pattern: stored under it, or refused by its key
    const QString sufiks = numer.mid(podstawa.size());
    const int wolny = WolnyLicznik(e, kolumna, biezacy, data, format, sufiks);
    numerKolizji = numer;
    numer = numer_faktury(wolny, data, format) + sufiks;
    nowyLicznik = wolny + 1;
    return true;
}

// Second step of the transaction, for a number new to the family's table: one number names one sales
// document, whatever its family. When a document of another family carries it, a new document takes the
// first number free in every family from its own counter, with its family's suffix, and true is returned;
// a stored document being renumbered is refused (OdmowaZapisu). A document saved over its own stored row
// keeps its number.
bool Zapis::numerInnejRodziny(const OpisRodziny& r, bool jest)
{
    const TabeleRodziny& t = TabeleDokumentu(r.rodzina);
    if (!t.sprzedaz || jest)
        return false;
    const QString tabela = repo.TabelaSprzedazyZNumerem(numer, t.naglowki, &kontekst);
    if (tabela.isEmpty())
        return false;
    const bool proforma = r.rodzina == Rodzina::Proforma;
    const QString rodzaj = o.CB_Rodzaj->currentText();
    const auto rodzina =
        RodzinaDlaOperacji(proforma ? OperacjaNumeru::ProformaZaznaczona : OperacjaNumeru::NowyDokument,
                           proforma, rodzaj, rodzaj, o.rozliczenie_zaliczek);
    if (wczytana || zablokowany.isEmpty() || !rodzina || rodzina->licznik != zablokowany)
        throw OdmowaZapisu(KomunikatNumeruInnejRodziny(numer, tabela, QString()));
    const QDate data = o.DateTimePicker1->date();
    const int wolny = WolnyLicznik(e, zablokowany, nowyLicznik - 1, data, format, rodzina->sufiks);
    numerKolizji = numer;
    zajetyJako = tabela;
    numer = numer_faktury(wolny, data, format) + rodzina->sufiks;
    nowyLicznik = wolny + 1;
    return true;
}

// The counter locked by zablokujLicznik takes its next value in the save's transaction; the numbering
// table shows it once the transaction is committed. A seller whose scheme is missing raises nothing.
void Zapis::podniesLicznik(const QString& kolumna)
{
    if (zablokowany.isEmpty())
        return;
    if (kolumna == zablokowany) {
        if (nowyLicznik != licznikTeraz)
            repo.UstawLicznik(idNumeracji, kolumna, nowyLicznik);
        licznikTeraz = nowyLicznik;
        licznikUstawiony = true;
    } else
        repo.PodniesLicznik(idNumeracji, kolumna);
}

int Zapis::licznikWBazie(const QString& kolumna)
{
    if (idNumeracji.isNull() || kolumna.isEmpty())
        return -1;
    return repo.Licznik(idNumeracji, kolumna);
}

int Zapis::licznik(const QString& kolumna)
{
    return e.Numeracje->lookup(QStringLiteral("ID_NUMERACJI"), {idNumeracji}, kolumna).toInt();
}

// The register's invoice list is read again to show the saved invoice. While its tab is hidden that
// waits until the tab is shown: re-reading every stored invoice at each save would make saving slower
// as the register grows, for a list nobody sees.
class OdswiezenieListy : public QObject
{
public:
    explicit OdswiezenieListy(TForm_MainFaktury& okno) : QObject(&okno), o(okno)
    {
        setObjectName(QStringLiteral("OdswiezenieListyFaktur"));
        o.TabSheet2->installEventFilter(this);
    }
    bool oczekuje = false;
    void odswiez()
    {
        oczekuje = false;
        k7::db::Query* l = o.Engine->L_Faktury;
        l->close();
        l->open();
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (oczekuje && ev->type() == QEvent::Show)
            PoZapisie(&o, originZapisu, [this] { odswiez(); });
        return QObject::eventFilter(obj, ev);
    }

private:
    TForm_MainFaktury& o;
};

void OdswiezListeFaktur(TForm_MainFaktury& o)
{
    if (!o.TabSheet2) {
        o.Engine->L_Faktury->close();
        o.Engine->L_Faktury->open();
        return;
    }
    auto* odswiezenie = static_cast<OdswiezenieListy*>(
        o.findChild<QObject*>(QStringLiteral("OdswiezenieListyFaktur"), Qt::FindDirectChildrenOnly));
    if (!odswiezenie)
        odswiezenie = new OdswiezenieListy(o);
    if (o.TabSheet2->isVisible())
        odswiezenie->odswiez();
    else
        odswiezenie->oczekuje = true;
}

void Zapis::poZapisie()
{
    if (o.checkCzysc->isChecked())
        o.btnNowaClick(o.btnZapisz);
}

// ---------------------------------------------------------------- the save of every family

// The steps every family takes, in this order: is the number stored, may it be overwritten, then in one
// transaction the stock, the counter and the header row, and the lines; after a stored document the stock
// list, the hints, the settlement file, the next number and the cleared editor.
bool Zapis::zapisz(const OpisRodziny& r)
{
    bool jest = false;
    try {
        jest = istnieje(r);
    } catch (const std::exception& blad) {
        ZglosBlad(&o.Okno(), r.originIstnienia, blad);
        if (!r.dalejPoBledzieIstnienia)
            return false;
    }
    wczytana = o.flaga_wydruku;
    if (r.licznik.isEmpty()) {
        // An invoice: the counter of its kind.
        const QString rodzaj = o.CB_Rodzaj->currentText();
        numeracja = RodzinaDlaOperacji(OperacjaNumeru::NowyDokument, false, rodzaj, rodzaj, false)
                        .value_or(RodzinaNumeru{QStringLiteral("AKTUALNY_NUMER"), QString()});
    }
    // A number another workstation has just taken is no stored document of this one's user: it is
    // saved under a new number instead of asking to overwrite. The counter is read after the number:
    // a save that stored the number has raised it by then.
    if (jest && kolizja(kolumnaLicznika(r), licznikWBazie(kolumnaLicznika(r)), jest))
        jest = false;
    else if (!pytanieONadpisanie(jest))
        return false;
    Table* f = r.naglowki ? e.*r.naglowki : nullptr;
    if (r.przygotuj)
        (this->*r.przygotuj)(r, jest);

    const QString numerPrzed = numer, staryPrzed = stary;
    const bool jestPrzed = jest;
    int proby = 0;
    const bool ok = wTransakcji(
        [&] {
            ++proby;
            kontekst = KontekstZapisu();
            numer = numerPrzed;
            stary = staryPrzed;
            jest = jestPrzed;
            poBlokadzie = false;
            dopisany = przemianowany = false;
            originKroku = r.originNaglowka;
            // All that needs no counter comes before its lock: the document and the statements, so that
            // the lock is held for the writes and the commit alone.
            const auto dokumentPod = [&](const QString& nr) {
                dokument = DokumentEdytora(o, rodzina, {nr, format, idSprzedawcy, idKontrahenta}, pozycje);
            };
            dokumentPod(numer);
            const bool zmieniaMagazynTeraz = zmieniaMagazyn && r.znakMagazynu != 0;
            podnosiPrzyBlokadzie = !jest && !wczytana;
            QSet<QString> towary;
            for (const PozycjaDokumentu& p : dokument.pozycje)
                if (p.ilosc != 0 && !p.idTowaru.isEmpty())
                    towary.insert(p.idTowaru);
            repo.PrzygotujZapis({.rodzina = r.rodzina,
                                 .licznik = idNumeracji.isNull() ? QString() : kolumnaLicznika(r),
                                 .podnies = podnosiPrzyBlokadzie,
                                 .nowy = !jest,
                                 .zmiana = jest || !stary.isEmpty(),
                                 .magazyn = zmieniaMagazynTeraz,
                                 .pozycje = int(dokument.pozycje.size()),
                                 .stawki = int(TabelaDokumentu(dokument).wiersze.size()),
                                 .towary = int(towary.size())});
            // A later try of a number that was free: its insert may have met the key of a document a desk
            // of another numbering stored meanwhile. A number taken so is renumbered as one taken with the
            // counter, or else refused: nothing is written over unasked.
            zajetyObok = false;
            if (proby > 1 && !jest)
                zajetyObok = repo.Istnieje(r.rodzina, numer);
            if (proby > 1 && !jest && !zajetyObok && numer == kluczZajety)
                throw k7::db::ELockTimeout(
                    QStringLiteral("the key %1 is held by a transaction still running").arg(numer));
            if (zablokujLicznik(r, jest)) {
                jest = false;
                stary.clear();
            } else if (zajetyObok) {
                throw OdmowaZapisu(
                    QStringLiteral("Inne stanowisko zapisało w międzyczasie dokument o numerze "
                                   "%1. Ten dokument nie został zapisany: zmień jego numer albo "
                                   "zapisz go ponownie, aby odpowiedzieć na pytanie o "
                                   "nadpisanie.")
                        .arg(numer));
            }
            if (numerInnejRodziny(r, jest))
                stary.clear();
            poBlokadzie = true;
            if (dokument.naglowek.numer != numer)
                dokumentPod(numer);
            originKroku = r.originNaglowka;
            (this->*r.zapiszNaglowek)(r, f, jest);
            // A raise the lock made that this save did not take goes back.
            if (!zablokowany.isEmpty() && !licznikUstawiony && licznikTeraz != licznikPrzed)
                repo.UstawLicznik(idNumeracji, zablokowany, licznikPrzed);
            if (!r.originPozycji.isEmpty())
                originKroku = r.originPozycji;
            repo.ZapiszPozycje(dokument, &kontekst);
            // The goods rows are shared by every workstation, whatever its numbering: locked last, they
            // are held for the commit alone.
            if (zmieniaMagazynTeraz)
                zmianaMagazynu(r.znakMagazynu);
            // On a database of this machine alone they cost no round trip: read here, they need no
            // transaction of their own.
            if (!repo.przezSerwer())
                wierszePoZapisie(r, f);
        },
        {f});
    // A save rolled back changed nothing: a loaded invoice saved again still writes over its own row.
    if (!ok)
        return false;
    if (repo.przezSerwer())
        odczytajPoZapisie(r, f);
    if (r.zapominaWczytany)
        o.wczytany_numer.clear();
    // Said before what follows: a failure there must not leave the user doubting the stored document.
    o.Okno().SetStatusPanel(2, QStringLiteral("Zapisano: %1 nr %2").arg(rodzajDoStatusu, numer));
    PoZapisie(&o.Okno(), r.originPoZapisie, [&] {
        const int wiersz = numeracjaPoZapisie.isEmpty() || !e.Numeracje->isActive()
                               ? -1
                               : e.Numeracje->findRow(QStringLiteral("ID_NUMERACJI"), {idNumeracji});
        if (wiersz < 0 || !e.Numeracje->takeStoredValues(wiersz, numeracjaPoZapisie))
            e.Numeracje->refresh();
        // The family's list shows the stored row, the current one as after its own post: the row as
        // stored joins the rows read, or, where it cannot be placed so, the list is read again.
        if (f && f->isActive() &&
            (naglowekPoZapisie.isEmpty() ||
             !f->showStoredRow(naglowekPoZapisie, dopisany, nastepnyPoZapisie))) {
            f->refresh();
            f->locate(TabeleDokumentu(r.rodzina).kolumnaNumeru, numer);
        }
        if (!numerKolizji.isEmpty()) {
            o.ED_NrFaktury->setText(numer);
            if (zajetyJako.isEmpty())
                Uwaga(QStringLiteral("Inne stanowisko zapisało w tej samej chwili dokument o numerze %1. Ten "
                                     "dokument zapisano pod numerem %2.")
                          .arg(numerKolizji, numer));
            else
                Uwaga(KomunikatNumeruInnejRodziny(numerKolizji, zajetyJako, numer));
        }
        if (zmieniaMagazyn && r.znakMagazynu != 0)
            PokazStany(*e.Towary, stany);
        if (r.podpowiedzUwag && !o.ED_Uwagi->text().isEmpty())
            o.lbPodpowiedz->addItem(o.ED_Uwagi->text());
        // A settlement file that cannot be written is reported; the advance stays stored.
        if (r.plikZaliczek)
            ZapiszRozliczenieZaliczki(numer, LicznikZNumeru(numer, format), o.rozliczenie_zaliczek);
        if (r.nastepnyNumer)
            (this->*r.nastepnyNumer)(r);
        // What the editor now shows is held by the save.
        o.ZapamietajDokument();
        poZapisie();
    });
    // The document is stored, whatever became of the steps after it.
    return true;
}

void Zapis::wierszePoZapisie(const OpisRodziny& r, Table* f)
{
    numeracjaPoZapisie = zablokowany.isEmpty() ? QVariantMap() : repo.WierszNumeracji(idNumeracji);
    naglowekPoZapisie =
        f && f->isActive() && !przemianowany ? repo.WierszNaglowka(r.rodzina, numer) : QVariantMap();
    // A list in the order of a text: where the engine's collation puts the row, by the row after it.
    nastepnyPoZapisie = naglowekPoZapisie.isEmpty() ? std::nullopt : f->followingKey(naglowekPoZapisie);
}

void Zapis::odczytajPoZapisie(const OpisRodziny& r, Table* f)
{
    // After the commit, in a read-only transaction of their own: read before it, under the counter's
    // lock, they would keep every other workstation of the numbering waiting. The rows as committed, which
    // the lists then take without being read again; where they cannot be read, the lists are read again.
    try {
        k7::db::TransactionGuard odczyt(*e.DB, k7::db::TransactionGuard::Nesting::Refuse,
                                        Connection::Isolation::ReadCommittedReadOnly);
        wierszePoZapisie(r, f);
        odczyt.commit();
    } catch (const std::exception&) {
        numeracjaPoZapisie.clear();
        naglowekPoZapisie.clear();
        nastepnyPoZapisie.reset();
    }
}

const OpisRodziny& Zapis::opis(RodzinaZapisu rodzina)
{
    static const OpisRodziny faktura{
        .rodzina = Rodzina::Faktura,
        .naglowki = &TForm_Engine_FireBird::Faktury,
        .znakMagazynu = -1,
        .zapominaWczytany = true,
        .podpowiedzUwag = true,
        .originIstnienia = QStringLiteral("btnZapiszClick() Numerowanie0c"),
        .dalejPoBledzieIstnienia = true,
        .originPozycji = QStringLiteral("btnZapiszClick() Zapis pozycji faktury"),
        .przygotuj = &Zapis::przygotujFakture,
        .zapiszNaglowek = &Zapis::naglowekFaktury,
        .nastepnyNumer = &Zapis::numerPoFakturze,
    };
    static const OpisRodziny proforma{
        .rodzina = Rodzina::Proforma,
        .licznik = QStringLiteral("NRFAKTURYPR"),
        .naglowki = &TForm_Engine_FireBird::Faktury_proforma,
        .podpowiedzUwag = true,
        .originIstnienia = QStringLiteral("Zapisz()"),
        .originNaglowka = QStringLiteral("Zapisz()"),
        .originPoZapisie = QStringLiteral("Zapisz()"),
        .zapiszNaglowek = &Zapis::naglowekProformy,
        .nastepnyNumer = &Zapis::numerPoProformie,
    };
    static const OpisRodziny zaliczkowa{
        .rodzina = Rodzina::Zaliczkowa,
        .licznik = QStringLiteral("NRFAKTURYZAL"),
        .naglowki = &TForm_Engine_FireBird::Faktury_zal,
        .znakMagazynu = -1,
        .plikZaliczek = true,
        .zapiszNaglowek = &Zapis::naglowekZaliczkowej,
    };
    static const OpisRodziny zakupowa{
        .rodzina = Rodzina::Zakupowa,
        .licznik = QStringLiteral("NR_ZAK"),
        .naglowki = &TForm_Engine_FireBird::Zakupowe,
        .znakMagazynu = +1,
        .zapiszNaglowek = &Zapis::naglowekZakupowej,
        .nastepnyNumer = &Zapis::numerPoZakupowej,
    };
    switch (rodzina) {
    case RodzinaZapisu::Proforma:
        return proforma;
    case RodzinaZapisu::Zaliczkowa:
        return zaliczkowa;
    case RodzinaZapisu::Zakupowa:
        return zakupowa;
    case RodzinaZapisu::Faktura:
        break;
    }
    return faktura;
}

// The header row of a document stored under its own number: the stored row when there is one, else a
// new row, for which the family's counter rises.
void Zapis::wierszNaglowka(bool jest, const QString& kolumnaLicznika)
{
    if (jest && repo.ZmienNaglowek(dokument, numer, &kontekst))
        return;
    podniesLicznik(kolumnaLicznika);
    dopisz();
}

// ---------------------------------------------------------------- invoice

// The counter of the invoice's kind, and the row written: the stored invoice of this number when there
// is one (its overwrite was allowed); else the loaded invoice, which thus takes the new number; else a
// new row.
void Zapis::przygotujFakture(const OpisRodziny&, bool jest)
{
    const QString rodzaj = o.CB_Rodzaj->currentText();
    numeracja = RodzinaDlaOperacji(OperacjaNumeru::NowyDokument, false, rodzaj, rodzaj, false)
                    .value_or(RodzinaNumeru{QStringLiteral("AKTUALNY_NUMER"), QString()});
    stary.clear();
    if (jest)
        stary = numer;
    else if (wczytana)
        stary = o.wczytany_numer.isEmpty() ? numer : o.wczytany_numer;
}

void Zapis::naglowekFaktury(const OpisRodziny& r, Table*, bool)
{
    if (!wczytana)
        podniesLicznik(numeracja.licznik);
    // The stored row written over takes the document's number.
    const bool zmieniony = !stary.isEmpty() && repo.ZmienNaglowek(dokument, stary, &kontekst);
    if (!zmieniony)
        dopisz();
    originKroku = QStringLiteral("btnZapiszClick() Czyszczenie pozycji");
    // A renumbered invoice takes its lines along.
    przemianowany = zmieniony && stary != numer;
    if (przemianowany)
        repo.UsunPozycje(Rodzina::Faktura, stary);
}

void Zapis::numerPoFakturze(const OpisRodziny&)
{
    // The editor stays on the stored invoice, under the number it was stored with: a printout made now
    // carries that number, and saving it again updates it in place instead of storing its content once
    // more as a new invoice. "Nowa" (or "Czyść po zapisie/wydruku") starts the next one.
    o.ED_NrFaktury->setText(numer);
    o.wczytany_numer = numer;
    o.flaga_wydruku = true;
    OdswiezListeFaktur(o.Okno());
}

// ---------------------------------------------------------------- pro forma

void Zapis::naglowekProformy(const OpisRodziny& r, Table*, bool jest)
{
    if (!wczytana)
        podniesLicznik(r.licznik);
    // A stored pro forma is written over (nothing when it is gone meanwhile); a new one is added.
    if (jest)
        repo.ZmienNaglowek(dokument, numer, &kontekst);
    else
        dopisz();
}

void Zapis::numerPoProformie(const OpisRodziny&)
{
    // The table shows the stored row already (see zapisz); one closed is opened with it.
    if (!e.Faktury_proforma->isActive())
        e.Faktury_proforma->open();
    // As after an invoice: the editor stays on the stored pro forma and its number.
    o.ED_NrFaktury->setText(numer);
    o.flaga_wydruku = true;
}

// ---------------------------------------------------------------- advance invoice

void Zapis::naglowekZaliczkowej(const OpisRodziny& r, Table*, bool jest)
{
    wierszNaglowka(jest, r.licznik);
}

// ---------------------------------------------------------------- purchase invoice

void Zapis::naglowekZakupowej(const OpisRodziny& r, Table*, bool jest)
{
    wierszNaglowka(jest, r.licznik);
}

void Zapis::numerPoZakupowej(const OpisRodziny& r)
{
    if (!o.checkCzysc->isChecked())
        o.ED_NrFaktury->setText(numer_faktury(licznik(r.licznik), o.DateTimePicker1->date(), format) +
                                QStringLiteral("/ZAK"));
}

// A document nobody could find again is not stored: one without a number, or a new one whose number the
// seller's pattern cannot read back (its counter part would be lost). A stored document loaded for
// editing keeps the number it has, and a purchase invoice stores no counter part.
bool Zapis::numerDoZapisu()
{
    const bool numeracja = jestNumeracja;
    if (numer.trimmed().isEmpty()) {
        Uwaga(numeracja ? QStringLiteral("Dokument nie ma numeru. Wpisz numer dokumentu.")
                        : edytor::BrakNumeracji);
        return false;
    }
    if (!o.flaga_wydruku && rodzina != RodzinaZapisu::Zakupowa && LicznikZNumeru(numer, format) < 0) {
        Uwaga(numeracja ? QStringLiteral("Numer \"%1\" nie pasuje do formatu numeracji \"%2\". Popraw numer "
                                         "albo format w zakładce \"Administracja\".")
                              .arg(numer, format)
                        : edytor::BrakNumeracji);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- entry

bool Zapis::wykonaj()
{
    // Every check of the document before anything is read for the save or written: a failed one stops
    // the save here. Texts the database cannot hold are refused (or cut) first.
    rodzina = RodzinaDokumentu(o.checkProforma->isChecked(), o.CB_Rodzaj->currentText());
    if (!SprawdzTekstyDokumentu(o, rodzina))
        return false;
    if (!sprawdzIWyszukaj())
        return false;
    numer = o.ED_NrFaktury->text();
    if (!numerDoZapisu())
        return false;
    pozycje = PozycjeRobocze(o);
    zmieniaMagazyn = o.Okno().Uslugi().ustawienia->Ustawienia().wersjaMagazynowa && !o.flaga_wydruku &&
                     o.ED_Wplacono2->isHidden() && rodzina != RodzinaZapisu::Proforma;
    return zapisz(opis(rodzina));
}

} // namespace

bool ZapiszDokument(TTabWystaw& okno)
{
    // A date still being typed is taken, or refused by name, before any date is read.
    if (!k7::acceptTypedDates(&okno))
        return false;
    // A rate or a paid amount that is no number stops the save by the box's name, before anything else;
    // what is stored as paid is what the same reader gives.
    for (auto [pole, etykieta] : {std::pair{okno.ED_Kurs, QStringLiteral("Kurs")},
                                  std::pair{okno.ED_Wplacono, QStringLiteral("Wpłacono")}})
        if (double v = 0; !pole->text().trimmed().isEmpty() && !k7::readNumber(pole, etykieta, v))
            return false;
    if (okno.do_zaplaty < 0) {
        k7::messageBox(QStringLiteral("Uwaga"),
                       QStringLiteral("Pole \"Wpłacono\": kwota wpłacona nie może być ujemna."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        okno.ED_Wplacono->setFocus();
        okno.ED_Wplacono->selectAll();
        return false;
    }
    try {
        // Read before the save: a cleared editor may show another kind afterwards.
        const QString rodzaj = okno.checkProforma->isChecked() ? QStringLiteral("faktura pro forma")
                                                               : okno.CB_Rodzaj_Tmp->currentText();
        Zapis zapis(okno, rodzaj);
        return zapis.wykonaj();
    } catch (const std::exception& blad) {
        ZglosBlad(&okno.Okno(), originZapisu, blad);
    }
    return false;
}

// ---------------------------------------------------------------- change detection

bool SaZmianyWDokumencie(TTabWystaw& o)
{
    TForm_Engine_FireBird& e = *o.Okno().Engine;
    Table* f = e.Faktury;
    const auto pole = [f](const char* n) { return f->fieldByName(QLatin1String(n)); };
    const auto kwota = [](double v) { return k7::floatToStrF(v, k7::FloatFormat::Number, 15, 2); };
    const auto data = [](const QDate& d) { return k7::dateToStr(d); };
    bool zmiany = false;
    const auto porownaj = [&zmiany](const auto& a, const auto& b) {
        if (!(a == b))
            zmiany = true;
    };
    porownaj(pole("NR_FAKTURY")->asString(), o.ED_NrFaktury->text());
    porownaj(pole("ID_KONTRAHENTA")->asString(), o.CB_Kontrahenci->currentText());
    porownaj(pole("RODZAJ")->asInteger(), o.CB_Rodzaj->currentIndex());
    porownaj(kwota(pole("NETTO")->asFloat()), kwota(o.suma_netto));
    porownaj(kwota(pole("WARTOSCVAT")->asFloat()), kwota(o.suma_vat));
    porownaj(kwota(pole("BRUTTO")->asFloat()), kwota(o.suma_brutto));
    porownaj(data(pole("DATA_WYST")->asDate()), data(o.DateTimePicker1->date()));
    porownaj(data(pole("DATA_PL")->asDate()), data(o.DateTimePicker2->date()));
    porownaj(data(pole("DATA_SP")->asDate()), data(o.DateTimePicker3->date()));
    if (pole("TERMIN_PL")->asString() != QLatin1String("Dzisiaj"))
        porownaj(pole("TERMIN_PL")->asString(), o.CB_TerminPl->currentText());
    porownaj(pole("FORMA_PL")->asString(), o.CB_FormaPl->currentText());
    porownaj(pole("ZAMOWIENIE")->asString(), o.ED_Zamowienie->text());
    porownaj(pole("MIES_SP")->asInteger(), o.checkMs->isChecked() ? 1 : 0);
    porownaj(pole("WPLACONO")->asFloat(), o.do_zaplaty);
    porownaj(k7::floatToStrF(pole("POZOSTALO")->asFloat(), k7::FloatFormat::Fixed, 15, 2),
             k7::floatToStrF(o.pozostalo, k7::FloatFormat::Fixed, 15, 2));
    porownaj(pole("MIEJSCE_WYST")->asString(), o.ED_MiejscWyst->text());
    porownaj(pole("UWAGI")->asString(), o.ED_Uwagi->text());
    porownaj(pole("WALUTA")->asString(), Waluta(o.CB_Waluta->currentText()));
    porownaj(k7::floatToStr(pole("KURS")->asFloat()), o.ED_Kurs->text());
    if (zmiany)
        return true;

    // Both sides are walked in the order of their positions: the engine's natural order of rows is not
    // that of their insertion once rows have been deleted, and would make equal lines look changed.
    Query* q = e.Q_Pozycje;
    Table* p = o.Okno().pozycje;
    const QString porzadekQ = q->indexFieldNames();
    const QString porzadekP = p->indexFieldNames();
    const auto zamknij = [&] {
        p->close();
        q->close();
        p->setIndexFieldNames(porzadekP);
        q->setIndexFieldNames(porzadekQ);
    };
    try {
        q->close();
        q->setSql(QStringLiteral("SELECT * FROM Wyst_pozycje WHERE Nr_faktury=:Nr_faktury"));
        q->paramByName(QStringLiteral("Nr_faktury"))->setValue(o.ED_NrFaktury->text());
        q->setIndexFieldNames(QStringLiteral("LP"));
        q->open();
        p->close();
        p->setIndexFieldNames(QStringLiteral("LP"));
        p->open();
        int ile = 0;
        for (p->first(); !p->eof(); p->next())
            ++ile;
        if (ile != q->recordCount()) {
            zmiany = true;
        } else {
            q->first();
            for (p->first(); !p->eof() && !q->eof(); p->next(), q->next())
                if (p->fieldByName(QStringLiteral("NAZWA"))->asString() !=
                    q->fieldByName(QStringLiteral("NAZWA"))->asString())
                    zmiany = true;
        }
        zamknij();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&o.Okno(), QStringLiteral("SprawdzCzySaZmianyWrekordzieZebyNadpisac()"), blad, true);
        try {
            zamknij();
        } catch (const std::exception&) {
        }
    }
    return zmiany;
}
