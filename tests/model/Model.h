#pragma once

// A reference model of a business's sales documents and purchases, written from the VAT act and the book's
// rules alone: invoices, their corrections, advance chains, cash receipts and purchase invoices, in złoty
// or a currency quoted per its unit, in exact integer grosze. It
// shares no code with the program, so that its figures are an independent check of the program's.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace model {

using Grosze = std::int64_t;

// What was issued stands: a deletion or change that a later document builds on is refused, and the paid
// flag a receipt or the program set follows what is due after any change of its chain. On by default;
// K7_MODEL_WYDANE=0 (or setting it false) leaves the model as a program without these refusals runs: an
// action that only they would refuse is then not done at all, and the flag a receipt set stays.
inline bool& wydaneStoi()
{
    static bool w = [] {
        const char* e = std::getenv("K7_MODEL_WYDANE");
        return !(e && std::string(e) == "0");
    }();
    return w;
}

// Half a unit away from zero: num / den rounded to a whole number.
inline Grosze zaokraglij(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const __int128 q = (num >= 0 ? (2 * num + den) : (2 * num - den)) / (2 * den);
    return static_cast<Grosze>(q);
}

// A rate's text as stored ("23", "8", "5", "0") and its percent.
inline int procent(const std::string& vat)
{
    return vat == "23" ? 23 : vat == "8" ? 8 : vat == "5" ? 5 : 0;
}

// One line: a whole quantity times a unit price in grosze of the document's currency, net or gross as
// the document's basis says.
struct Linia
{
    std::string vat;
    int ilosc = 1;
    Grosze cena = 0;
    Grosze wartosc() const { return Grosze(ilosc) * cena; }
};

struct Wiersz
{
    Grosze netto = 0, vat = 0;
    Grosze brutto() const { return netto + vat; }
};
// A rate table: one row per rate text, in the document's currency.
using Tabela = std::map<std::string, Wiersz>;

// The tax of a rate on its sum, rounded once: the net sum × rate, or on the gross basis the gross sum ×
// rate / (100 + rate) with the net the rest.
inline Tabela tabelaStawek(const std::vector<Linia>& linie, bool odBrutto)
{
    std::map<std::string, Grosze> sumy;
    for (const Linia& l : linie)
        sumy[l.vat] += l.wartosc();
    Tabela t;
    for (const auto& [vat, suma] : sumy) {
        const int p = procent(vat);
        Wiersz w;
        if (odBrutto) {
            w.vat = zaokraglij(__int128(suma) * p, 100 + p);
            w.netto = suma - w.vat;
        } else {
            w.netto = suma;
            w.vat = zaokraglij(__int128(suma) * p, 100);
        }
        t[vat] = w;
    }
    return t;
}

inline Wiersz suma(const Tabela& t)
{
    Wiersz s;
    for (const auto& [vat, w] : t) {
        s.netto += w.netto;
        s.vat += w.vat;
    }
    return s;
}

// After less before, rate by rate; a rate on one side only stands against zero.
inline Tabela roznica(const Tabela& po, const Tabela& przed)
{
    Tabela r;
    for (const auto& [vat, w] : po)
        r[vat] = w;
    for (const auto& [vat, w] : przed) {
        r[vat].netto -= w.netto;
        r[vat].vat -= w.vat;
    }
    return r;
}

// A currency and the units its rate is quoted for (1 EUR, but 100 HUF).
struct Waluta
{
    std::string kod = "PLN";
    int jednostka = 1;
    bool operator==(const Waluta&) const = default;
};
// The currencies the documents are written in; the first is the złoty.
inline const std::vector<Waluta>& waluty()
{
    static const std::vector<Waluta> w{{"PLN", 1}, {"EUR", 1}, {"HUF", 100}};
    return w;
}

// A rate of exchange in ten-thousandths of a złoty per `jednostka` units (4,3012 = 43012): złoty of an
// amount = amount × rate ÷ unit, rounded once.
inline Grosze naZlote(Grosze kwota, int kurs, int jednostka)
{
    return zaokraglij(__int128(kwota) * kurs, __int128(10000) * jednostka);
}

// Each rate row converted on its own.
inline Tabela wZlotych(const Tabela& t, int kurs, int jednostka)
{
    Tabela z;
    for (const auto& [vat, w] : t)
        z[vat] = {naZlote(w.netto, kurs, jednostka), naZlote(w.vat, kurs, jednostka)};
    return z;
}

