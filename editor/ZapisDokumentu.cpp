#include "editor/ZapisDokumentu.h"

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/BledyPolaczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Numeracja.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisEdytora.h"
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
    bool pytanieONadpisanie(const OpisRodziny& r, bool& istnieje);
    bool istnieje(const OpisRodziny& r);
    bool numerDoZapisu();
    QString kolumnaLicznika(const OpisRodziny& r) const;
    int licznik(const QString& kolumna);
    int licznikWBazie(const QString& kolumna); // -1: no numbering row
    void poZapisie();
    // What the editor shows after a save that stored nothing: the data sets that may have seen its writes
    // read again, the refusal or failure told under the origin of its step.
    void poNieudanym(const OpisRodziny& r, const WynikZapisuEdytora& w, Table* f);

    static const OpisRodziny& opis(RodzinaZapisu rodzina);
    bool zapisz(const OpisRodziny& r);

    void numerPoFakturze(const OpisRodziny& r);
    void numerPoProformie(const OpisRodziny& r);
    void numerPoZakupowej(const OpisRodziny& r);

    TTabWystaw& o;
    TForm_Engine_FireBird& e;
    RepozytoriumDokumentow repo;
    QString rodzajDoStatusu;
    RodzinaZapisu rodzina = RodzinaZapisu::Faktura;
    QString numer;
    QString idSprzedawcy, idKontrahenta;
    QVariant idNumeracji;
    QString format;
    std::vector<PozycjaZapisu> pozycje;
    bool zmieniaMagazyn = false;
    bool wczytana = false;   // the editor shows a stored document (flaga_wydruku at the start)
    RodzinaNumeru numeracja; // an invoice's counter and number suffix, by its kind

    // The counters of the seller's numbering row as this workstation knew them when it proposed the
    // number (before the save read them again); another workstation's saves since show as a rise.
    QHash<QString, int> widziane;
    bool jestNumeracja = false; // the seller's numbering row exists
    // Whether the number read with the parties was stored then (or the failure of that check).
    QString sprawdzonyNumer;
    bool sprawdzonyJest = false;
    std::exception_ptr bladIstnienia;
    std::optional<qint64> nadpisywany; // the stored document the user agreed to write over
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

// The overwrite question, naming the stored document; false when the user keeps it (Enter does). Asked
// before anything is written, so declining leaves the database, the stock included, exactly as it was. The
// identity of the document named is what the save may write over; one gone since the check leaves the
// number free.
bool Zapis::pytanieONadpisanie(const OpisRodziny& r, bool& jest)
{
    nadpisywany.reset();
    if (!jest)
        return true;
    const std::optional<ZapisanyDokument> zapisany = CzytajZapisany(*e.DB, r.rodzina, numer);
    if (!zapisany) {
        jest = false;
        return true;
    }
    nadpisywany = zapisany->tozsamosc;
    if (!o.Okno().Uslugi().ustawienia->Ustawienia().ostrzegajPrzedNadpisaniem)
        return true;
    return k7::messageBox(QStringLiteral("Pytanie"), PytanieONadpisanie(zapisany), k7::MessageIcon::None,
                          k7::MessageButton::Yes | k7::MessageButton::No,
                          k7::MessageButton::No) == k7::MessageButton::Yes;
}

