#pragma once

// Random sequences of what users do with sales documents and purchases, reproducible from a seed, and the
// model's replay of them: an action whose document is gone (a shrunk sequence dropped the action that made
// it) is skipped.

#include "model/Model.h"

#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace model {

enum class Co {
    Faktura,         // a new invoice
    Korekta,         // a new correction of an invoice's last state
    KorektaPonownie, // a stored correction opened and saved with other lines
    UsunKorekte,     // the last correction of an invoice deleted from its list
    UsunFakture,     // an invoice with nothing built on it deleted from the list
    Wplata,          // a new cash receipt
    WplataZastap,    // a receipt saved again under its number with another amount
    WplataPrzenies,  // a receipt saved again under its number for another invoice: refused
    UsunWplate,      // a receipt deleted from its list
    Zaliczka,        // an advance invoice: a new order's first, or the next of an open chain
    Koncowa,         // the final settlement of an open chain
    KorektaZaliczki, // a correction of an advance's order (refused once its chain is settled)
    EdytujFakture,   // a stored invoice opened in the editor and saved again (other lines, or the same)
    UsunZaliczke,    // an advance or a final settlement deleted from its list
    UsunKorekteZal,  // a correction of an advance deleted from the corrections' list
    Zaplac,          // the paid mark ticked by hand on the register's pane
    KorektaKoncowej, // a correction of a final settlement's lines
    Aktualizacja,    // the database as the previous release left it, opened by the program (upgraded)
    Przywrocenie,   // the database archived by the program, restored by the import program, the program on it
    Zakup,          // a purchase invoice typed into the editor
    EdytujZaliczke, // an advance opened and saved with another amount received, currency or rate
    KorektaZaliczkiPonownie, // a correction of an advance under a settled chain opened and saved again
    Wydanie,                 // a packing list printed for some of an invoice's lines: they are issued
    Import,  // old data imported into the empty database: invoices and corrections, some headers not their
             // lines'
    Odznacz, // the paid mark unticked by hand on the register's pane
    Nota, // a correction note typed for an invoice, the notes list turned to and refreshed before "Zapisz";
          // with `inna`, the invoice is deleted meanwhile and `faktura` issued under its freed number
};
constexpr int LiczbaRodzajow = 26;

inline const char* nazwa(Co c)
{
    static const char* const n[] = {
        "faktura", "korekta",          "korekta-ponownie", "usun-korekte",  "usun-fakture",
        "wplata",  "wplata-zastap",    "wplata-przenies",  "usun-wplate",   "zaliczka",
        "koncowa", "korekta-zaliczki", "edytuj-fakture",   "usun-zaliczke", "usun-korekte-zaliczki",
        "zaplac",  "korekta-koncowej", "aktualizacja",     "przywrocenie",  "zakup",
        "edytuj-zaliczke", "korekta-zaliczki-ponownie", "wydanie", "import", "odznacz", "nota"};
    return n[int(c)];
}

struct Akcja
{
    Co co = Co::Faktura;
    std::string cel{};  // the document acted on (its model name)
    std::string nowy{}; // the document made
    Faktura faktura{};  // Co::Faktura
    std::vector<Linia> linie{};
    int dzien = 1;
    Grosze kwota = 0;
    std::string inna{}; // Co::WplataPrzenies: the invoice it moves to; Co::Nota: the invoice issued anew
    std::vector<int> pozycje{}; // Co::Wydanie: the positions of the lines issued
    // Co::Import: the old data's invoices and corrections (each with its lines), and what the old program
    // stated in a document's header over what its lines give (net and VAT added, the gross their sum).
    std::vector<Faktura> stareFaktury{};
    std::vector<Korekta> stareKorekty{};
    std::map<std::string, Wiersz> odchylenia{};
};

inline std::string kwotaTekst(Grosze g)
{
    char b[40];
    std::snprintf(b, sizeof b, "%s%lld,%02lld", g < 0 ? "-" : "", (long long)(g < 0 ? -g : g) / 100,
                  (long long)(g < 0 ? -g : g) % 100);
    return b;
}

inline std::string linieTekst(const std::vector<Linia>& l)
{
    std::string s;
    for (const Linia& x : l)
        s += (s.empty() ? "" : "; ") + std::to_string(x.ilosc) + " x " + kwotaTekst(x.cena) + " @" + x.vat +
             "%";
    return "[" + s + "]";
}

// A document's currency, and its rate per its unit when it is not the złoty.
inline std::string walutaTekst(const Faktura& f)
{
    if (f.waluta.jednostka == 1 && f.waluta.kod == "PLN")
        return " PLN";
    return " " + f.waluta.kod + " kurs " + std::to_string(f.kurs / 10000) + "," +
           std::to_string(10000 + f.kurs % 10000).substr(1) + " za " + std::to_string(f.waluta.jednostka);
}

// A payment term as the editor's list names it.
inline std::string terminTekst(int dni)
{
    return dni == 0 ? " termin w dniu wystawienia" : " termin " + std::to_string(dni) + " dni";
}