// The split of an advance received (gross) over the order's rates in the proportion of the order's gross,
// the rates in the order of their first line; each share but the last rounded, the last the rest; the
// tax of a share drawn from it.
inline Tabela podzialZaliczki(const std::vector<Linia>& linie, Grosze otrzymano)
{
    const Tabela zamowienie = tabelaStawek(linie, false);
    std::vector<std::string> kolejnosc;
    for (const Linia& l : linie)
        if (std::find(kolejnosc.begin(), kolejnosc.end(), l.vat) == kolejnosc.end())
            kolejnosc.push_back(l.vat);
    Grosze calosc = 0;
    for (const auto& [vat, w] : zamowienie)
        calosc += w.brutto();
    Tabela t;
    Grosze rozdzielono = 0;
    for (std::size_t i = 0; i < kolejnosc.size(); ++i) {
        const std::string& vat = kolejnosc[i];
        const Grosze brutto = i + 1 == kolejnosc.size() ? otrzymano - rozdzielono
                              : calosc == 0
                                  ? 0
                                  : zaokraglij(__int128(otrzymano) * zamowienie.at(vat).brutto(), calosc);
        rozdzielono += brutto;
        const int p = procent(vat);
        const Grosze podatek = zaokraglij(__int128(brutto) * p, 100 + p);
        t[vat] = {brutto - podatek, podatek};
    }
    return t;
}

// ---- the documents

struct Faktura
{
    std::string id; // the model's own name ("F1")
    int dzien = 1;  // issue day of the month
    bool odBrutto = false;
    int kurs = 10000; // 1 for złoty
    Waluta waluta;
    std::vector<Linia> linie{};
    bool usunieta = false;
    // Marked paid: by a receipt or a correction that left nothing to pay; then nothing is due, whatever the
    // amounts say (the buyer may have paid by a transfer the program does not know of).
    bool zaplacona = false;
    bool reczna = false; // the flag was ticked by hand (or stands from an older release): it stays
    // The goods issued by printed packing lists: line position -> the quantity that left the warehouse.
    std::map<int, int> wydane{};
    // The payment term in days from the issue (0: on the day of issue): the due date the buyer agreed to.
    int termin = 14;
};

struct Korekta
{
    std::string id, faktura;
    int dzien = 1;
    std::vector<Linia> linie; // the state after it
    Tabela roznice;           // its own change, as stored at its save
    bool usunieta = false;
};

// A cash receipt: what the buyer handed over, and the change the cashier handed back at the till (what
// was handed over beyond what was due then). The seller holds the difference: that is what it paid.
struct Wplata
{
    std::string id, faktura;
    Grosze kwota = 0;
    bool usunieta = false;
    Grosze reszta = 0;
    Grosze zatrzymano() const { return kwota - reszta; }
};

// An advance invoice of an order (the chain is named after its first advance): the amount received, or
// the chain's final settlement.
struct Zaliczka
{
    std::string id, lancuch;
    int dzien = 1;
    Grosze otrzymano = 0; // an advance: the gross received
    bool koncowa = false;
    std::vector<Linia> zamowienie; // the whole order, net basis, in the chain's currency
    bool usunieta = false;
    int kurs = 10000; // the chain's rate of exchange (its first advance's); 1 for złoty
    Waluta waluta;    // the chain's (its first advance's)
    int nr = 0;       // when it was made among the advances and their corrections
    int termin = 14;  // its payment term in days from its issue
};

// A correction of an advance invoice that changes the order: the money received stays and is split again
// over the corrected order.
struct KorektaZaliczki
{
    std::string id, zaliczka;
    int dzien = 1;
    std::vector<Linia> zamowienie; // the order after it
    Tabela roznice;                // the new split less the old
    bool usunieta = false;
    int nr = 0; // when it was made among the advances and their corrections
};

// A purchase invoice: its lines on the net basis in its currency. The purchase register files its rows in
// złoty (the input tax, art. 31a: each rate's net and tax × the rate ÷ the unit, rounded once), the book its
// net in złoty as a cost. Nothing is paid with it: it owes its gross in its currency by the day the supplier
// set, its term counted from its issue date as an invoice's is.
struct Zakup
{
    std::string id;
    int dzien = 1;
    int kurs = 10000;
    Waluta waluta;
    std::vector<Linia> linie;
    int termin = 14; // the payment term in days from the issue (0: on the day of issue)
};

// A correction note: it restates a text of its invoice (a name, an address), no figure of it, so the
// register, the book and what is due stay; it names the invoice and takes the next number of its counter.
struct Nota
{
    std::string id, faktura;
    int nr = 0; // the number its counter gave it: 1, 2, ... with no gap
};

// A register row: one document's net and tax per rate in złoty.
struct WierszRejestru
{
    std::string dokument;
    Tabela stawki;
};
// A row of the book: the document and its income (net in złoty) on its day.
struct WierszKsiegi
{
    std::string dokument;
    int dzien = 0;
    Grosze przychod = 0;
};

class Stan
{
public:
    std::vector<Faktura> faktury;
    std::vector<Korekta> korekty; // in the order they were made
    std::vector<Wplata> wplaty;
    std::vector<Zaliczka> zaliczki; // in the order they were saved
    std::vector<KorektaZaliczki> korektyZaliczek;
    std::vector<Zakup> zakupy;
    std::vector<Nota> noty; // in the order they were stored

