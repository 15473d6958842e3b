// Opening a stored document of the lists in the editor: its header into the controls, its stored lines
// into the working lines through the line arithmetic, and the editor's working values; copies of
// invoices under the next number of their kind.

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/Numeracja.h"
#include "data/NumerySprzedazy.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/RozliczenieZaliczek.h"
#include "data/TozsamoscDokumentu.h"
#include "data/Zaleznosci.h"
#include "data/ZapytanieSql.h"
#include "editor/TabWystaw.h"
#include "editor/WbrFktZaliczkowa.h"
#include "editor/ZapisDokumentu.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QDateTime>
#include <QLineEdit>
#include <QSignalBlocker>

using k7::db::DataSet;
using k7::db::Query;

namespace {

void Uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

QString Tekst(const DataSet& ds, const char* pole)
{
    const k7::db::Field* f = ds.findField(QString::fromLatin1(pole));
    return f ? f->asString() : QString();
}

double Liczba(const DataSet& ds, const char* pole)
{
    const k7::db::Field* f = ds.findField(QString::fromLatin1(pole));
    return f ? f->asFloat() : 0.0;
}

QDate Data(const DataSet& ds, const char* pole)
{
    const k7::db::Field* f = ds.findField(QString::fromLatin1(pole));
    return f ? f->asDate() : QDate();
}

// The unit a stored document's rate is quoted for: its own, whatever today's table says (a family without
// the column is quoted per 1).
int Przelicznik(const DataSet& ds)
{
    const k7::db::Field* f = ds.findField(QStringLiteral("PRZELICZNIK"));
    return f && f->asInteger() > 0 ? f->asInteger() : 1;
}

// Shows the text in a combo and selects its item when it has one.
void Wybierz(QComboBox* c, const QString& tekst)
{
    const int i = c->findText(tekst);
    if (i >= 0)
        c->setCurrentIndex(i);
    if (c->isEditable())
        c->setEditText(tekst);
}

} // namespace

// ================================================================= the parties and the lines