// One action as a line a person reads.
inline std::string opis(const Akcja& a)
{
    std::ostringstream o;
    o << nazwa(a.co);
    switch (a.co) {
    case Co::Faktura:
        o << " " << a.nowy << " dnia " << a.faktura.dzien << (a.faktura.odBrutto ? " od brutto" : " od netto")
          << walutaTekst(a.faktura) << terminTekst(a.faktura.termin) << " " << linieTekst(a.faktura.linie);
        break;
    case Co::Zakup:
        o << " " << a.nowy << " dnia " << a.faktura.dzien << walutaTekst(a.faktura)
          << terminTekst(a.faktura.termin) << " " << linieTekst(a.faktura.linie);
        break;
    case Co::Korekta:
        o << " " << a.nowy << " faktury " << a.cel << " dnia " << a.dzien << " na " << linieTekst(a.linie);
        break;
    case Co::KorektaPonownie:
    case Co::EdytujFakture:
        o << " " << a.cel << " dnia " << a.dzien << " na " << linieTekst(a.linie);
        break;
    case Co::Wplata:
    case Co::WplataZastap:
        o << " " << a.nowy << " faktury " << a.cel << " " << kwotaTekst(a.kwota);
        break;
    case Co::Nota:
        o << " " << a.nowy << " faktury " << a.cel;
        if (!a.inna.empty())
            o << ", przed zapisem usunięta i wystawiona pod jej numerem jako " << a.inna << " dnia "
              << a.faktura.dzien << (a.faktura.odBrutto ? " od brutto" : " od netto") << walutaTekst(a.faktura)
              << " " << linieTekst(a.faktura.linie);
        break;
    case Co::WplataPrzenies:
        o << " " << a.nowy << " z " << a.cel << " na " << a.inna << " " << kwotaTekst(a.kwota);
        break;
    case Co::Zaliczka:
        o << " " << a.nowy
          << (a.cel.empty() ? " zamówienia " + linieTekst(a.linie) + walutaTekst(a.faktura) : " po " + a.cel)
          << " dnia " << a.dzien << terminTekst(a.faktura.termin) << " otrzymano " << kwotaTekst(a.kwota);
        break;
    case Co::Koncowa:
        o << " " << a.nowy << " łańcucha " << a.cel << " dnia " << a.dzien << terminTekst(a.faktura.termin);
        break;
    case Co::KorektaKoncowej:
        o << " " << a.nowy << " końcowej " << a.cel << " dnia " << a.dzien << " na " << linieTekst(a.linie);
        break;
    case Co::KorektaZaliczki:
        o << " " << a.nowy << " zaliczki " << a.cel << " dnia " << a.dzien << " na zamówienie "
          << linieTekst(a.linie);
        break;
    case Co::KorektaZaliczkiPonownie:
        o << " " << a.cel << " na zamówienie " << linieTekst(a.linie);
        break;
    case Co::EdytujZaliczke:
        o << " " << a.cel << " otrzymano " << kwotaTekst(a.kwota) << walutaTekst(a.faktura);
        break;
    case Co::Import:
        for (const Faktura& f : a.stareFaktury)
            o << " " << f.id << " dnia " << f.dzien << terminTekst(f.termin) << " " << linieTekst(f.linie);
        for (const Korekta& k : a.stareKorekty)
            o << " " << k.id << " faktury " << k.faktura << " dnia " << k.dzien << " na " << linieTekst(k.linie);
        for (const auto& [dok, w] : a.odchylenia)
            o << " nagłówek " << dok << " netto " << kwotaTekst(w.netto) << " VAT " << kwotaTekst(w.vat);
        break;
    case Co::Wydanie: {
        o << " " << a.cel << " pozycje";
        for (int p : a.pozycje)
            o << " " << p + 1;
        break;
    }
    default:
        o << " " << a.cel;
    }
    return o.str();
}

inline std::string opis(const std::vector<Akcja>& s)
{
    std::string t;
    for (std::size_t i = 0; i < s.size(); ++i)
        t += "  " + std::to_string(i + 1) + ". " + opis(s[i]) + "\n";
    return t;
}

// Whether the action can be done on this state (its documents stand).
inline bool wykonalna(Stan& s, const Akcja& a)
{
    switch (a.co) {
    case Co::Faktura:
        return true;
    case Co::Korekta:
        return s.faktura(a.cel) != nullptr;
    case Co::KorektaPonownie:
        return s.korekta(a.cel) && s.faktura(s.korekta(a.cel)->faktura);
    case Co::UsunKorekte: {
        const Korekta* k = s.korekta(a.cel);
        return k && s.faktura(k->faktura) && (wydaneStoi() || !s.maPozniejsze(*k));
    }
    case Co::UsunFakture:
        return s.faktura(a.cel) && (wydaneStoi() || !s.blokada(*s.faktura(a.cel)).usuniecie);
    case Co::EdytujFakture: {
        // Before what was issued stands, a change of lines behind corrections or receipts is not done.
        if (!s.faktura(a.cel))
            return false;
        Stan kopia = s;
        return wydaneStoi() || kopia.zapiszFakturePonownie(a.cel, a.linie, a.dzien);
    }
    case Co::UsunZaliczke: {
        const Zaliczka* z = s.zaliczka(a.cel);
        return z && (wydaneStoi() || !s.maZalezne(*z));
    }
    case Co::UsunKorekteZal: {
        const KorektaZaliczki* k = s.korektaZaliczki(a.cel);
        return k && s.zaliczka(k->zaliczka) && (wydaneStoi() || !s.blokada(*k).usuniecie);
    }
    case Co::EdytujZaliczke: {
        // Another currency or rate only where no later advance converts at the chain's rate of its own, or
        // where what reads it locks it.
        const Zaliczka* z = s.zaliczka(a.cel);
        if (!z || z->koncowa || s.resztaZamowienia(z->lancuch) + z->otrzymano < a.kwota)
            return false;
        const Stan::Blokada b = s.blokada(*z);
        if (!(a.faktura.waluta == z->waluta && a.faktura.kurs == z->kurs) && s.lancuch(z->lancuch).size() > 1 &&
            !b.waluta)
            return false;
        return wydaneStoi() || !(b.otrzymano || b.waluta);
    }
    case Co::KorektaZaliczkiPonownie: {
        const KorektaZaliczki* k = s.korektaZaliczki(a.cel);
        return k && s.zaliczka(k->zaliczka) && !s.zaliczka(k->zaliczka)->koncowa &&
               s.zamkniety(s.zaliczka(k->zaliczka)->lancuch) &&
               (wydaneStoi() || Stan::takieSame(a.linie, k->zamowienie));
    }
    case Co::Import:
        // The import replaces the whole database: it starts a sequence.
        return s.faktury.empty() && s.zaliczki.empty() && s.zakupy.empty();
    case Co::Wydanie: {
        const Faktura* f = s.faktura(a.cel);
        if (!f || a.pozycje.empty())
            return false;
        for (int p : a.pozycje)
            if (p >= int(f->linie.size()) || f->wydane.count(p))
                return false;
        return true;
    }
    case Co::KorektaKoncowej: {
        const Zaliczka* z = s.zaliczka(a.cel);
        return z && z->koncowa;
    }
    case Co::Nota:
        return s.faktura(a.cel) && (a.inna.empty() || !s.blokada(*s.faktura(a.cel)).usuniecie);
    case Co::Zaplac:
        return s.faktura(a.cel) && !s.faktura(a.cel)->zaplacona;
    case Co::Odznacz:
        return s.faktura(a.cel) && s.faktura(a.cel)->zaplacona;
    case Co::Wplata:
        return s.faktura(a.cel) && !s.wplata(a.nowy);
    case Co::WplataZastap:
        return s.wplata(a.nowy) && s.wplata(a.nowy)->faktura == a.cel && s.faktura(a.cel);
    case Co::WplataPrzenies:
        return s.wplata(a.nowy) && s.wplata(a.nowy)->faktura == a.cel && s.faktura(a.inna);
    case Co::UsunWplate:
        return s.wplata(a.cel) != nullptr;
    case Co::Zaliczka:
        return a.cel.empty() || (s.zaliczka(a.cel) && !s.zamkniety(s.zaliczka(a.cel)->lancuch) &&
                                 s.lancuch(s.zaliczka(a.cel)->lancuch).back()->id == a.cel &&
                                 s.resztaZamowienia(s.zaliczka(a.cel)->lancuch) >= a.kwota);
    case Co::Koncowa:
        return s.zaliczka(a.cel) && !s.zamkniety(s.zaliczka(a.cel)->lancuch) &&
               s.lancuch(s.zaliczka(a.cel)->lancuch).back()->id == a.cel;
    case Co::KorektaZaliczki:
        return s.zaliczka(a.cel) && !s.zaliczka(a.cel)->koncowa;
    case Co::Aktualizacja:
    case Co::Przywrocenie:
    case Co::Zakup:
        return true;
    }
    return false;
}