    // The order a chain stands at: walking back from its latest advance, the latest correction of the first
    // advance that has one (a later advance was saved on the order as it then stood); without corrections
    // its first advance's.
    // A correction of a final settlement: the order's lines after it, against the state the correction
    // before it (or the settlement itself) left; its differences are its own rows, in the book on its day.
    // The settlement's own rows stay; what it asks changes by the gross difference.
    void korygujKoncowa(const std::string& id, const std::string& koncowa, int dzien,
                        const std::vector<Linia>& linie)
    {
        const Tabela roznice =
            roznica(tabelaStawek(linie, false), tabelaStawek(linieKoncowej(koncowa), false));
        korektyZaliczek.push_back({id, koncowa, dzien, linie, roznice, false, ++licznik});
    }
    // The lines a final settlement stands at: those of its last correction, else its own.
    std::vector<Linia> linieKoncowej(const std::string& koncowa) const
    {
        std::vector<Linia> l = zaliczka(koncowa)->zamowienie;
        for (const KorektaZaliczki& k : korektyZaliczek)
            if (!k.usunieta && k.zaliczka == koncowa)
                l = k.zamowienie;
        return l;
    }

    // The order a chain stands at: walking back from its latest member, the latest correction made after
    // that member was saved (of the first member that has one); without one, the order the latest member
    // was saved on (a correction deleted later leaves it as it was issued). A settled chain stands at its
    // final settlement's order: after it, an earlier advance's correction only restates that advance's
    // lines (one that changes them is refused), which are not the order the settlement closed.
    std::vector<Linia> zamowienieLancucha(const std::string& lancuch) const
    {
        const std::vector<const Zaliczka*> l = this->lancuch(lancuch);
        if (l.back()->koncowa)
            return linieKoncowej(l.back()->id);
        for (auto z = l.rbegin(); z != l.rend(); ++z) {
            const KorektaZaliczki* ostatnia = nullptr;
            for (const KorektaZaliczki& k : korektyZaliczek)
                if (k.zaliczka == (*z)->id && !k.usunieta && k.nr > l.back()->nr)
                    ostatnia = &k;
            if (ostatnia)
                return ostatnia->zamowienie;
        }
        return poczatkowe.at(l.back()->id);
    }
    int licznik = 0; // the order in which the advances and their corrections were made
    // A correction of an advance's order: once the chain has its final settlement, refused when it changes
    // the order's lines (one that restates them, for its reason or a note, is stored).
    bool korygujZaliczke(const std::string& id, const std::string& zaliczka, int dzien,
                         const std::vector<Linia>& linie)
    {
        Zaliczka& z = *const_cast<Zaliczka*>(this->zaliczka(zaliczka));
        if (zamkniety(z.lancuch) && !takieSame(linie, z.zamowienie))
            return false;
        const Tabela roznice =
            roznica(podzialZaliczki(linie, z.otrzymano), podzialZaliczki(z.zamowienie, z.otrzymano));
        z.zamowienie = linie;
        korektyZaliczek.push_back({id, zaliczka, dzien, linie, roznice, false, ++licznik});
        return true;
    }

    std::vector<const Zaliczka*> lancuch(const std::string& id) const
    {
        std::vector<const Zaliczka*> l;
        for (const Zaliczka& z : zaliczki)
            if (z.lancuch == id && !z.usunieta)
                l.push_back(&z);
        return l;
    }
    const Zaliczka* zaliczka(const std::string& id) const
    {
        for (const Zaliczka& z : zaliczki)
            if (z.id == id && !z.usunieta)
                return &z;
        return nullptr;
    }
    const KorektaZaliczki* korektaZaliczki(const std::string& id) const
    {
        for (const KorektaZaliczki& k : korektyZaliczek)
            if (k.id == id && !k.usunieta)
                return &k;
        return nullptr;
    }
    // The order an advance had before the correction k (the one before it of the same advance, else the
    // advance's own as saved).
    std::vector<Linia> pierwotne(const Zaliczka& z, const KorektaZaliczki& k) const
    {
        std::vector<Linia> l;
        bool jest = false;
        for (const KorektaZaliczki& x : korektyZaliczek) {
            if (&x == &k)
                break;
            if (x.zaliczka == z.id && !x.usunieta) {
                l = x.zamowienie;
                jest = true;
            }
        }
        return jest ? l : poczatkowe.at(z.id);
    }
    std::map<std::string, std::vector<Linia>> poczatkowe; // each advance's order as first saved