namespace {

// The seller and the contractor of a stored header; a purchase invoice swaps the two messages.
void Strony(TTabWystaw& t, const QString& sprzedawca, const QString& kontrahent, bool zakupowa)
{
    TForm_Engine_FireBird& e = *t.Okno().Engine;
    const QString brakS = QStringLiteral("Nie znaleziono sprzedawcy wyszczególnionego w fakturze");
    const QString brakK = QStringLiteral("Nie znaleziono kontrahenta wyszczególnionego w fakturze");
    if (!e.Sprzedawcy->isActive())
        e.Sprzedawcy->open();
    if (e.Sprzedawcy->locate(QStringLiteral("IDENT"), sprzedawca)) {
        if (zakupowa) {
            t.CB_Sprzedawcy->setEditText(sprzedawca);
        } else {
            Wybierz(t.CB_Sprzedawcy, sprzedawca);
            t.CB_SprzedawcyChange(t.CB_Sprzedawcy);
        }
    } else {
        Uwaga(zakupowa ? brakK : brakS);
    }
    if (!e.Kontrahenci->isActive())
        e.Kontrahenci->open();
    if (e.Kontrahenci->locate(QStringLiteral("IDENT"), kontrahent)) {
        Wybierz(t.CB_Kontrahenci, kontrahent);
        if (!zakupowa)
            t.CB_KontrahenciChange(t.CB_Kontrahenci);
    } else {
        Uwaga(zakupowa ? brakS : brakK);
    }
}

// Replaces the editor's working lines with the stored lines of the query, each posted through the
// line arithmetic.
void Pozycje(TTabWystaw& t, Query& zapisane, Rodzina r)
{
    TForm_Engine_FireBird& e = *t.Okno().Engine;
    k7::db::Table& p = *e.pozycje;
    e.L_pozycje->close();
    e.L_pozycje->setSql(QStringLiteral("DELETE FROM POZYCJE"));
    e.L_pozycje->execSql();
    e.L_pozycje->setSql(QStringLiteral("SELECT * FROM POZYCJE"));
    p.close();
    p.open();
    p.first();
    p.disableControls();
    struct Wlacz
    {
        k7::db::Table& p;
        ~Wlacz() { p.enableControls(); }
    } wlacz{p};
    // The lines of one document go in together: a hundred lines must not mean a hundred commits.
    k7::db::TransactionGuard transakcja(*e.DB2, k7::db::TransactionGuard::Nesting::Join);
    for (zapisane.first(); !zapisane.eof(); zapisane.next()) {
        p.append();
        auto kopiuj = [&](const char* pole) {
            if (const k7::db::Field* z = zapisane.findField(QString::fromLatin1(pole)))
                p.fieldByName(QString::fromLatin1(pole))->setValue(z->value());
        };
        for (const char* pole :
             {"LP", "NAZWA", "ILOSC", "VAT", "JM", "NETTO", "NETTO_JEDN", "KWOTAVAT", "BRUTTO"})
            kopiuj(pole);
        const double ilosc = Liczba(zapisane, "ILOSC");
        const double brutto = Liczba(zapisane, "BRUTTO");
        double bruttoJedn = 0;
        if (ilosc != 0)
            bruttoJedn = r == Rodzina::Faktura
                             ? brutto / ilosc
                             : Zaokraglij(brutto / ilosc,
                                          unsigned(t.Okno().Uslugi().ustawienia->Ustawienia().precyzja));
        p.fieldByName(QStringLiteral("BRUTTO_JEDN"))->setAsFloat(bruttoJedn);
        if (r != Rodzina::Eksportowa) {
            for (const char* pole : {"PKWIU", "KLASA", "RABATPR"})
                kopiuj(pole);
            p.fieldByName(QStringLiteral("RABATOLD"))
                ->setValue(zapisane.fieldByName(QStringLiteral("RABATPR"))->value());
            const double netto = p.fieldByName(QStringLiteral("NETTO"))->asFloat();
            const double rabatpr = p.fieldByName(QStringLiteral("RABATPR"))->asFloat();
            double rabat = 0;
            if (ilosc != 0) {
                if (r == Rodzina::Faktura) {
                    rabat = Zaokraglij(netto / ilosc,
                                       unsigned(t.Okno().Uslugi().ustawienia->Ustawienia().precyzja));
                } else {
                    const float przed = float(netto / (1 - rabatpr * 0.01));
                    rabat = Zaokraglij((double(przed) - netto) / ilosc,
                                       unsigned(t.Okno().Uslugi().ustawienia->Ustawienia().precyzja));
                }
            }
            p.fieldByName(QStringLiteral("RABAT"))->setAsFloat(rabat);
        }
        p.post();
    }
    transakcja.commit();
}

// Opens the stored lines of one document into the data module's Q_Pozycje.
Query& ZapisanePozycje(TTabWystaw& t, const QString& sql, const QString& numer)
{
    Query& q = *t.Okno().Engine->Q_Pozycje;
    q.close();
    q.setSql(sql);
    q.paramByName(QStringLiteral("Nr_faktury"))->setValue(numer);
    q.open();
    return q;
}

// Selects the stored currency: "zł" the first item, another code its item. A code the rate table lacks
// is added to the list and selected, so that the document keeps its currency (and, with no rate record
// for it, the rate it was stored with) when it is saved again.
void Waluta(TTabWystaw& t, const QString& waluta)
{
    int i = waluta == QStringLiteral("zł") ? 0 : t.CB_Waluta->findText(waluta);
    if (i < 0 && !waluta.isEmpty()) {
        t.CB_Waluta->addItem(waluta);
        i = t.CB_Waluta->count() - 1;
    }
    if (i >= 0 && i < t.CB_Waluta->count())
        t.CB_Waluta->setCurrentIndex(i);
}

// The identity of the row a list stands on when it is the document of that number; none otherwise.
std::optional<qint64> TozsamoscNaWierszu(const DataSet* ds, Rodzina rodzina, const QString& numer)
{
    if (!ds || !ds->isActive() || ds->isEmpty() ||
        ds->fieldByName(TabeleDokumentu(rodzina).kolumnaNumeru)->asString().trimmed() != numer.trimmed())
        return std::nullopt;
    return TozsamoscWiersza(*ds);
}

} // namespace