// The advance the next one of the chain follows: its last.
inline std::string ostatniaZaliczka(const Stan& s, const std::string& lancuch)
{
    return s.lancuch(lancuch).back()->id;
}

// Applies a feasible action; false when the program must refuse it (the state is then unchanged, but for
// what the desk did meanwhile: a note's invoice deleted and issued anew).
inline bool zastosuj(Stan& s, const Akcja& a)
{
    switch (a.co) {
    case Co::Faktura: {
        Faktura f = a.faktura;
        f.id = a.nowy;
        s.dodajFakture(f);
        return true;
    }
    case Co::Korekta:
        s.dodajKorekte({a.nowy, a.cel, a.dzien, a.linie, {}, false});
        return true;
    case Co::KorektaPonownie:
        return s.zapiszKorektePonownie(a.cel, a.linie, a.dzien);
    case Co::UsunKorekte:
        return s.usunKorekteZListy(a.cel);
    case Co::UsunFakture:
        return s.usunFaktureZListy(a.cel);
    case Co::EdytujFakture:
        return s.zapiszFakturePonownie(a.cel, a.linie, a.dzien);
    case Co::UsunZaliczke:
        return s.usunZaliczke(a.cel);
    case Co::UsunKorekteZal:
        return s.usunKorekteZaliczki(a.cel);
    case Co::Zaplac:
        s.zaplaconaRecznie(a.cel, true);
        return true;
    case Co::Odznacz:
        s.zaplaconaRecznie(a.cel, false);
        return true;
    case Co::Wplata: {
        // A new receipt keeps what is due on the pane; the rest is change handed back at the till. Where
        // nothing is due all of it is change, and the receipt is refused.
        const Grosze nalezne = s.naleznosc(a.cel);
        if (nalezne <= 0)
            return false;
        s.zapiszWplate({a.nowy, a.cel, std::min(a.kwota, nalezne), false});
        return true;
    }
    case Co::WplataZastap: {
        // A receipt replaced keeps what the invoice asks without it; the rest is change handed back. All of
        // it change: refused, the stored receipt stays.
        const Faktura& f = *s.faktura(a.cel);
        const Grosze nalezy =
            f.zaplacona && f.reczna ? 0 : std::max<Grosze>(0, s.doZaplaty(f.id) - s.zatrzymane(f.id, a.nowy));
        if (nalezy <= 0)
            return false;
        s.zapiszWplate({a.nowy, a.cel, std::min(a.kwota, nalezy), false});
        return true;
    }
    case Co::WplataPrzenies:
        // Another invoice's receipt is never replaced from this invoice's dialog: refused, nothing changes.
        return false;
    case Co::UsunWplate:
        s.usunWplate(a.cel);
        return true;
    case Co::Nota:
        if (!a.inna.empty()) {
            // Its number belongs to another invoice now, whatever its figures: the note is refused.
            s.usunFaktureZListy(a.cel);
            Faktura f = a.faktura;
            f.id = a.inna;
            s.dodajFakture(f);
            return false;
        }
        // Its figures are the invoice's: only the note and its counter's next number.
        s.noty.push_back({a.nowy, a.cel, int(s.noty.size()) + 1});
        return true;
    case Co::Zaliczka:
    case Co::Koncowa: {
        Zaliczka z;
        z.id = a.nowy;
        z.dzien = a.dzien;
        z.koncowa = a.co == Co::Koncowa;
        z.otrzymano = a.kwota;
        z.termin = a.faktura.termin;
        if (a.cel.empty()) {
            z.lancuch = a.nowy;
            z.zamowienie = a.linie;
            z.waluta = a.faktura.waluta;
            z.kurs = a.faktura.kurs;
        } else {
            z.lancuch = s.zaliczka(a.cel)->lancuch;
            z.zamowienie = s.zamowienieLancucha(z.lancuch);
            z.waluta = s.zaliczka(a.cel)->waluta;
            z.kurs = s.zaliczka(a.cel)->kurs;
        }
        s.poczatkowe[z.id] = z.zamowienie;
        z.nr = ++s.licznik;
        s.zaliczki.push_back(z);
        return true;
    }
    case Co::KorektaZaliczki:
        return s.korygujZaliczke(a.nowy, a.cel, a.dzien, a.linie);
    case Co::KorektaKoncowej:
        s.korygujKoncowa(a.nowy, a.cel, a.dzien, a.linie);
        return true;
    case Co::Aktualizacja:
        s.poAktualizacji(); // the figures stay what they were
        return true;
    case Co::Przywrocenie:
        return true; // a round trip restates nothing: what was issued stands as it was
    case Co::Zakup:
        s.zakupy.push_back(
            {a.nowy, a.faktura.dzien, a.faktura.kurs, a.faktura.waluta, a.faktura.linie, a.faktura.termin});
        return true;
    case Co::EdytujZaliczke:
        return s.zapiszZaliczkePonownie(a.cel, a.kwota, a.faktura.waluta, a.faktura.kurs);
    case Co::KorektaZaliczkiPonownie:
        return s.zapiszKorekteZaliczkiPonownie(a.cel, a.linie);
    case Co::Wydanie:
        s.wydaj(a.cel, a.pozycje);
        return true;
    case Co::Import:
        // Renewed from the lines: what the lines state is what is filed.
        for (const Faktura& f : a.stareFaktury)
            s.dodajFakture(f);
        for (const Korekta& k : a.stareKorekty)
            s.dodajKorekte(k);
        return true;
    }
    return false;
}