    bool zamkniety(const std::string& lancuch) const
    {
        for (const Zaliczka* z : this->lancuch(lancuch))
            if (z->koncowa)
                return true;
        return false;
    }
    // What the order's gross leaves after the chain's advances.
    Grosze resztaZamowienia(const std::string& lancuch) const
    {
        const auto l = this->lancuch(lancuch);
        Grosze r = suma(tabelaStawek(zamowienieLancucha(lancuch), false)).brutto();
        for (const Zaliczka* z : l)
            if (!z->koncowa)
                r -= z->otrzymano;
        return r;
    }
    // An advance's rows: the money received split over the order's rates; a final settlement's: the
    // order less the advances, rate by rate.
    Tabela wierszeZaliczki(const Zaliczka& z) const
    {
        if (!z.koncowa) {
            // As first saved: its corrections carry the changes.
            std::vector<Linia> zam = z.zamowienie;
            for (auto k = korektyZaliczek.rbegin(); k != korektyZaliczek.rend(); ++k)
                if (k->zaliczka == z.id && !k->usunieta)
                    zam = pierwotne(z, *k);
            return podzialZaliczki(zam, z.otrzymano);
        }
        Tabela r = tabelaStawek(z.zamowienie, false);
        for (const Zaliczka* x : lancuch(z.lancuch))
            if (!x->koncowa)
                r = roznica(r, podzialZaliczki(x->zamowienie, x->otrzymano));
        return r;
    }

    Faktura* faktura(const std::string& id)
    {
        for (Faktura& f : faktury)
            if (f.id == id && !f.usunieta)
                return &f;
        return nullptr;
    }
    const Faktura* faktura(const std::string& id) const { return const_cast<Stan*>(this)->faktura(id); }
    Korekta* korekta(const std::string& id)
    {
        for (Korekta& k : korekty)
            if (k.id == id && !k.usunieta)
                return &k;
        return nullptr;
    }
    Wplata* wplata(const std::string& id)
    {
        for (Wplata& w : wplaty)
            if (w.id == id && !w.usunieta)
                return &w;
        return nullptr;
    }
    // The live corrections of an invoice in the order they were made.
    std::vector<const Korekta*> korektyFaktury(const std::string& faktura) const
    {
        std::vector<const Korekta*> k;
        for (const Korekta& x : korekty)
            if (x.faktura == faktura && !x.usunieta)
                k.push_back(&x);
        return k;
    }
    // The lines before the correction `biezaca` (a new one: empty): those of the last correction made
    // before it, else the invoice's own.
    std::vector<Linia> liniePrzed(const std::string& faktura, const std::string& biezaca = {}) const
    {
        std::vector<Linia> l = this->faktura(faktura)->linie;
        for (const Korekta* k : korektyFaktury(faktura)) {
            if (k->id == biezaca)
                break;
            l = k->linie;
        }
        return l;
    }
    // The current state of an invoice: after its last correction.
    std::vector<Linia> linieTeraz(const std::string& faktura) const { return liniePrzed(faktura, "\x01"); }

    // ---- the actions; false: the program must refuse it and nothing changes

    void dodajFakture(const Faktura& f) { faktury.push_back(f); }
    void dodajKorekte(Korekta k)
    {
        const Faktura& f = *faktura(k.faktura);
        k.roznice = roznica(tabelaStawek(k.linie, f.odBrutto), tabelaStawek(liniePrzed(f.id), f.odBrutto));
        korekty.push_back(k);
        znacznikPoKorekcie(k.faktura);
    }
    // Saving a correction again with other lines: refused when a later correction builds on it and its
    // figures would change.
    bool zapiszKorektePonownie(const std::string& id, const std::vector<Linia>& linie, int dzien)
    {
        Korekta& k = *korekta(id);
        const Faktura& f = *faktura(k.faktura);
        const Tabela nowe =
            roznica(tabelaStawek(linie, f.odBrutto), tabelaStawek(liniePrzed(f.id, id), f.odBrutto));
        const bool ostatnia = korektyFaktury(f.id).back()->id == id;
        if (!ostatnia && !rowne(nowe, k.roznice))
            return false;
        k.linie = linie;
        k.roznice = nowe;
        k.dzien = dzien;
        znacznikPoKorekcie(f.id);
        return true;
    }
    void usunKorekte(const std::string& id)
    {
        Korekta& k = *korekta(id);
        k.usunieta = true;
        znacznikPoKorekcie(k.faktura);
    }
    // A receipt that leaves nothing to pay marks its invoice paid; one lowered, moved or deleted leaves
    // every mark as it was until what was issued stands (then a mark not set by hand follows).
    // What is handed over beyond what the invoice still asks without this receipt (nothing once the user
    // ticked it paid) goes back as change at the till.
    void zapiszWplate(Wplata w)
    {
        const Faktura& f = *faktura(w.faktura);
        const Grosze nalezy =
            f.zaplacona && f.reczna ? 0 : std::max<Grosze>(0, doZaplaty(f.id) - zatrzymane(f.id, w.id));
        w.reszta = std::max<Grosze>(0, w.kwota - nalezy);
        std::string poprzednia;
        if (Wplata* jest = wplata(w.id)) {
            poprzednia = jest->faktura;
            *jest = w;
        } else {
            wplaty.push_back(w);
        }
        znacznikPoWplacie(w.faktura);
        if (!poprzednia.empty() && poprzednia != w.faktura && faktura(poprzednia))
            znacznikPoWplacie(poprzednia);
    }
    void usunWplate(const std::string& id)
    {
        Wplata& w = *wplata(id);
        w.usunieta = true;
        if (faktura(w.faktura))
            znacznikPoWplacie(w.faktura);
    }