// ================================================================= basic invoice

bool TTabWystaw::WczytajFakture(const QString& numer, bool z_wyniku)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    try {
        // 1.-2.
        k7::db::Table& F = *e.Faktury;
        if (!F.isActive())
            F.open();
        if (!F.locate(QStringLiteral("NR_FAKTURY"), numer)) {
            F.refresh();
            if (!F.locate(QStringLiteral("NR_FAKTURY"), numer))
                return false; // nothing stored under the number: the editor keeps its document
        }
        const std::optional<qint64> tozsamosc = TozsamoscNaWierszu(&F, Rodzina::Faktura, numer);
        const DataSet& w = z_wyniku ? static_cast<const DataSet&>(*e.Query1) : static_cast<const DataSet&>(F);
        Strony(*this, Tekst(w, "ID_SPRZEDAWCY"), Tekst(w, "ID_KONTRAHENTA"), false);
        // 3.
        if (z_wyniku) {
            ED_NrFaktury->setText(Tekst(w, "NR_FAKTURY"));
            wczytany_numer = Tekst(w, "NR_FAKTURY");
            CB_Sprzedawcy->setEditText(Tekst(w, "ID_SPRZEDAWCY"));
            CB_Kontrahenci->setEditText(Tekst(w, "ID_KONTRAHENTA"));
            ED_ImieNazwS->setText(
                e.DB->selectValue(QStringLiteral("SELECT NAZWISKO FROM Sprzedawcy WHERE Ident=:Ident"),
                                  {{QStringLiteral("Ident"), Tekst(w, "ID_SPRZEDAWCY")}})
                    .toString());
            ED_ImieNazwK->setText(
                e.DB->selectValue(QStringLiteral("SELECT NAZWISKO FROM Kontrahenci WHERE Ident=:Ident"),
                                  {{QStringLiteral("Ident"), Tekst(w, "ID_KONTRAHENTA")}})
                    .toString());
        } else {
            if (e.Numeracje->isActive())
                e.Numeracje->refresh();
            ED_NrFaktury->setText(Tekst(w, "NR_FAKTURY"));
        }
        CB_Rodzaj->setCurrentIndex(w.fieldByName(QStringLiteral("RODZAJ"))->asInteger());
        suma_netto = Liczba(w, "NETTO");
        suma_vat = Liczba(w, "WARTOSCVAT");
        suma_brutto = Liczba(w, "BRUTTO");
        DateTimePicker1->setDate(Data(w, "DATA_WYST"));
        DateTimePicker2->setDate(Data(w, "DATA_PL"));
        DateTimePicker3->setDate(Data(w, "DATA_SP"));
        CB_TerminPl->setEditText(Tekst(w, "TERMIN_PL"));
        CB_FormaPl->setEditText(Tekst(w, "FORMA_PL"));
        ED_Zamowienie->setText(Tekst(w, "ZAMOWIENIE"));
        checkMs->setChecked(w.fieldByName(QStringLiteral("MIES_SP"))->asInteger() != 0);
        do_zaplaty = Liczba(w, "WPLACONO");
        pozostalo = Liczba(w, "POZOSTALO");
        ED_MiejscWyst->setText(Tekst(w, "MIEJSCE_WYST"));
        ED_Uwagi->setText(Tekst(w, "UWAGI"));
        Zdarzenie->setEditText(Tekst(F, "ZDARZENIE"));
        Kolumna->setCurrentIndex(Kolumna->findText(Tekst(F, "KOL")));
        // 4.
        if (wczytywanie_kopii && !F.isEmpty()) {
            const QDate dzis = QDate::currentDate();
            for (QDateEdit* d : {DateTimePicker1, DateTimePicker2, DateTimePicker3}) {
                const QSignalBlocker b(d);
                d->setDate(dzis);
            }
            e.Numeracje->refresh();
            // The copy is numbered in its kind's own family ("/W", "/RR" or none), from that family's
            // counter.
            const QString rodzaj = CB_Rodzaj->currentText();
            const RodzinaNumeru r =
                RodzinaDlaOperacji(OperacjaNumeru::NowyDokument, false, rodzaj, rodzaj, false)
                    .value_or(RodzinaNumeru{QStringLiteral("AKTUALNY_NUMER"), QString()});
            // Never a number stored or named by a stored document.
            const QString wzor = e.Numeracje->fieldByName(QStringLiteral("FORMAT"))->asString();
            const int licznik =
                WolnyLicznik(e, r.licznik, e.Numeracje->fieldByName(r.licznik)->asInteger(), dzis, wzor, r.sufiks);
            ED_NrFaktury->setText(numer_faktury(licznik, dzis, wzor) + r.sufiks);
        }
        // 5.
        CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(CB_Rodzaj->currentText()));
        // 6.
        const QString liczOd = Tekst(F, "LICZOD");
        if (liczOd == QLatin1String("netto"))
            checkLiczOdNetto->setChecked(true);
        else if (liczOd == QLatin1String("brutto"))
            checkLiczOdNetto->setChecked(false);
        // 7.
        Waluta(*this, Tekst(F, "WALUTA"));
        CB_WalutaChange(CB_Waluta);
        przelicznik = Przelicznik(F);
        rabat = F.fieldByName(QStringLiteral("RABAT"))->asInteger();
        ED_Kurs->setText(k7::floatToStr(Liczba(F, "KURS")));
        data_kursu = Tekst(F, "KURSZ"); // the stored rate keeps its own date
        ED_Uwagi->setText(Tekst(F, "UWAGI"));
        // 8.
        Pozycje(*this,
                ZapisanePozycje(
                    *this, QStringLiteral("SELECT * FROM Wyst_pozycje WHERE Nr_faktury=:Nr_faktury"), numer),
                Rodzina::Faktura);
        // 9.
        ED_Wplacono->setText(k7::floatToStr(Zaokraglij(do_zaplaty, 4)));
        ED_WplaconoChange(ED_Wplacono);
        // 10.
        if (CB_TerminPl->currentText().toLower() == QLatin1String("dzisiaj") &&
            DateTimePicker2->date() != QDate::currentDate()) {
            CB_TerminPl->setCurrentIndex(CB_TerminPl->findText(QStringLiteral("Inne")));
            CB_TerminPl->setEditText(QStringLiteral("Inne"));
        }
        CB_TerminPlChange(CB_TerminPl);
        // 11.
        Wylicz();
        // Held only once loaded whole: a load that failed half-way must not leave a save over it by number.
        trzymany = {};
        if (!wczytywanie_kopii)
            trzymany = {TabeleDokumentu(Rodzina::Faktura).naglowki, numer.trimmed(), tozsamosc};
        return true;
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("WczytajFakture()"), blad, true);
    }
    return false;
}