// The header figures the old data stated for a document of an import: what its lines give, and what the
// old program put over that.
inline Wiersz naglowekImportu(const Stan& s, const Akcja& a, const std::string& dok)
{
    Wiersz w;
    for (const WierszRejestru& r : s.rejestr())
        if (r.dokument == dok)
            w = suma(r.stawki);
    if (const auto i = a.odchylenia.find(dok); i != a.odchylenia.end()) {
        w.netto += i->second.netto;
        w.vat += i->second.vat;
    }
    return w;
}
// The documents whose figures an import changes (those it must list), on the state after it: a header
// other than its lines, and an invoice whose stated figures (its header's gross with its corrections')
// leave another amount due than its renewed ones.
inline std::set<std::string> zmienioneImportem(const Stan& s, const Akcja& a)
{
    std::set<std::string> z;
    for (const auto& [dok, w] : a.odchylenia)
        if (w.netto != 0 || w.vat != 0)
            z.insert(dok);
    for (const Faktura& f : a.stareFaktury) {
        Grosze stare = naglowekImportu(s, a, f.id).brutto();
        for (const Korekta* k : s.korektyFaktury(f.id))
            stare += naglowekImportu(s, a, k->id).brutto();
        if (std::max<Grosze>(0, stare) != s.naleznosc(f.id))
            z.insert(f.id);
    }
    return z;
}

class Generator
{
public:
    // obce: some documents in a foreign currency at a rate of exchange (else all in złoty).
    explicit Generator(std::uint64_t ziarno, bool obce = true) : m_los(ziarno), m_obce(obce) {}