    // ---- what the books state

    std::vector<WierszRejestru> rejestr() const
    {
        std::vector<WierszRejestru> r;
        for (const Faktura& f : faktury)
            if (!f.usunieta)
                r.push_back({f.id, wZlotych(tabelaStawek(f.linie, f.odBrutto), f.kurs, f.waluta.jednostka)});
        for (const Korekta& k : korekty)
            if (!k.usunieta && faktura(k.faktura))
                r.push_back({k.id, wZlotych(k.roznice, faktura(k.faktura)->kurs,
                                            faktura(k.faktura)->waluta.jednostka)});
        for (const Zaliczka& z : zaliczki)
            if (!z.usunieta)
                r.push_back({z.id, wZlotych(wierszeZaliczki(z), z.kurs, z.waluta.jednostka)});
        for (const KorektaZaliczki& k : korektyZaliczek)
            if (!k.usunieta && zaliczka(k.zaliczka))
                r.push_back({k.id, wZlotych(k.roznice, zaliczka(k.zaliczka)->kurs,
                                            zaliczka(k.zaliczka)->waluta.jednostka)});
        return r;
    }
    const Zakup* zakup(const std::string& id) const
    {
        for (const Zakup& z : zakupy)
            if (z.id == id)
                return &z;
        return nullptr;
    }
    // What a purchase still owes in its currency: its lines' gross, tax worked out per rate as its register
    // rows are.
    Grosze naleznoscZakupu(const std::string& id) const
    {
        return suma(tabelaStawek(zakup(id)->linie, false)).brutto();
    }
    // The purchase register: each purchase's rows in złoty.
    std::vector<WierszRejestru> rejestrZakupow() const
    {
        std::vector<WierszRejestru> r;
        for (const Zakup& z : zakupy)
            r.push_back({z.id, wZlotych(tabelaStawek(z.linie, false), z.kurs, z.waluta.jednostka)});
        return r;
    }
    // Sales are income on their issue date; an advance chain once, as the whole order's net, on its final
    // settlement's date, and not at all before it.
    std::vector<WierszKsiegi> ksiega() const
    {
        std::vector<WierszKsiegi> r;
        for (const WierszRejestru& w : rejestr())
            if (!zaliczka(w.dokument) && !korektaZaliczki(w.dokument))
                r.push_back({w.dokument, dzien(w.dokument), suma(w.stawki).netto});
        for (const Zaliczka& z : zaliczki)
            if (z.koncowa && !z.usunieta)
                r.push_back(
                    {z.id, z.dzien,
                     suma(wZlotych(tabelaStawek(z.zamowienie, false), z.kurs, z.waluta.jednostka)).netto});
        for (const KorektaZaliczki& k : korektyZaliczek)
            if (!k.usunieta && zaliczka(k.zaliczka) && zaliczka(k.zaliczka)->koncowa)
                r.push_back({k.id, k.dzien,
                             suma(wZlotych(k.roznice, zaliczka(k.zaliczka)->kurs,
                                           zaliczka(k.zaliczka)->waluta.jednostka))
                                 .netto});
        return r;
    }
    // What a final settlement asks: what the advances left of the order.
    Grosze naleznoscKoncowej(const std::string& id) const
    {
        const Zaliczka& z = *zaliczka(id);
        return std::max<Grosze>(0, resztaZamowienia(z.lancuch));
    }
    // What is still due on an invoice in its currency: its gross with its corrections' differences, less
    // what the receipts left with the seller, never below zero.
    Grosze naleznosc(const std::string& id) const { return faktura(id)->zaplacona ? 0 : kwotyZostawiaja(id); }
    // What the amounts alone leave to pay.
    Grosze kwotyZostawiaja(const std::string& id) const
    {
        return std::max<Grosze>(0, doZaplaty(id) - zatrzymane(id));
    }
    // What an invoice asks with its corrections, before anything paid: never below zero (a correction
    // beyond it owes the buyer, not him).
    Grosze doZaplaty(const std::string& id) const
    {
        const Faktura& f = *faktura(id);
        Grosze d = suma(tabelaStawek(f.linie, f.odBrutto)).brutto();
        for (const Korekta* k : korektyFaktury(id))
            d += suma(k->roznice).brutto();
        return std::max<Grosze>(0, d);
    }
    // What the seller holds of an invoice's receipts (each less the change handed back at the till).
    Grosze zatrzymane(const std::string& id, const std::string& bez = {}) const
    {
        Grosze z = 0;
        for (const Wplata& w : wplaty)
            if (!w.usunieta && w.faktura == id && w.id != bez)
                z += w.zatrzymano();
        return z;
    }
    // What the buyer paid ("Wpłacono"): what the receipts left with the seller; on an invoice marked paid at
    // least all it asks (paid by a means the program does not know of).
    Grosze wplacono(const std::string& id) const
    {
        return faktura(id)->zaplacona ? std::max(doZaplaty(id), zatrzymane(id)) : zatrzymane(id);
    }
    // What the seller must give back ("Do zwrotu"): what its receipts left with it beyond what the invoice
    // now asks (a correction lowered it below them). The change handed at the till went back already.
    Grosze doZwrotu(const std::string& id) const { return std::max<Grosze>(0, zatrzymane(id) - doZaplaty(id)); }
    // The due date, as days of March 2024 from the 1st (past its end counts on): the issue day and the term.
    int dzienPlatnosci(const std::string& id) const
    {
        if (const Faktura* f = faktura(id))
            return f->dzien + f->termin;
        if (const Zakup* z = zakup(id))
            return z->dzien + z->termin;
        const Zaliczka& z = *zaliczka(id);
        return z.dzien + z.termin;
    }
    // What is still due in złoty: the gross of the document's register rows and its corrections' (each row
    // converted on its own) less what was paid converted once at its rate; nothing when nothing is due. A
    // total converted at once would be a grosz off the rows now and then.
    Grosze naleznoscWZlotych(const std::string& id) const
    {
        const Faktura& f = *faktura(id);
        std::vector<Tabela> wiersze{tabelaStawek(f.linie, f.odBrutto)};
        for (const Korekta* k : korektyFaktury(id))
            wiersze.push_back(k->roznice);
        return zostaloWZlotych(wiersze, naleznosc(id), f.kurs, f.waluta.jednostka);
    }
    Grosze naleznoscKoncowejWZlotych(const std::string& id) const
    {
        const Zaliczka& z = *zaliczka(id);
        std::vector<Tabela> wiersze{wierszeZaliczki(z)};
        for (const KorektaZaliczki& k : korektyZaliczek)
            if (!k.usunieta && k.zaliczka == id)
                wiersze.push_back(k.roznice);
        return zostaloWZlotych(wiersze, naleznoscKoncowej(id), z.kurs, z.waluta.jednostka);
    }
    static Grosze zostaloWZlotych(const std::vector<Tabela>& wiersze, Grosze zostalo, int kurs, int jednostka)
    {
        if (zostalo <= 0)
            return 0;
        Grosze zlote = 0, brutto = 0;
        for (const Tabela& t : wiersze) {
            zlote += suma(wZlotych(t, kurs, jednostka)).brutto();
            brutto += suma(t).brutto();
        }
        return zlote - naZlote(brutto - zostalo, kurs, jednostka);
    }
    // A correction's "Do zapłaty": its own gross difference.
    Grosze doZaplatyKorekty(const std::string& id) const
    {
        for (const Korekta& k : korekty)
            if (k.id == id && !k.usunieta)
                return suma(k.roznice).brutto();
        return 0;
    }