// ================================================================= the other families

namespace {

struct OpisWczytania
{
    Rodzina rodzina;
    const char* kolumna;
    const char* pozycje;
};

// The header of a pro forma, export, advance or purchase document into the editor.
void Naglowek(TTabWystaw& t, const DataSet& w, const OpisWczytania& d)
{
    const bool eksport = d.rodzina == Rodzina::Eksportowa;
    const bool zakup = d.rodzina == Rodzina::Zakupowa;
    t.ED_NrFaktury->setText(Tekst(w, d.kolumna));
    if (eksport)
        t.CB_Rodzaj->setCurrentIndex(0);
    else if (zakup)
        t.CB_Rodzaj->setCurrentIndex(t.CB_Rodzaj->findText(QLatin1String(RodzajZakupowa)));
    else
        t.CB_Rodzaj->setCurrentIndex(w.fieldByName(QStringLiteral("RODZAJ"))->asInteger());
    t.suma_netto = Liczba(w, "NETTO");
    t.suma_vat = Liczba(w, "WARTOSCVAT");
    t.suma_brutto = Liczba(w, "BRUTTO");
    t.DateTimePicker1->setDate(Data(w, "DATA_WYST"));
    t.DateTimePicker2->setDate(Data(w, "DATA_PL"));
    if (!eksport)
        t.DateTimePicker3->setDate(Data(w, "DATA_SP"));
    t.CB_TerminPl->setEditText(Tekst(w, "TERMIN_PL"));
    t.CB_FormaPl->setEditText(Tekst(w, "FORMA_PL"));
    if (!eksport)
        t.ED_Zamowienie->setText(Tekst(w, "ZAMOWIENIE"));
    if (d.rodzina == Rodzina::Proforma || d.rodzina == Rodzina::Zaliczkowa)
        t.checkMs->setChecked(w.fieldByName(QStringLiteral("MIES_SP"))->asInteger() != 0);
    if (d.rodzina == Rodzina::Proforma || zakup) {
        t.do_zaplaty = Liczba(w, "WPLACONO");
        t.pozostalo = Liczba(w, "POZOSTALO");
    }
    t.ED_MiejscWyst->setText(Tekst(w, "MIEJSCE_WYST"));
    Waluta(t, Tekst(w, "WALUTA"));
    if (!eksport) {
        t.ED_Kurs->setText(k7::floatToStr(Liczba(w, "KURS")));
        t.ED_Uwagi->setText(Tekst(w, "UWAGI"));
    }
    if (zakup) {
        t.Zdarzenie->setEditText(Tekst(w, "ZDARZENIE"));
        t.Kolumna->setCurrentIndex(t.Kolumna->findText(Tekst(w, "KOL")));
    }
    const QString rodzaj = t.CB_Rodzaj->currentText();
    if (t.CB_Rodzaj_Tmp->currentText() != rodzaj)
        t.CB_Rodzaj_Tmp->setCurrentIndex(t.CB_Rodzaj_Tmp->findText(rodzaj));
}

void WczytajZaliczkowa(TTabWystaw& t, const QString& numer)
{
    TForm_Engine_FireBird& e = *t.Okno().Engine;
    k7::db::Table& Z = *e.Faktury_zal;
    // 1.
    t.rozliczenie_zaliczek = false;
    t.suma_zaliczek = 0;
    t.ED_Wplacono2->setText(QStringLiteral("0"));
    t.ED_Wplacono2->setVisible(true);
    t.Label22->move(8, t.Label22->y());
    // 2.
    Z.locate(QStringLiteral("NR_F_ZAL"), numer);
    // 3.
    Strony(t, Tekst(Z, "ID_SPRZEDAWCY"), Tekst(Z, "ID_KONTRAHENTA"), false);
    Naglowek(t, Z, {Rodzina::Zaliczkowa, "NR_F_ZAL", nullptr});
    // 4.
    t.CB_WalutaChange(t.CB_Waluta);
    t.przelicznik = Przelicznik(Z);
    t.ED_Kurs->setText(k7::floatToStr(Liczba(Z, "KURS")));
    t.data_kursu = Tekst(Z, "KURSZ"); // the stored rate keeps its own date
    // 5. The stored totals and their words, at once: the currency's change above added up the working
    // lines, which are still the previous document's (none after "Nowa").
    t.suma_netto = Liczba(Z, "NETTO");
    t.suma_vat = Liczba(Z, "WARTOSCVAT");
    t.suma_brutto = Liczba(Z, "BRUTTO");
    try {
        t.ED_Netto->setText(k7::floatToStrF(t.suma_netto, k7::FloatFormat::Fixed, 15, 2));
        t.ED_VAT->setText(k7::floatToStrF(t.suma_vat, k7::FloatFormat::Fixed, 15, 2));
        t.ED_Brutto->setText(k7::floatToStrF(t.suma_brutto, k7::FloatFormat::Fixed, 15, 2));
        t.ED_Slownie->setText(
            KwotaSlownie(k7::floatToStrF(t.suma_brutto, k7::FloatFormat::Fixed, 15, 2), false));
        t.ED_WplaconoChange(t.ED_Wplacono);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&t.Okno(), QStringLiteral("btnWczytajClick()"), blad, true);
    }
    // 6. An advance's order is on the net basis (it stores no basis of its own): lines read on the gross
    // basis the previous document left would be worked out again from their rounded gross unit prices.
    t.checkLiczOdNetto->setChecked(true);
    Pozycje(t,
            ZapisanePozycje(t, QStringLiteral("SELECT * FROM Wyst_pozycje_zal WHERE Nr_f_zal=:Nr_faktury"),
                            numer),
            Rodzina::Zaliczkowa);
    // 7.
    try {
        t.rozliczenie_zaliczek =
            CzytajRozliczenieZaliczki(numer, Z.fieldByName(QStringLiteral("NUMERFAKT"))->asInteger());
    } catch (...) {
        t.rozliczenie_zaliczek = false;
    }
    // 8. The walk reads the chain through the database, so the list keeps its row.
    const double wplacono = Liczba(Z, "WPLACONO");
    const double pozostalo = Liczba(Z, "POZOSTALO");
    const QString poprzednia = Tekst(Z, "NR_POD");
    const double suma = SumaZaliczek(poprzednia, [&](const QString& nr) -> std::optional<OgniwoZaliczki> {
        Query& q = *e.Q_Faktury_zal;
        UstawZapytanie(q, {QStringLiteral("SELECT WPLACONO, NR_POD FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"),
                           {{QStringLiteral("NR"), nr}}});
        q.open();
        std::optional<OgniwoZaliczki> w;
        if (!q.isEmpty())
            w = OgniwoZaliczki{q.field(0)->asFloat(), q.field(1)->asString()};
        q.close();
        return w;
    });
    // 9.
    t.do_zaplaty = wplacono;
    t.ED_Wplacono->setText(k7::floatToStr(wplacono));
    t.suma_zaliczek = suma;
    t.ED_Wplacono2->setText(k7::floatToStr(suma));
    t.pozostalo = pozostalo;
    t.ED_Pozostalo->setText(k7::floatToStr(pozostalo));
    t.checkWplacono->setChecked(true);
    // 10.
    t.edtPoprzedniaFktZal->setText(poprzednia);
    // A stored advance was not begun here: what builds on it keeps it (its previous member stays).
    t.poprzedniaWybrana.clear();
    t.tozsamoscPoprzedniej.reset();
}