    // A sequence of n actions that can all be done in turn (some of them to be refused).
    std::vector<Akcja> sekwencja(int n)
    {
        Stan s;
        std::vector<Akcja> w;
        int faktur = 0, korekt = 0, wplat = 0, zaliczek = 0, korektZaliczek = 0, zakupow = 0, noty = 0;
        bool uaktualniona = false;
        for (int proba = 0; int(w.size()) < n && proba < 50 * n; ++proba) {
            Akcja a;
            a.co = w.empty() ? (los(0, 3) == 0 ? Co::Import : Co::Faktura) : Co(los(0, LiczbaRodzajow - 1));
            // Now and then a person carries on what a state invites: an open chain towards two corrected
            // advances and the member after them; a paid invoice with nothing due unticked, then saved again.
            if (!w.empty() && los(0, 11) == 0)
                if (const std::optional<Co> dalej = dalejLancucha(s))
                    a.co = *dalej;
            if (!w.empty() && los(0, 11) == 0)
                if (const std::optional<Co> dalej = dalejOdznaczenia(s))
                    a.co = *dalej;
            if (a.co == Co::Faktura && los(0, 2) == 0 && !w.empty())
                continue; // fewer new invoices, more work on the stored ones
            // A start on the previous release's database: once a sequence at most, on documents whose rows
            // and flags the upgrade renews, with room after it for work on them.
            if (a.co == Co::Aktualizacja && (uaktualniona || los(0, 3) != 0 || int(w.size()) < n / 3 ||
                                             int(w.size()) > n - 4 || nieznaneZrodlo(s)))
                continue;
            uaktualniona = uaktualniona || a.co == Co::Aktualizacja;
            if (a.co == Co::Przywrocenie && (los(0, 5) != 0 || int(w.size()) < 4))
                continue; // a round trip through an archive: now and then, once there is something to carry
            const std::vector<std::string> fs = zywe(s);
            switch (a.co) {
            case Co::Faktura:
                a.nowy = "F" + std::to_string(++faktur);
                a.faktura = faktura();
                break;
            case Co::Zakup:
                // Purchases in a currency more often than sales: imports are where units bite.
                if (los(0, 1) == 0)
                    continue;
                a.nowy = "FZ" + std::to_string(++zakupow);
                a.faktura = faktura();
                a.faktura.odBrutto = false;
                if (m_obce && los(0, 1) == 0)
                    obca(a.faktura);
                break;
            case Co::Korekta:
                if (fs.empty())
                    continue;
                a.cel = uaktualniona ? wybierzZaplacona(s, fs) : wybierz(fs);
                a.nowy = "K" + std::to_string(korekt + 1);
                a.dzien = los(1, 28);
                a.linie = zmien(s.linieTeraz(a.cel), s.faktura(a.cel)->odBrutto);
                break;
            case Co::KorektaPonownie:
            case Co::UsunKorekte: {
                std::vector<std::string> ks;
                for (const Korekta& k : s.korekty)
                    if (!k.usunieta && s.faktura(k.faktura))
                        ks.push_back(k.id);
                if (ks.empty())
                    continue;
                a.cel = wybierz(ks);
                if (a.co == Co::KorektaPonownie) {
                    const Korekta& k = *s.korekta(a.cel);
                    a.dzien = los(0, 1) ? k.dzien : los(1, 28);
                    // Often the same figures (only the date), else other lines.
                    a.linie = los(0, 2) == 0 ? k.linie : zmien(k.linie, s.faktura(k.faktura)->odBrutto);
                }
                break;
            }
            case Co::UsunFakture: {
                if (fs.empty() || los(0, 1) == 0)
                    continue;
                a.cel = wybierz(fs);
                // An invoice whose goods were issued is one a person tries to delete now and then.
                std::vector<std::string> wydane;
                for (const std::string& id : fs)
                    if (!s.faktura(id)->wydane.empty())
                        wydane.push_back(id);
                if (!wydane.empty() && los(0, 1) == 0)
                    a.cel = wybierz(wydane);
                break;
            }
            case Co::EdytujFakture: {
                if (fs.empty())
                    continue;
                a.cel = wybierz(fs);
                // An invoice unticked by hand while nothing is due on it is one a person opens and saves
                // again more often: the save must leave the user's mark as it is.
                std::vector<std::string> odznaczone;
                for (const std::string& id : fs)
                    if (const Faktura* f = s.faktura(id); f->reczna && !f->zaplacona && s.kwotyZostawiaja(id) <= 0)
                        odznaczone.push_back(id);
                if (!odznaczone.empty() && los(0, 2) != 0)
                    a.cel = wybierz(odznaczone);
                const Faktura& f = *s.faktura(a.cel);
                a.dzien = los(0, 1) ? f.dzien : los(1, 28);
                // Often only the other fields (the lines as they were), else other lines.
                a.linie = los(0, 2) == 0 ? f.linie : zmien(f.linie, f.odBrutto);
                if (!f.wydane.empty())
                    a.linie = poWydaniu(f);
                break;
            }
            case Co::Zaplac:
            case Co::Odznacz: {
                std::vector<std::string> v;
                for (const std::string& id : fs)
                    if (s.faktura(id)->zaplacona == (a.co == Co::Odznacz))
                        v.push_back(id);
                if (v.empty() || los(0, 1) == 0)
                    continue;
                a.cel = wybierz(v);
                // Most often an untick of an invoice whose amounts leave nothing to pay: the mark then says
                // what the amounts do not, and only the user can say it.
                std::vector<std::string> bezDlugu;
                for (const std::string& id : v)
                    if (s.kwotyZostawiaja(id) <= 0)
                        bezDlugu.push_back(id);
                if (a.co == Co::Odznacz && !bezDlugu.empty() && los(0, 3) != 0)
                    a.cel = wybierz(bezDlugu);
                break;
            }
            case Co::UsunZaliczke:
            case Co::UsunKorekteZal: {
                const std::vector<std::string> v =
                    a.co == Co::UsunZaliczke ? nieusuniete(s.zaliczki) : nieusuniete(s.korektyZaliczek);
                if (v.empty())
                    continue;
                a.cel = wybierz(v);
                // A correction of an advance whose chain is settled is one a person tries to delete too.
                std::vector<std::string> podKoncowa;
                if (a.co == Co::UsunKorekteZal)
                    for (const std::string& id : v)
                        if (const Zaliczka* z = s.zaliczka(s.korektaZaliczki(id)->zaliczka);
                            z && !z->koncowa && s.zamkniety(z->lancuch))
                            podKoncowa.push_back(id);
                if (!podKoncowa.empty() && los(0, 1) == 0)
                    a.cel = wybierz(podKoncowa);
                break;
            }
            case Co::Nota:
                if (fs.empty())
                    continue;
                a.cel = wybierz(fs);
                a.nowy = "N" + std::to_string(noty + 1);
                // Now and then the desk deletes the invoice while the note is typed and issues another under
                // the freed number: with the same figures, or other lines.
                if (!s.blokada(*s.faktura(a.cel)).usuniecie && los(0, 2) == 0) {
                    const Faktura& f = *s.faktura(a.cel);
                    a.inna = "F" + std::to_string(++faktur);
                    a.faktura = faktura();
                    if (los(0, 1) == 0) {
                        a.faktura.dzien = f.dzien;
                        a.faktura.odBrutto = f.odBrutto;
                        a.faktura.waluta = f.waluta;
                        a.faktura.kurs = f.kurs;
                        a.faktura.linie = f.linie;
                    }
                }
                break;
            case Co::Wplata: {
                // A receipt is in the invoice's currency, a foreign one as well.
                if (fs.empty())
                    continue;
                a.cel = wybierz(fs);
                a.nowy = "KP" + std::to_string(wplat + 1);
                a.dzien = los(1, 28);
                a.kwota = kwotaWplaty(s.kwotyZostawiaja(a.cel));
                break;
            }
            case Co::WplataZastap:
            case Co::WplataPrzenies:
            case Co::UsunWplate: {
                std::vector<const Wplata*> ws, zaplaconych;
                for (const Wplata& x : s.wplaty)
                    if (!x.usunieta && s.faktura(x.faktura)) {
                        ws.push_back(&x);
                        if (s.faktura(x.faktura)->zaplacona)
                            zaplaconych.push_back(&x);
                    }
                if (ws.empty())
                    continue;
                if (uaktualniona && !zaplaconych.empty() && los(0, 1) == 0)
                    ws = zaplaconych;
                const Wplata& x = *ws[los(0, int(ws.size()) - 1)];
                a.cel = a.co == Co::UsunWplate ? x.id : x.faktura;
                a.nowy = x.id;
                a.dzien = los(1, 28);
                if (a.co == Co::WplataPrzenies) {
                    a.inna = wybierz(fs);
                    if (a.inna == x.faktura)
                        continue;
                    a.kwota = x.kwota;
                } else if (a.co == Co::WplataZastap) {
                    a.kwota = kwotaWplaty(s.kwotyZostawiaja(x.faktura) + x.kwota);
                }
                break;
            }
            default: // the advances below
                break;
            }
            if (a.co == Co::Zaliczka || a.co == Co::Koncowa) {
                std::vector<std::string> otwarte;
                for (const Zaliczka& z : s.zaliczki)
                    if (z.id == z.lancuch && !z.usunieta && !s.zamkniety(z.id))
                        otwarte.push_back(z.id);
                a.nowy = std::to_string(zaliczek + 1);
                a.dzien = los(1, 28);
                a.faktura.termin = termin();
                // A chain with two corrected advances gets its next member more often: what that member
                // reads of the chain then starts from both corrections.
                std::vector<std::string> dwieKorekty;
                for (const std::string& l : otwarte)
                    if (skorygowane(s, l).size() >= 2)
                        dwieKorekty.push_back(l);
                if (!dwieKorekty.empty() && los(0, 1) == 0)
                    otwarte = dwieKorekty;
                if (a.co == Co::Koncowa) {
                    if (otwarte.empty())
                        continue;
                    a.cel = ostatniaZaliczka(s, wybierz(otwarte));
                } else if (otwarte.empty() || (dwieKorekty.empty() && los(0, 2) == 0)) {
                    const int n = los(1, 3);
                    for (int i = 0; i < n; ++i)
                        a.linie.push_back(linia());
                    a.kwota = std::max<Grosze>(1, suma(tabelaStawek(a.linie, false)).brutto() / los(2, 4));
                    // A new order in a foreign currency now and then (its chain stays in it).
                    if (m_obce && los(0, 3) == 0)
                        obca(a.faktura);
                } else {
                    const std::string l = wybierz(otwarte);
                    a.cel = ostatniaZaliczka(s, l);
                    a.kwota = std::max<Grosze>(1, s.resztaZamowienia(l) / los(2, 4));
                }
                a.nowy = "Z" + a.nowy;
            }
            if (a.co == Co::KorektaKoncowej) {
                std::vector<std::string> zs;
                for (const Zaliczka& z : s.zaliczki)
                    if (z.koncowa && !z.usunieta)
                        zs.push_back(z.id);
                if (zs.empty())
                    continue;
                a.cel = wybierz(zs);
                a.nowy = "KZ" + std::to_string(korektZaliczek + 1);
                a.dzien = los(1, 28);
                a.linie = zmien(s.linieKoncowej(a.cel), false);
            }
            if (a.co == Co::KorektaZaliczki) {
                std::vector<std::string> zs;
                for (const Zaliczka& z : s.zaliczki)
                    if (!z.koncowa && !z.usunieta)
                        zs.push_back(z.id);
                if (zs.empty())
                    continue;
                a.cel = wybierz(zs);
                // Often another advance of a chain one of whose advances is corrected already.
                std::vector<std::string> drugie;
                for (const std::string& id : zs) {
                    const std::set<std::string> k = skorygowane(s, s.zaliczka(id)->lancuch);
                    if (!k.empty() && !k.count(id))
                        drugie.push_back(id);
                }
                if (!drugie.empty() && los(0, 3) != 0)
                    a.cel = wybierz(drugie);
                a.nowy = "KZ" + std::to_string(korektZaliczek + 1);
                a.dzien = los(1, 28);
                a.linie = zmien(s.zaliczka(a.cel)->zamowienie, false);
            }
            if (a.co == Co::EdytujZaliczke && !edycjaZaliczki(s, a))
                continue;
            if (a.co == Co::Import) {
                if (!w.empty())
                    continue;
                staraBaza(a, faktur, korekt);
            }
            if (a.co == Co::KorektaZaliczkiPonownie) {
                // A correction of an advance whose chain a final settlement closes.
                std::vector<std::string> ks;
                for (const KorektaZaliczki& k : s.korektyZaliczek)
                    if (!k.usunieta && s.zaliczka(k.zaliczka) && !s.zaliczka(k.zaliczka)->koncowa &&
                        s.zamkniety(s.zaliczka(k.zaliczka)->lancuch))
                        ks.push_back(k.id);
                if (ks.empty())
                    continue;
                a.cel = wybierz(ks);
                const KorektaZaliczki& k = *s.korektaZaliczki(a.cel);
                a.dzien = k.dzien;
                // Mostly another order; now and then the same, saved for its reason.
                a.linie = los(0, 3) == 0 ? k.zamowienie : zmien(k.zamowienie, false);
            }
            if (a.co == Co::Wydanie) {
                std::vector<std::string> v;
                for (const std::string& id : fs)
                    if (s.faktura(id)->wydane.size() < s.faktura(id)->linie.size())
                        v.push_back(id);
                if (v.empty())
                    continue;
                a.cel = wybierz(v);
                const Faktura& f = *s.faktura(a.cel);
                for (int p = 0; p < int(f.linie.size()); ++p)
                    if (!f.wydane.count(p) && los(0, 1) == 0)
                        a.pozycje.push_back(p);
                if (a.pozycje.empty())
                    for (int p = 0; p < int(f.linie.size()) && a.pozycje.empty(); ++p)
                        if (!f.wydane.count(p))
                            a.pozycje.push_back(p);
            }
            if (!wykonalna(s, a))
                continue;
            zastosuj(s, a);
            if (a.co == Co::Zaliczka || a.co == Co::Koncowa)
                ++zaliczek;
            if (a.co == Co::KorektaZaliczki || a.co == Co::KorektaKoncowej)
                ++korektZaliczek;
            if (a.co == Co::Korekta)
                ++korekt;
            if (a.co == Co::Wplata)
                ++wplat;
            if (a.co == Co::Nota && a.inna.empty())
                ++noty;
            w.push_back(a);
        }
        return w;
    }

private:
    int los(int od, int do_) { return std::uniform_int_distribution<int>(od, do_)(m_los); }
    template <class T> T wybierz(const std::vector<T>& v) { return v[los(0, int(v.size()) - 1)]; }