    int dzien(const std::string& dokument) const
    {
        for (const KorektaZaliczki& k : korektyZaliczek)
            if (k.id == dokument)
                return k.dzien;
        for (const Zaliczka& z : zaliczki)
            if (z.id == dokument)
                return z.dzien;
        for (const Faktura& f : faktury)
            if (f.id == dokument)
                return f.dzien;
        for (const Korekta& k : korekty)
            if (k.id == dokument)
                return k.dzien;
        return 0;
    }
    // A correction saved, saved again or deleted changes what is due, and a mark not set by hand follows
    // it: paid when the amounts leave nothing to pay, unpaid otherwise.
    void znacznikPoKorekcie(const std::string& faktura)
    {
        Faktura& f = *this->faktura(faktura);
        if (!f.reczna)
            f.zaplacona = kwotyZostawiaja(f.id) <= 0;
    }
    // A receipt saved, lowered, moved or deleted: one that leaves nothing to pay sets the mark; once what
    // was issued stands, a mark not set by hand also clears when something is due again.
    void znacznikPoWplacie(const std::string& faktura)
    {
        Faktura& f = *this->faktura(faktura);
        if (f.reczna && !f.zaplacona && wydaneStoi())
            return; // unticked by hand: the user's, whatever was received
        if (kwotyZostawiaja(f.id) <= 0)
            f.zaplacona = true;
        else if (wydaneStoi() && !f.reczna)
            f.zaplacona = false;
    }

    // ---- what builds on what (the documents a deletion or a change of figures would leave behind)