// The stored lines of a pro forma, export or purchase document into the working lines, then its paid
// amount and payment term as the editor shows them; the totals are computed again from the lines unless
// the export invoice keeps them as stored. The document counts as taken from the lists throughout.
void PozycjeIPlatnosc(TTabWystaw& t, const char* sql, const QString& numer, Rodzina r, bool wylicz)
{
    t.flaga_wydruku = true;
    Pozycje(t, ZapisanePozycje(t, QString::fromLatin1(sql), numer), r);
    t.ED_Wplacono->setText(k7::floatToStr(
        Zaokraglij(t.do_zaplaty, unsigned(t.Okno().Uslugi().ustawienia->Ustawienia().precyzja))));
    t.ED_WplaconoChange(t.ED_Wplacono);
    t.CB_TerminPlChange(t.CB_TerminPl);
    if (wylicz)
        t.Wylicz();
    t.flaga_wydruku = true;
}

} // namespace

bool TTabWystaw::OtworzDokument(std::optional<Rodzina> rodzina, const QString& numer, bool kopia, bool pokaz)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    // A document that replaces the editor's own is loaded only once its unsaved work is saved or dropped.
    if (rodzina && *rodzina != Rodzina::Korygujaca && !numer.isEmpty() && !ZapytajOZapisie())
        return false;
    wczytywanie_kopii = kopia;
    // A number that loads nothing leaves the editor's document as it was: its kind, its origin, its lock.
    const bool laduje = rodzina && *rodzina != Rodzina::Korygujaca && !numer.isEmpty();
    const bool proformaPrzed = checkProforma->isChecked(), flagaPrzed = flaga_wydruku;
    // 1.
    checkProforma->setChecked(false);
    flaga_wydruku = !wczytywanie_kopii;
    bool wczytano = false;
    // 3. Nothing is loaded for an empty number (the list shows no row) or a family with an editor of its
    // own (the corrective invoice).
    try {
        switch (rodzina && !numer.isEmpty() ? *rodzina : Rodzina::Korygujaca) {
        case Rodzina::Faktura:
            wczytano = WczytajFakture(numer, false);
            break;
        case Rodzina::Proforma: {
            k7::db::Table& T = *e.Faktury_proforma;
            if (!T.isActive())
                T.open();
            if (!T.locate(QStringLiteral("NR_F_PROFORMA"), numer)) {
                T.refresh();
                if (!T.locate(QStringLiteral("NR_F_PROFORMA"), numer))
                    break; // nothing stored under the number: the editor keeps its document
            }
            Strony(*this, Tekst(T, "ID_SPRZEDAWCY"), Tekst(T, "ID_KONTRAHENTA"), false);
            checkProforma->setChecked(true);
            checkProformaClick(checkProforma);
            Naglowek(*this, T, {Rodzina::Proforma, "NR_F_PROFORMA", nullptr});
            CB_WalutaChange(CB_Waluta);
            przelicznik = Przelicznik(T);
            PozycjeIPlatnosc(*this, "SELECT * FROM Wyst_pozycje_proforma WHERE Nr_f_proforma=:Nr_faktury",
                             numer, Rodzina::Proforma, true);
            wczytano = true;
            break;
        }
        case Rodzina::Eksportowa: {
            k7::db::Table& X = *e.Faktury_expo;
            if (!X.isActive() || X.isEmpty())
                break;
            if (Tekst(X, "NR_F_EXPO") != numer)
                X.locate(QStringLiteral("NR_F_EXPO"), numer);
            Strony(*this, Tekst(X, "ID_SPRZEDAWCY"), Tekst(X, "ID_KONTRAHENTA"), false);
            if (!e.Kontrahenci->locate(QStringLiteral("IDENT"), Tekst(X, "ID_ODBIORCY")))
                Uwaga(QStringLiteral("Nie znaleziono odbiorcy wyszczególnionego w fakturze"));
            Naglowek(*this, X, {Rodzina::Eksportowa, "NR_F_EXPO", nullptr});
            PozycjeIPlatnosc(*this, "SELECT * FROM Wyst_pozycje_expo WHERE Nr_f_expo=:Nr_faktury",
                             Tekst(X, "NR_F_EXPO"), Rodzina::Eksportowa, false);
            wczytano = true;
            break;
        }
        case Rodzina::Zaliczkowa:
            if (!e.Faktury_zal->isActive() || e.Faktury_zal->isEmpty())
                break;
            WczytajZaliczkowa(*this, numer);
            wczytano = true;
            break;
        case Rodzina::Zakupowa: {
            Query& Z = *e.Q_Zakupowe;
            if (!Z.isActive() || Z.isEmpty())
                break;
            if (Tekst(Z, "NR_FAKTURY") != numer)
                Z.locate(QStringLiteral("NR_FAKTURY"), numer);
            Strony(*this, Tekst(Z, "ID_SPRZEDAWCY"), Tekst(Z, "ID_KONTRAHENTA"), true);
            Naglowek(*this, Z, {Rodzina::Zakupowa, "NR_FAKTURY", nullptr});
            przelicznik = Przelicznik(Z); // its currency's box took today's table's unit
            PozycjeIPlatnosc(*this, "SELECT * FROM Pozycje_Zak WHERE NR_FAKTURY=:Nr_faktury",
                             Tekst(Z, "NR_FAKTURY"), Rodzina::Zakupowa, true);
            wczytano = true;
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("btnWczytajClick()"), blad, true);
    }
    if (laduje && !wczytano) {
        checkProforma->setChecked(proformaPrzed);
        flaga_wydruku = flagaPrzed;
    }
    // The document held, by the identity of the list's row it was read from; a load that found nothing or
    // failed leaves what the editor holds as it was.
    if (wczytano)
        trzymany = {};
    if (wczytano && flaga_wydruku && !kopia && rodzina && !numer.isEmpty()) {
        const DataSet* lista = *rodzina == Rodzina::Faktura      ? e.Faktury
                               : *rodzina == Rodzina::Proforma   ? e.Faktury_proforma
                               : *rodzina == Rodzina::Zaliczkowa ? e.Faktury_zal
                               : *rodzina == Rodzina::Zakupowa   ? static_cast<const DataSet*>(e.Q_Zakupowe)
                               : *rodzina == Rodzina::Eksportowa ? e.Faktury_expo
                                                                 : nullptr;
        if (lista)
            trzymany = {TabeleDokumentu(*rodzina).naglowki, numer.trimmed(),
                        TozsamoscNaWierszu(lista, *rodzina, numer)};
    }
    // 9. The tail runs for every list, also after a failure.
    try {
        UstawEtykietyRodzaju();
        if (CB_Rodzaj->currentIndex() != 6) {
            ED_Wplacono2->setText(QStringLiteral("0"));
            ED_Wplacono2->setVisible(false);
        }
        if (pokaz) {
            {
                const QSignalBlocker b(m_okno.PageControl1);
                m_okno.PageControl1->setCurrentIndex(0);
            }
            m_okno.PageControl1Change(m_okno.PageControl1);
            m_okno.PoprzPodzakladka = m_okno.NastPodzakladka = m_okno.AktPodzakladka;
        }
        if (rodzina == Rodzina::Eksportowa)
            btnFakturySzczClick(btnFakturySzcz);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("btnWczytajClick()"), blad, true);
    }
    // What later documents lock of a stored invoice or advance shows before anything is typed; a copy is new.
    if (laduje && wczytano)
        UstawBlokade(flaga_wydruku && !kopia && (rodzina == Rodzina::Faktura || rodzina == Rodzina::Zaliczkowa)
                         ? rodzina
                         : std::nullopt,
                     numer);
    // A stored document loaded into the editor is what a save holds; a copy to be saved as new is not.
    if ((!laduje || wczytano) && (rodzina == Rodzina::Faktura || rodzina == Rodzina::Proforma ||
                                  rodzina == Rodzina::Zaliczkowa || rodzina == Rodzina::Zakupowa)) {
        if (flaga_wydruku)
            ZapamietajDokument();
        else
            stan_zapisany.clear();
    }
    wczytywanie_kopii = false;
    return true;
}