    // The ids of the documents of a kind not deleted.
    template <class C> static std::vector<std::string> nieusuniete(const C& dokumenty)
    {
        std::vector<std::string> v;
        for (const auto& d : dokumenty)
            if (!d.usunieta)
                v.push_back(d.id);
        return v;
    }
    static std::vector<std::string> zywe(const Stan& s) { return nieusuniete(s.faktury); }
    // After an upgrade, a paid invoice every other time: whether its mark follows what is due from then on
    // depends on the source the upgrade gave it.
    // The advances of a chain with a live correction.
    static std::set<std::string> skorygowane(const Stan& s, const std::string& lancuch)
    {
        std::set<std::string> z;
        for (const KorektaZaliczki& k : s.korektyZaliczek)
            if (const Zaliczka* x = s.zaliczka(k.zaliczka); !k.usunieta && x && x->lancuch == lancuch)
                z.insert(x->id);
        return z;
    }
    // What carries an open chain on towards a member saved after two of its advances were corrected: its
    // next member once two are; a correction while one of two or more is not; else its next advance.
    std::optional<Co> dalejLancucha(const Stan& s)
    {
        std::vector<Co> v;
        for (const Zaliczka& z : s.zaliczki) {
            if (z.id != z.lancuch || z.usunieta || s.zamkniety(z.id))
                continue;
            const std::size_t zaliczek = s.lancuch(z.id).size(), skorygowanych = skorygowane(s, z.id).size();
            v.push_back(skorygowanych >= 2 ? (los(0, 2) == 0 ? Co::Koncowa : Co::Zaliczka)
                        : zaliczek > skorygowanych && zaliczek >= 2 ? Co::KorektaZaliczki
                                                                  : Co::Zaliczka);
        }
        if (v.empty())
            return std::nullopt;
        return wybierz(v);
    }
    // An invoice unticked by hand while its amounts leave nothing due: in the previous release's data no
    // document tells whether a hand or that release's save left it so.
    static bool nieznaneZrodlo(const Stan& s)
    {
        for (const Faktura& f : s.faktury)
            if (!f.usunieta && !f.zaplacona && f.reczna && s.kwotyZostawiaja(f.id) <= 0)
                return true;
        return false;
    }
    // An untick of a paid invoice whose amounts leave nothing due, and a save of one so unticked.
    static std::optional<Co> dalejOdznaczenia(const Stan& s)
    {
        std::optional<Co> co;
        for (const Faktura& f : s.faktury)
            if (!f.usunieta && s.kwotyZostawiaja(f.id) <= 0) {
                if (f.reczna && !f.zaplacona)
                    return Co::EdytujFakture;
                if (f.zaplacona)
                    co = Co::Odznacz;
            }
        return co;
    }
    std::string wybierzZaplacona(const Stan& s, const std::vector<std::string>& fs)
    {
        std::vector<std::string> z;
        for (const std::string& id : fs)
            if (s.faktura(id)->zaplacona)
                z.push_back(id);
        return wybierz(z.empty() || los(0, 1) == 0 ? fs : z);
    }
    Linia linia()
    {
        static const char* const stawki[] = {"23", "23", "8", "5", "0"};
        Linia l;
        l.vat = stawki[los(0, 4)];
        l.ilosc = los(1, 12);
        // Prices that round near half a grosz, and now and then a large one.
        switch (los(0, 3)) {
        case 0:
            l.cena = los(1, 2000) * 100 + los(0, 99);
            break;
        case 1:
            l.cena = 1002 + los(0, 10) * 5;
            break;
        case 2:
            l.cena = 50005 + los(0, 3);
            break;
        default:
            l.cena = std::int64_t(los(1, 400)) * 100000 + los(0, 99);
        }
        return l;
    }
    // A payment term as the editor's list offers them: on the day of issue, or some days after it.
    int termin()
    {
        static const int dni[] = {0, 7, 14, 14, 30};
        return dni[los(0, 4)];
    }
    Faktura faktura()
    {
        Faktura f;
        f.dzien = los(1, 28);
        f.termin = termin();
        f.odBrutto = los(0, 3) == 0;
        if (los(0, 3) == 0 && m_obce)
            obca(f);
        const int n = los(1, 4);
        for (int i = 0; i < n; ++i)
            f.linie.push_back(linia());
        return f;
    }
    // A foreign currency of the table and a rate of the day for its unit: some 4,20 zł for 1 EUR, some
    // 1,10 zł for 100 HUF.
    void obca(Faktura& f)
    {
        f.waluta = waluty()[los(1, int(waluty().size()) - 1)];
        f.kurs = f.waluta.jednostka == 1 ? 42000 + los(0, 2000) : 10500 + los(0, 1500);
    }
    // Another state of the lines: a quantity or a price changed, a line dropped or added.
    std::vector<Linia> zmien(std::vector<Linia> l, bool)
    {
        const int co = l.empty() ? 3 : los(0, 4);
        if (co <= 1) {
            Linia& x = l[los(0, int(l.size()) - 1)];
            x.ilosc = std::max(1, x.ilosc + (los(0, 1) ? 1 : -1) * los(1, 3));
        } else if (co == 2) {
            Linia& x = l[los(0, int(l.size()) - 1)];
            x.cena = std::max<Grosze>(1, x.cena + (los(0, 1) ? 1 : -1) * los(1, 5000));
        } else if (co == 3 && l.size() < 5) {
            l.push_back(linia());
        } else if (l.size() > 1) {
            l.erase(l.begin() + los(0, int(l.size()) - 1));
        } else {
            l[0].ilosc += 1;
        }
        return l;
    }
    // Old data: one to three invoices in złoty on the net basis, some with a correction, their lines one
    // piece each (the old tables state a line's value); about half the invoices' and corrections' headers
    // stated otherwise than their lines. Nothing was paid on them (each header's "Pozostało" is its gross):
    // an invoice is what its lines state (its tax worked out per rate on their sum), so what it leaves to
    // pay is its lines' gross with its corrections', whatever its header said.
    void staraBaza(Akcja& a, int& faktur, int& korekt)
    {
        const auto jednostkowe = [](std::vector<Linia> l) {
            for (Linia& x : l)
                x = {x.vat, 1, x.wartosc()};
            return l;
        };
        const auto odchylenie = [&](const std::string& dok) {
            if (los(0, 1) == 0)
                return;
            const Grosze o = (los(0, 1) ? 1 : -1) * los(1, 5000);
            a.odchylenia[dok] = los(0, 1) ? Wiersz{o, 0} : Wiersz{0, o / 10 == 0 ? o : o / 10};
        };
        for (int i = los(1, 3); i > 0; --i) {
            Faktura f = faktura();
            f.id = "F" + std::to_string(++faktur);
            f.odBrutto = false;
            f.waluta = waluty()[0];
            f.kurs = 10000;
            f.linie = jednostkowe(f.linie);
            a.stareFaktury.push_back(f);
            odchylenie(f.id);
            if (los(0, 1) == 0) {
                Korekta k{"K" + std::to_string(++korekt), f.id, los(f.dzien, 28), jednostkowe(zmien(f.linie, false)),
                          {}, false};
                a.stareKorekty.push_back(k);
                odchylenie(k.id);
            }
        }
    }
    // An advance to edit, most often one that a later document reads (its corrections or the final
    // settlement), and what is typed: another amount received, rate or currency.
    bool edycjaZaliczki(const Stan& s, Akcja& a)
    {
        std::vector<std::string> wszystkie, czytane;
        for (const Zaliczka& z : s.zaliczki)
            if (!z.usunieta && !z.koncowa) {
                wszystkie.push_back(z.id);
                const Stan::Blokada b = s.blokada(z);
                if (b.otrzymano || b.waluta)
                    czytane.push_back(z.id);
            }
        if (wszystkie.empty())
            return false;
        a.cel = wybierz(!czytane.empty() && los(0, 2) != 0 ? czytane : wszystkie);
        int co = los(0, 2);
        // A settled or corrected advance in a currency: its rate, now and then.
        std::vector<std::string> obce;
        for (const std::string& id : czytane)
            if (!(s.zaliczka(id)->waluta == waluty()[0]))
                obce.push_back(id);
        if (!obce.empty() && los(0, 1) == 0) {
            a.cel = wybierz(obce);
            co = 1;
        }
        const Zaliczka& z = *s.zaliczka(a.cel);
        a.kwota = z.otrzymano;
        a.faktura.waluta = z.waluta;
        a.faktura.kurs = z.kurs;
        const Grosze reszta = s.resztaZamowienia(z.lancuch) + z.otrzymano;
        if (co == 0 || !m_obce) {
            a.kwota = std::max<Grosze>(1, reszta / los(2, 4));
            if (a.kwota == z.otrzymano)
                a.kwota = a.kwota > 1 ? a.kwota - 1 : std::min<Grosze>(2, reszta);
        } else if (co == 1 && !(z.waluta == waluty()[0])) {
            a.faktura.kurs = z.kurs + (los(0, 1) ? 1 : -1) * los(1, 800);
        } else {
            Faktura f;
            if (z.waluta == waluty()[0])
                obca(f);
            a.faktura.waluta = f.waluta;
            a.faktura.kurs = f.kurs;
        }
        return true;
    }
    // Other lines of an invoice whose goods were issued, as a person changes them: the same ones, an
    // issued quantity lowered, another price, or a line added.
    std::vector<Linia> poWydaniu(const Faktura& f)
    {
        std::vector<Linia> l = f.linie;
        switch (los(0, 3)) {
        case 0:
            break;
        case 1: {
            const auto i = std::next(f.wydane.begin(), los(0, int(f.wydane.size()) - 1));
            if (i->second > 1) {
                l[std::size_t(i->first)].ilosc = std::max(1, i->second - los(1, 3));
                break;
            }
            [[fallthrough]];
        }
        case 2: {
            Linia& x = l[std::size_t(los(0, int(l.size()) - 1))];
            x.cena = std::max<Grosze>(1, x.cena + (los(0, 1) ? 1 : -1) * los(1, 5000));
            break;
        }
        default:
            if (l.size() < 5)
                l.push_back(linia());
        }
        return l;
    }
    Grosze kwotaWplaty(Grosze nalezne)
    {
        if (nalezne <= 0)
            return los(1, 1000) * 100;
        switch (los(0, 2)) {
        case 0:
            return nalezne; // settles it
        case 1:
            return std::max<Grosze>(1, nalezne / los(2, 5));
        default:
            return nalezne + los(1, 10000); // more than is due
        }
    }

    std::mt19937_64 m_los;
    bool m_obce = true;
};

} // namespace model