    // The live corrections and receipts of an invoice.
    bool maZalezne(const Faktura& f) const
    {
        if (!korektyFaktury(f.id).empty())
            return true;
        for (const Wplata& w : wplaty)
            if (!w.usunieta && w.faktura == f.id)
                return true;
        return false;
    }
    // A correction with later ones of its invoice.
    bool maPozniejsze(const Korekta& k) const { return korektyFaktury(k.faktura).back()->id != k.id; }
    // An advance or final settlement: a later member of its chain, or a correction of it.
    bool maZalezne(const Zaliczka& z) const
    {
        if (lancuch(z.lancuch).back()->id != z.id)
            return true;
        for (const KorektaZaliczki& k : korektyZaliczek)
            if (!k.usunieta && k.zaliczka == z.id)
                return true;
        return false;
    }
    // A correction of an advance with later ones of the same advance.
    bool maPozniejsze(const KorektaZaliczki& k) const
    {
        const KorektaZaliczki* ostatnia = nullptr;
        for (const KorektaZaliczki& x : korektyZaliczek)
            if (!x.usunieta && x.zaliczka == k.zaliczka)
                ostatnia = &x;
        return ostatnia != &k;
    }

    // ---- what a later document reads of an earlier one, and so may not change under it

    struct Blokada
    {
        bool usuniecie = false; // the document may not be deleted
        bool pozycje = false;   // its lines (an advance's: its order)
        bool otrzymano = false; // an advance's amount received
        bool waluta = false;    // its currency and rate of exchange
    };
    // An invoice: a correction starts from its lines and converts at its rate; a receipt pays its gross; a
    // note and a packing list name it (its quantities are checked line by line, not locked whole).
    Blokada blokada(const Faktura& f) const
    {
        Blokada b;
        b.pozycje = b.waluta = maZalezne(f);
        b.usuniecie = b.pozycje || !f.wydane.empty();
        // A note names it by its number.
        for (const Nota& n : noty)
            b.usuniecie = b.usuniecie || n.faktura == f.id;
        return b;
    }
    // An advance: its corrections split its amount received over the order as corrected and convert at its
    // rate; the final settlement deducts what it received, split over its order, in złoty at its rate; a
    // later advance follows it in the chain (and reads only the order).
    Blokada blokada(const Zaliczka& z) const
    {
        Blokada b;
        bool korekty = false;
        for (const KorektaZaliczki& k : korektyZaliczek)
            korekty = korekty || (!k.usunieta && k.zaliczka == z.id);
        const bool rozliczona = !z.koncowa && zamkniety(z.lancuch);
        b.pozycje = b.otrzymano = b.waluta = korekty || rozliczona;
        b.usuniecie = maZalezne(z);
        return b;
    }
    // A correction of an advance: a later one of the same advance starts from its order; the final
    // settlement that closes the chain reads the order as the corrections left it. A correction of the
    // final settlement itself: only a later one of the settlement.
    Blokada blokada(const KorektaZaliczki& k) const
    {
        Blokada b;
        const Zaliczka* z = zaliczka(k.zaliczka);
        b.pozycje = b.usuniecie = maPozniejsze(k) || (z && !z->koncowa && zamkniety(z->lancuch));
        return b;
    }

    // An advance opened in the editor and saved with another amount received, currency or rate: refused
    // when a later document reads what changes.
    bool zapiszZaliczkePonownie(const std::string& id, Grosze otrzymano, const Waluta& waluta, int kurs)
    {
        Zaliczka& z = *const_cast<Zaliczka*>(zaliczka(id));
        const Blokada b = blokada(z);
        if (b.otrzymano && otrzymano != z.otrzymano)
            return false;
        if (b.waluta && (!(waluta == z.waluta) || kurs != z.kurs))
            return false;
        z.otrzymano = otrzymano;
        z.waluta = waluta;
        z.kurs = kurs;
        return true;
    }
    // A stored correction of an advance saved again: refused when its order changes under what reads it.
    // Made only where its order is locked (a settled chain): a save that keeps the lines stands as it was.
    bool zapiszKorekteZaliczkiPonownie(const std::string& id, const std::vector<Linia>& linie)
    {
        const KorektaZaliczki& k = *korektaZaliczki(id);
        return !blokada(k).pozycje || takieSame(linie, k.zamowienie);
    }
    // A packing list printed for the lines at these positions: they are issued in their present quantities.
    void wydaj(const std::string& id, const std::vector<int>& pozycje)
    {
        Faktura& f = *faktura(id);
        for (int p : pozycje)
            f.wydane[p] = f.linie[std::size_t(p)].ilosc;
    }

    // ---- deletions and changes of stored documents; false: refused, nothing changes