QString Zapis::kolumnaLicznika(const OpisRodziny& r) const
{
    return r.licznik.isEmpty() ? numeracja.licznik : r.licznik;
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

void Zapis::poNieudanym(const OpisRodziny& r, const WynikZapisuEdytora& w, Table* f)
{
    if (w.poBlokadzie)
        for (DataSet* ds : {static_cast<DataSet*>(f), static_cast<DataSet*>(e.Numeracje),
                            static_cast<DataSet*>(e.Towary)})
            try {
                if (ds && ds->isActive()) {
                    ds->cancel();
                    ds->refresh();
                }
            } catch (const std::exception&) {
            }
    if (!w.blad) {
        Uwaga(w.odmowa);
        return;
    }
    QString origin = r.originNaglowka;
    if (w.etap == EtapZapisu::Czyszczenie)
        origin = QStringLiteral("btnZapiszClick() Czyszczenie pozycji");
    else if (w.etap == EtapZapisu::Pozycje && !r.originPozycji.isEmpty())
        origin = r.originPozycji;
    else if (w.etap == EtapZapisu::Magazyn)
        origin = originZapisu;
    try {
        std::rethrow_exception(w.blad);
    } catch (const std::exception& blad) {
        // Waited as long as a save may for another desk's transaction, or another workstation changed or
        // deleted a row of this save meanwhile: the editor keeps the document for a save a moment later.
        if (w.rodzajBledu == PoBledzieZapisu::Blokada || w.rodzajBledu == PoBledzieZapisu::Konflikt) {
            ObslugaWyjatku(&o.Okno(), origin, blad, false);
            Uwaga(w.odmowa);
        } else {
            ZglosBlad(&o.Okno(), origin, blad);
        }
    }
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
    // What the command needs, settled here: the parties, the counter the number was proposed from, the
    // overwrite answer.
    ZapisEdytora z;
    z.format = format;
    z.data = o.DateTimePicker1->date();
    z.idNumeracji = idNumeracji;
    z.licznik = kolumnaLicznika(r);
    z.widziane = widziane;
    z.wczytana = wczytana;
    // A number another workstation has just taken is no stored document of this one's user: it is
    // saved under a new number instead of asking to overwrite. The counter is read after the number:
    // a save that stored the number has raised it by then.
    if (jest && KolizjaZapisuEdytora(z, numer, licznikWBazie(z.licznik), jest))
        jest = false;
    else if (!pytanieONadpisanie(r, jest))
        return false;
    Table* f = r.naglowki ? e.*r.naglowki : nullptr;
    z.jest = jest;
    // An invoice writes over the stored invoice of its number when there is one (its overwrite was
    // allowed); else over the loaded invoice, which thus takes the new number; else it is a new row.
    if (r.rodzina == Rodzina::Faktura)
        z.stary = jest ? numer : wczytana ? (o.wczytany_numer.isEmpty() ? numer : o.wczytany_numer) : QString();
    const bool proforma = r.rodzina == Rodzina::Proforma;
    const QString rodzaj = o.CB_Rodzaj->currentText();
    if (const auto inna =
            RodzinaDlaOperacji(proforma ? OperacjaNumeru::ProformaZaznaczona : OperacjaNumeru::NowyDokument,
                               proforma, rodzaj, rodzaj, o.rozliczenie_zaliczek))
        z.licznikInnejRodziny = std::pair{inna->licznik, inna->sufiks};
    z.znakMagazynu = zmieniaMagazyn ? r.znakMagazynu : 0;
    z.naglowekDlaListy = f && f->isActive();
    // A list in the order of a text: where the engine's collation puts the row, by the row after it.
    if (z.naglowekDlaListy)
        z.kluczNastepnego = [f](const QVariantMap& naglowek) { return f->followingKey(naglowek); };
    try {
        z.dokument = DokumentEdytora(o, rodzina, {numer, format, idSprzedawcy, idKontrahenta}, pozycje);
    } catch (const std::exception& blad) {
        ZglosBlad(&o.Okno(), r.originNaglowka, blad);
        return false;
    }
    // The stored document the editor holds is named by its identity: the save writes over it, or moves it,
    // only while its number holds it.
    if (o.trzymany.tabela == TabeleDokumentu(r.rodzina).naglowki && !o.trzymany.numer.isEmpty()) {
        z.wczytany = o.trzymany.numer;
        z.dokument.tozsamosc = o.trzymany.tozsamosc;
    }
    z.nadpisywany = nadpisywany;
    const WynikZapisuEdytora w = ZapiszDokumentEdytora(*e.DB, z);
    o.ponowienia_zapisu += w.ponowienia;
    // A save rolled back changed nothing: a loaded invoice saved again still writes over its own row.
    if (!w.zapisany) {
        poNieudanym(r, w, f);
        return false;
    }
    numer = w.numer;
    o.trzymany = {TabeleDokumentu(r.rodzina).naglowki, numer.trimmed(), w.tozsamosc};
    if (r.zapominaWczytany)
        o.wczytany_numer.clear();
    // Said before what follows: a failure there must not leave the user doubting the stored document.
    o.Okno().SetStatusPanel(2, QStringLiteral("Zapisano: %1 nr %2").arg(rodzajDoStatusu, numer));
    PoZapisie(&o.Okno(), r.originPoZapisie, [&] {
        const int wiersz = w.numeracja.isEmpty() || !e.Numeracje->isActive()
                               ? -1
                               : e.Numeracje->findRow(QStringLiteral("ID_NUMERACJI"), {idNumeracji});
        if (wiersz < 0 || !e.Numeracje->takeStoredValues(wiersz, w.numeracja))
            e.Numeracje->refresh();
        // The family's list shows the stored row, the current one as after its own post: the row as
        // stored joins the rows read, or, where it cannot be placed so, the list is read again.
        if (f && f->isActive() &&
            (w.naglowek.isEmpty() || !f->showStoredRow(w.naglowek, w.dopisany, w.nastepny))) {
            f->refresh();
            f->locate(TabeleDokumentu(r.rodzina).kolumnaNumeru, numer);
        }
        if (!w.numerKolizji.isEmpty()) {
            o.ED_NrFaktury->setText(numer);
            if (w.zajetyJako.isEmpty())
                Uwaga(QStringLiteral("Inne stanowisko zapisało w tej samej chwili dokument o numerze %1. Ten "
                                     "dokument zapisano pod numerem %2.")
                          .arg(w.numerKolizji, numer));
            else
                Uwaga(KomunikatNumeruInnejRodziny(w.numerKolizji, w.zajetyJako, numer));
        }
        if (zmieniaMagazyn && r.znakMagazynu != 0)
            PokazStany(*e.Towary, w.stany);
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
        .nastepnyNumer = &Zapis::numerPoProformie,
    };
    static const OpisRodziny zaliczkowa{
        .rodzina = Rodzina::Zaliczkowa,
        .licznik = QStringLiteral("NRFAKTURYZAL"),
        .naglowki = &TForm_Engine_FireBird::Faktury_zal,
        .znakMagazynu = -1,
        .plikZaliczek = true,
    };
    static const OpisRodziny zakupowa{
        .rodzina = Rodzina::Zakupowa,
        .licznik = QStringLiteral("NR_ZAK"),
        .naglowki = &TForm_Engine_FireBird::Zakupowe,
        .znakMagazynu = +1,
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

// ---------------------------------------------------------------- invoice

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

void Zapis::numerPoProformie(const OpisRodziny&)
{
    // The table shows the stored row already (see zapisz); one closed is opened with it.
    if (!e.Faktury_proforma->isActive())
        e.Faktury_proforma->open();
    // As after an invoice: the editor stays on the stored pro forma and its number.
    o.ED_NrFaktury->setText(numer);
    o.flaga_wydruku = true;
}

// ---------------------------------------------------------------- purchase invoice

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