QString TTabWystaw::ZapiszJakoRodzaj(int rodzaj)
{
    checkProforma->setChecked(false);
    checkProformaClick(checkProforma);
    CB_Rodzaj->setCurrentIndex(rodzaj);
    CB_Rodzaj_Tmp->setCurrentIndex(CB_Rodzaj_Tmp->findText(CB_Rodzaj->currentText()));
    const QString numer = ED_NrFaktury->text();
    btnZapiszClick(btnZapisz);
    return numer;
}

void TTabWystaw::UstawBlokade(std::optional<Rodzina> rodzina, const QString& numer)
{
    ZaleznosciDokumentu z;
    if (rodzina && !numer.trimmed().isEmpty() && m_okno.Engine && m_okno.Engine->DB) {
        try {
            z = CzytajZaleznosci(*m_okno.Engine->DB, *rodzina, numer);
        } catch (const std::exception& blad) {
            // Unread, nothing is locked here: the save checks again and refuses what it must.
            ObslugaWyjatku(&m_okno, QStringLiteral("UstawBlokade()"), blad, false);
        }
    }
    m_pozycjeZablokowane = z.pozycje;
    ED_NrFaktury->setReadOnly(z.numer);
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton57, SpeedButton58, CB_Rodzaj_Tmp})
        if (w)
            w->setEnabled(!z.numer);
    DBGrid_Pozycje->setReadOnly(z.pozycje);
    for (QWidget* w : std::initializer_list<QWidget*>{btnDodajPoz, btnUsunPoz, btnPotwierdzPoz, btnDodajTowar,
                                                      checkLiczOdNetto})
        w->setEnabled(!z.pozycje);
    CB_Waluta->setEnabled(!z.waluta);
    ED_Kurs->setReadOnly(z.waluta);
    btnKursy->setEnabled(!z.waluta);
    ED_Wplacono->setReadOnly(z.wplacono);
    for (const auto& [pole, zablokowane] : {std::pair<QWidget*, bool>{ED_NrFaktury, z.numer},
                                            {DBGrid_Pozycje, z.pozycje},
                                            {ED_Kurs, z.waluta},
                                            {ED_Wplacono, z.wplacono}})
        kontrolki::pokazBlokade(pole, zablokowane);
    lblBlokada->setText(z.powod);
    lblBlokada->setVisible(!z.powod.isEmpty());
}