    bool usunFaktureZListy(const std::string& id)
    {
        if (blokada(*faktura(id)).usuniecie)
            return false;
        faktura(id)->usunieta = true;
        return true;
    }
    bool usunKorekteZListy(const std::string& id)
    {
        if (maPozniejsze(*korekta(id)))
            return false;
        usunKorekte(id);
        return true;
    }
    bool usunZaliczke(const std::string& id)
    {
        Zaliczka& z = *const_cast<Zaliczka*>(zaliczka(id));
        if (blokada(z).usuniecie)
            return false;
        z.usunieta = true;
        return true;
    }
    // The last correction of an advance: the advance's order goes back to what it was before it.
    bool usunKorekteZaliczki(const std::string& id)
    {
        KorektaZaliczki& k = *const_cast<KorektaZaliczki*>(korektaZaliczki(id));
        if (blokada(k).usuniecie)
            return false;
        Zaliczka& z = *const_cast<Zaliczka*>(zaliczka(k.zaliczka));
        if (!z.koncowa)
            z.zamowienie = pierwotne(z, k);
        k.usunieta = true;
        return true;
    }
    // A stored invoice saved again from its editor (other lines, another day): refused when corrections or
    // receipts build on it and its lines change. The save states the mark from the amounts, unless it was
    // set by hand and what was issued stands.
    bool zapiszFakturePonownie(const std::string& id, const std::vector<Linia>& linie, int dzien)
    {
        Faktura& f = *faktura(id);
        if (blokada(f).pozycje && !takieSame(linie, f.linie))
            return false;
        // The packing list states what left the warehouse: a line issued keeps at least that quantity.
        for (const auto& [poz, ilosc] : f.wydane)
            if (poz >= int(linie.size()) || linie[std::size_t(poz)].ilosc < ilosc)
                return false;
        f.linie = linie;
        f.dzien = dzien;
        if (!(f.reczna && wydaneStoi())) {
            f.zaplacona = kwotyZostawiaja(f.id) <= 0;
            f.reczna = false;
        }
        return true;
    }
    // The paid mark ticked or unticked by hand: the user's from then on.
    void zaplaconaRecznie(const std::string& id, bool zaplacona)
    {
        Faktura& f = *faktura(id);
        f.zaplacona = zaplacona;
        f.reczna = true;
    }
    // A database of the previous release upgraded: its marks get who set them, as far as the documents
    // tell. That release ticked an invoice when a receipt settled it; a tick with something still due is
    // what only a hand leaves (the user's, once what was issued stands; before, every tick counts as the
    // user's). A mark that agrees with the amounts cannot be told from one the program would have set: it
    // follows them. No tick with nothing due is not told either way (that release's editor left it so on a
    // save after a receipt, as a hand does): the sequences upgrade no such invoice. That release kept no unit beside a rate: its invoices
    // stay at the unit 1 their figures were filed at (a rate typed for 100 HUF files as for one), while its
    // purchases get their currency's unit and rows worked out again at it. Its corrections' rows are
    // renewed to what they are here (stareRoznice... tell what it had stored instead).
    void poAktualizacji()
    {
        for (Faktura& f : faktury) {
            f.waluta.jednostka = 1;
            if (!f.usunieta && f.zaplacona)
                f.reczna = !wydaneStoi() || kwotyZostawiaja(f.id) > 0;
            else if (!f.usunieta)
                f.reczna = false;
        }
        // That release kept no record of when a document was made, so nothing tells a correction of an
        // advance made before a later advance from one made after it: its chains stand where its rule put
        // them, at the latest correction of the first corrected advance walking back, as if every
        // correction came after every advance. What is made after the upgrade has its time again.
        int nr = 0;
        for (Zaliczka& z : zaliczki)
            z.nr = ++nr;
        for (KorektaZaliczki& k : korektyZaliczek)
            k.nr = ++nr;
        licznik = nr;
    }
    // What the previous release stored as a correction's rows: its lines against the invoice as issued,
    // not against the state the correction before it left.
    Tabela stareRozniceKorekty(const Korekta& k) const
    {
        const Faktura& f = *faktura(k.faktura);
        return roznica(tabelaStawek(k.linie, f.odBrutto), tabelaStawek(f.linie, f.odBrutto));
    }
    // ... and of an advance's correction: the difference of the order's rate tables, not the money received
    // split again (a final settlement's correction is that difference in both releases).
    Tabela stareRozniceKorektyZaliczki(const KorektaZaliczki& k) const
    {
        const Zaliczka& z = *zaliczka(k.zaliczka);
        if (z.koncowa)
            return k.roznice;
        return roznica(tabelaStawek(k.zamowienie, false), tabelaStawek(pierwotne(z, k), false));
    }

    // Lines of the same rates and values, in the same order.
    static bool takieSame(const std::vector<Linia>& a, const std::vector<Linia>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Linia& x, const Linia& y) {
            return x.vat == y.vat && x.wartosc() == y.wartosc();
        });
    }
    static bool rowne(const Tabela& a, const Tabela& b)
    {
        auto bez0 = [](const Tabela& t) {
            Tabela r;
            for (const auto& [vat, w] : t)
                if (w.netto != 0 || w.vat != 0)
                    r[vat] = w;
            return r;
        };
        const Tabela x = bez0(a), y = bez0(b);
        if (x.size() != y.size())
            return false;
        for (const auto& [vat, w] : x) {
            const auto i = y.find(vat);
            if (i == y.end() || i->second.netto != w.netto || i->second.vat != w.vat)
                return false;
        }
        return true;
    }
};

} // namespace model
