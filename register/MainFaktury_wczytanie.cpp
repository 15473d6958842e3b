// Loading a stored document of the lists into the editor, copies of invoices and saving a pro forma as
// another kind.

#include "common/RodzajeDokumentow.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Numeracja.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/TabWystaw.h"
#include "editor/ZapisDokumentu.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "register/Dlg_Find_Faktury.h"
#include "register/ListyRejestru.h"
#include "register/TabFaktury.h"
#include "shell/IKorekty.h"
#include "shell/IUstawieniaProgramu.h"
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

// Shows the text in a combo and selects its item when it has one.
void Wybierz(QComboBox* c, const QString& tekst)
{
    const int i = c->findText(tekst);
    if (i >= 0)
        c->setCurrentIndex(i);
    if (c->isEditable())
        c->setEditText(tekst);
}

// The families the load puts into the editor's working lines.
enum class Rodzina { Faktura, Proforma, Eksportowa, Zaliczkowa, Zakupowa };

} // namespace

// ================================================================= the parties and the lines

namespace rejestr {

// The seller and the contractor of a stored header; a purchase invoice swaps the two messages.
void Strony(TForm_MainFaktury& o, const QString& sprzedawca, const QString& kontrahent, bool zakupowa)
{
    TForm_Engine_FireBird& e = *o.Engine;
    const QString brakS = QStringLiteral("Nie znaleziono sprzedawcy wyszczególnionego w fakturze");
    const QString brakK = QStringLiteral("Nie znaleziono kontrahenta wyszczególnionego w fakturze");
    if (!e.Sprzedawcy->isActive())
        e.Sprzedawcy->open();
    if (e.Sprzedawcy->locate(QStringLiteral("IDENT"), sprzedawca)) {
        if (zakupowa) {
            ZakladkaWystaw(o).CB_Sprzedawcy->setEditText(sprzedawca);
        } else {
            Wybierz(ZakladkaWystaw(o).CB_Sprzedawcy, sprzedawca);
            ZakladkaWystaw(o).CB_SprzedawcyChange(ZakladkaWystaw(o).CB_Sprzedawcy);
        }
    } else {
        Uwaga(zakupowa ? brakK : brakS);
    }
    if (!e.Kontrahenci->isActive())
        e.Kontrahenci->open();
    if (e.Kontrahenci->locate(QStringLiteral("IDENT"), kontrahent)) {
        Wybierz(ZakladkaWystaw(o).CB_Kontrahenci, kontrahent);
        if (!zakupowa)
            ZakladkaWystaw(o).CB_KontrahenciChange(ZakladkaWystaw(o).CB_Kontrahenci);
    } else {
        Uwaga(zakupowa ? brakS : brakK);
    }
}

// Replaces the editor's working lines with the stored lines of the query, each posted through the
// line arithmetic.
void Pozycje(TForm_MainFaktury& o, Query& zapisane, Rodzina r)
{
    TForm_Engine_FireBird& e = *o.Engine;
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
    k7::db::TransactionGuard t(*e.DB2, k7::db::TransactionGuard::Nesting::Join);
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
            bruttoJedn =
                r == Rodzina::Faktura
                    ? brutto / ilosc
                    : Zaokraglij(brutto / ilosc, unsigned(o.Uslugi().ustawienia->Ustawienia().precyzja));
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
                    rabat = Zaokraglij(netto / ilosc, unsigned(o.Uslugi().ustawienia->Ustawienia().precyzja));
                } else {
                    const float przed = float(netto / (1 - rabatpr * 0.01));
                    rabat = Zaokraglij((double(przed) - netto) / ilosc,
                                       unsigned(o.Uslugi().ustawienia->Ustawienia().precyzja));
                }
            }
            p.fieldByName(QStringLiteral("RABAT"))->setAsFloat(rabat);
        }
        p.post();
    }
    t.commit();
}

// Opens the stored lines of one document into the data module's Q_Pozycje.
Query& ZapisanePozycje(TForm_MainFaktury& o, const QString& sql, const QString& numer)
{
    Query& q = *o.Engine->Q_Pozycje;
    q.close();
    q.setSql(sql);
    q.paramByName(QStringLiteral("Nr_faktury"))->setValue(numer);
    q.open();
    return q;
}

// Selects the stored currency: "zł" the first item, another code its item. A code the rate table lacks
// is added to the list and selected, so that the document keeps its currency (and, with no rate record
// for it, the rate it was stored with) when it is saved again.
void Waluta(TForm_MainFaktury& o, const QString& waluta)
{
    int i = waluta == QStringLiteral("zł") ? 0 : ZakladkaWystaw(o).CB_Waluta->findText(waluta);
    if (i < 0 && !waluta.isEmpty()) {
        ZakladkaWystaw(o).CB_Waluta->addItem(waluta);
        i = ZakladkaWystaw(o).CB_Waluta->count() - 1;
    }
    if (i >= 0 && i < ZakladkaWystaw(o).CB_Waluta->count())
        ZakladkaWystaw(o).CB_Waluta->setCurrentIndex(i);
}

} // namespace rejestr

using namespace rejestr;

// ================================================================= basic invoice

void TTabFaktury::WczytajFakture(const QString& numer, bool z_wyniku)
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
                return; // nothing stored under the number: the editor keeps its document
        }
        const DataSet& w = z_wyniku ? static_cast<const DataSet&>(*e.Query1) : static_cast<const DataSet&>(F);
        Strony(m_okno, Tekst(w, "ID_SPRZEDAWCY"), Tekst(w, "ID_KONTRAHENTA"), false);
        // 3.
        if (z_wyniku) {
            ZakladkaWystaw(m_okno).ED_NrFaktury->setText(Tekst(w, "NR_FAKTURY"));
            m_okno.wczytany_numer = Tekst(w, "NR_FAKTURY");
            ZakladkaWystaw(m_okno).CB_Sprzedawcy->setEditText(Tekst(w, "ID_SPRZEDAWCY"));
            ZakladkaWystaw(m_okno).CB_Kontrahenci->setEditText(Tekst(w, "ID_KONTRAHENTA"));
            ZakladkaWystaw(m_okno).ED_ImieNazwS->setText(
                e.DB->selectValue(QStringLiteral("SELECT NAZWISKO FROM Sprzedawcy WHERE Ident=:Ident"),
                                  {{QStringLiteral("Ident"), Tekst(w, "ID_SPRZEDAWCY")}})
                    .toString());
            ZakladkaWystaw(m_okno).ED_ImieNazwK->setText(
                e.DB->selectValue(QStringLiteral("SELECT NAZWISKO FROM Kontrahenci WHERE Ident=:Ident"),
                                  {{QStringLiteral("Ident"), Tekst(w, "ID_KONTRAHENTA")}})
                    .toString());
        } else {
            if (e.Numeracje->isActive())
                e.Numeracje->refresh();
            ZakladkaWystaw(m_okno).ED_NrFaktury->setText(Tekst(w, "NR_FAKTURY"));
        }
        ZakladkaWystaw(m_okno).CB_Rodzaj->setCurrentIndex(
            w.fieldByName(QStringLiteral("RODZAJ"))->asInteger());
        m_okno.suma_netto = Liczba(w, "NETTO");
        m_okno.suma_vat = Liczba(w, "WARTOSCVAT");
        m_okno.suma_brutto = Liczba(w, "BRUTTO");
        ZakladkaWystaw(m_okno).DateTimePicker1->setDate(Data(w, "DATA_WYST"));
        ZakladkaWystaw(m_okno).DateTimePicker2->setDate(Data(w, "DATA_PL"));
        ZakladkaWystaw(m_okno).DateTimePicker3->setDate(Data(w, "DATA_SP"));
        ZakladkaWystaw(m_okno).CB_TerminPl->setEditText(Tekst(w, "TERMIN_PL"));
        ZakladkaWystaw(m_okno).CB_FormaPl->setEditText(Tekst(w, "FORMA_PL"));
        ZakladkaWystaw(m_okno).ED_Zamowienie->setText(Tekst(w, "ZAMOWIENIE"));
        ZakladkaWystaw(m_okno).checkMs->setChecked(w.fieldByName(QStringLiteral("MIES_SP"))->asInteger() !=
                                                   0);
        m_okno.do_zaplaty = Liczba(w, "WPLACONO");
        m_okno.pozostalo = Liczba(w, "POZOSTALO");
        ZakladkaWystaw(m_okno).ED_MiejscWyst->setText(Tekst(w, "MIEJSCE_WYST"));
        ZakladkaWystaw(m_okno).ED_Uwagi->setText(Tekst(w, "UWAGI"));
        ZakladkaWystaw(m_okno).Zdarzenie->setEditText(Tekst(F, "ZDARZENIE"));
        ZakladkaWystaw(m_okno).Kolumna->setCurrentIndex(
            ZakladkaWystaw(m_okno).Kolumna->findText(Tekst(F, "KOL")));
        // 4.
        if (m_okno.wczytywanie_kopii && !F.isEmpty()) {
            const QDate dzis = QDate::currentDate();
            for (QDateEdit* d :
                 {ZakladkaWystaw(m_okno).DateTimePicker1, ZakladkaWystaw(m_okno).DateTimePicker2,
                  ZakladkaWystaw(m_okno).DateTimePicker3}) {
                const QSignalBlocker b(d);
                d->setDate(dzis);
            }
            e.Numeracje->refresh();
            // The copy is numbered in its kind's own family ("/W", "/RR" or none), from that family's
            // counter.
            const QString rodzaj = ZakladkaWystaw(m_okno).CB_Rodzaj->currentText();
            const RodzinaNumeru r =
                RodzinaDlaOperacji(OperacjaNumeru::NowyDokument, false, rodzaj, rodzaj, false)
                    .value_or(RodzinaNumeru{QStringLiteral("AKTUALNY_NUMER"), QString()});
            ZakladkaWystaw(m_okno).ED_NrFaktury->setText(
                numer_faktury(e.Numeracje->fieldByName(r.licznik)->asInteger(), dzis,
                              e.Numeracje->fieldByName(QStringLiteral("FORMAT"))->asString()) +
                r.sufiks);
        }
        // 5.
        ZakladkaWystaw(m_okno).CB_Rodzaj_Tmp->setCurrentIndex(
            ZakladkaWystaw(m_okno).CB_Rodzaj_Tmp->findText(ZakladkaWystaw(m_okno).CB_Rodzaj->currentText()));
        // 6.
        const QString liczOd = Tekst(F, "LICZOD");
        if (liczOd == QLatin1String("netto"))
            ZakladkaWystaw(m_okno).checkLiczOdNetto->setChecked(true);
        else if (liczOd == QLatin1String("brutto"))
            ZakladkaWystaw(m_okno).checkLiczOdNetto->setChecked(false);
        // 7.
        Waluta(m_okno, Tekst(F, "WALUTA"));
        ZakladkaWystaw(m_okno).CB_WalutaChange(ZakladkaWystaw(m_okno).CB_Waluta);
        const int iw = ZakladkaWystaw(m_okno).CB_Waluta->currentIndex();
        if (iw >= 0 && iw < int(m_okno.kursy_walut.size()))
            m_okno.przelicznik = m_okno.kursy_walut[size_t(iw)].przelicznik;
        m_okno.rabat = F.fieldByName(QStringLiteral("RABAT"))->asInteger();
        ZakladkaWystaw(m_okno).ED_Kurs->setText(k7::floatToStr(Liczba(F, "KURS")));
        ZakladkaWystaw(m_okno).data_kursu = Tekst(F, "KURSZ"); // the stored rate keeps its own date
        ZakladkaWystaw(m_okno).ED_Uwagi->setText(Tekst(F, "UWAGI"));
        // 8.
        Pozycje(m_okno,
                ZapisanePozycje(
                    m_okno, QStringLiteral("SELECT * FROM Wyst_pozycje WHERE Nr_faktury=:Nr_faktury"), numer),
                Rodzina::Faktura);
        // 9.
        ZakladkaWystaw(m_okno).ED_Wplacono->setText(k7::floatToStr(Zaokraglij(m_okno.do_zaplaty, 4)));
        ZakladkaWystaw(m_okno).ED_WplaconoChange(ZakladkaWystaw(m_okno).ED_Wplacono);
        // 10.
        if (ZakladkaWystaw(m_okno).CB_TerminPl->currentText().toLower() == QLatin1String("dzisiaj") &&
            ZakladkaWystaw(m_okno).DateTimePicker2->date() != QDate::currentDate()) {
            ZakladkaWystaw(m_okno).CB_TerminPl->setCurrentIndex(
                ZakladkaWystaw(m_okno).CB_TerminPl->findText(QStringLiteral("Inne")));
            ZakladkaWystaw(m_okno).CB_TerminPl->setEditText(QStringLiteral("Inne"));
        }
        ZakladkaWystaw(m_okno).CB_TerminPlChange(ZakladkaWystaw(m_okno).CB_TerminPl);
        // 11.
        ZakladkaWystaw(m_okno).Wylicz();
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("WczytajFakture()"), blad, true);
    }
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
void Naglowek(TForm_MainFaktury& o, const DataSet& w, const OpisWczytania& d)
{
    const bool eksport = d.rodzina == Rodzina::Eksportowa;
    const bool zakup = d.rodzina == Rodzina::Zakupowa;
    ZakladkaWystaw(o).ED_NrFaktury->setText(Tekst(w, d.kolumna));
    if (eksport)
        ZakladkaWystaw(o).CB_Rodzaj->setCurrentIndex(0);
    else if (zakup)
        ZakladkaWystaw(o).CB_Rodzaj->setCurrentIndex(
            ZakladkaWystaw(o).CB_Rodzaj->findText(QLatin1String(RodzajZakupowa)));
    else
        ZakladkaWystaw(o).CB_Rodzaj->setCurrentIndex(w.fieldByName(QStringLiteral("RODZAJ"))->asInteger());
    o.suma_netto = Liczba(w, "NETTO");
    o.suma_vat = Liczba(w, "WARTOSCVAT");
    o.suma_brutto = Liczba(w, "BRUTTO");
    ZakladkaWystaw(o).DateTimePicker1->setDate(Data(w, "DATA_WYST"));
    ZakladkaWystaw(o).DateTimePicker2->setDate(Data(w, "DATA_PL"));
    if (!eksport)
        ZakladkaWystaw(o).DateTimePicker3->setDate(Data(w, "DATA_SP"));
    ZakladkaWystaw(o).CB_TerminPl->setEditText(Tekst(w, "TERMIN_PL"));
    ZakladkaWystaw(o).CB_FormaPl->setEditText(Tekst(w, "FORMA_PL"));
    if (!eksport)
        ZakladkaWystaw(o).ED_Zamowienie->setText(Tekst(w, "ZAMOWIENIE"));
    if (d.rodzina == Rodzina::Proforma || d.rodzina == Rodzina::Zaliczkowa)
        ZakladkaWystaw(o).checkMs->setChecked(w.fieldByName(QStringLiteral("MIES_SP"))->asInteger() != 0);
    if (d.rodzina == Rodzina::Proforma || zakup) {
        o.do_zaplaty = Liczba(w, "WPLACONO");
        o.pozostalo = Liczba(w, "POZOSTALO");
    }
    ZakladkaWystaw(o).ED_MiejscWyst->setText(Tekst(w, "MIEJSCE_WYST"));
    Waluta(o, Tekst(w, "WALUTA"));
    if (!eksport) {
        ZakladkaWystaw(o).ED_Kurs->setText(k7::floatToStr(Liczba(w, "KURS")));
        ZakladkaWystaw(o).ED_Uwagi->setText(Tekst(w, "UWAGI"));
    }
    if (zakup) {
        ZakladkaWystaw(o).Zdarzenie->setEditText(Tekst(w, "ZDARZENIE"));
        ZakladkaWystaw(o).Kolumna->setCurrentIndex(ZakladkaWystaw(o).Kolumna->findText(Tekst(w, "KOL")));
    }
    const QString rodzaj = ZakladkaWystaw(o).CB_Rodzaj->currentText();
    if (ZakladkaWystaw(o).CB_Rodzaj_Tmp->currentText() != rodzaj)
        ZakladkaWystaw(o).CB_Rodzaj_Tmp->setCurrentIndex(ZakladkaWystaw(o).CB_Rodzaj_Tmp->findText(rodzaj));
}

void WczytajZaliczkowa(TForm_MainFaktury& o)
{
    TForm_Engine_FireBird& e = *o.Engine;
    k7::db::Table& Z = *e.Faktury_zal;
    // 1.
    o.rozliczenie_zaliczek = false;
    o.suma_zaliczek = 0;
    ZakladkaWystaw(o).ED_Wplacono2->setText(QStringLiteral("0"));
    ZakladkaWystaw(o).ED_Wplacono2->setVisible(true);
    ZakladkaWystaw(o).Label22->move(8, ZakladkaWystaw(o).Label22->y());
    // 2.
    const QString numer = Tekst(Z, "NR_F_ZAL");
    Z.locate(QStringLiteral("NR_F_ZAL"), numer);
    // 3.
    Strony(o, Tekst(Z, "ID_SPRZEDAWCY"), Tekst(Z, "ID_KONTRAHENTA"), false);
    Naglowek(o, Z, {Rodzina::Zaliczkowa, "NR_F_ZAL", nullptr});
    // 4.
    ZakladkaWystaw(o).CB_WalutaChange(ZakladkaWystaw(o).CB_Waluta);
    ZakladkaWystaw(o).ED_Kurs->setText(k7::floatToStr(Liczba(Z, "KURS")));
    // 5.
    try {
        ZakladkaWystaw(o).ED_Netto->setText(k7::floatToStrF(o.suma_netto, k7::FloatFormat::Fixed, 15, 2));
        ZakladkaWystaw(o).ED_VAT->setText(k7::floatToStrF(o.suma_vat, k7::FloatFormat::Fixed, 15, 2));
        ZakladkaWystaw(o).ED_Brutto->setText(k7::floatToStrF(o.suma_brutto, k7::FloatFormat::Fixed, 15, 2));
        ZakladkaWystaw(o).ED_Slownie->setText(
            KwotaSlownie(k7::floatToStrF(o.suma_brutto, k7::FloatFormat::Fixed, 15, 2), false));
        ZakladkaWystaw(o).ED_WplaconoChange(ZakladkaWystaw(o).ED_Wplacono);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&o, QStringLiteral("btnWczytajClick()"), blad, true);
    }
    // 6.
    Pozycje(o,
            ZapisanePozycje(o, QStringLiteral("SELECT * FROM Wyst_pozycje_zal WHERE Nr_f_zal=:Nr_faktury"),
                            numer),
            Rodzina::Zaliczkowa);
    // 7.
    try {
        o.rozliczenie_zaliczek =
            CzytajRozliczenieZaliczki(numer, Z.fieldByName(QStringLiteral("NUMERFAKT"))->asInteger());
    } catch (...) {
        o.rozliczenie_zaliczek = false;
    }
    // 8. The walk reads the chain through the database, so the list keeps its row.
    const double wplacono = Liczba(Z, "WPLACONO");
    const double pozostalo = Liczba(Z, "POZOSTALO");
    const QString poprzednia = Tekst(Z, "NR_POD");
    const double suma =
        SumaZaliczek(poprzednia, [&](const QString& nr) -> std::optional<std::pair<double, QString>> {
            Query& q = *e.Q_Faktury_zal;
            UstawZapytanie(q,
                           {QStringLiteral("SELECT WPLACONO, NR_POD FROM FAKTURY_ZAL WHERE NR_F_ZAL = :NR"),
                            {{QStringLiteral("NR"), nr}}});
            q.open();
            std::optional<std::pair<double, QString>> w;
            if (!q.isEmpty())
                w = std::make_pair(q.field(0)->asFloat(), q.field(1)->asString());
            q.close();
            return w;
        });
    // 9.
    o.do_zaplaty = wplacono;
    ZakladkaWystaw(o).ED_Wplacono->setText(k7::floatToStr(wplacono));
    o.suma_zaliczek = suma;
    ZakladkaWystaw(o).ED_Wplacono2->setText(k7::floatToStr(suma));
    o.pozostalo = pozostalo;
    ZakladkaWystaw(o).ED_Pozostalo->setText(k7::floatToStr(pozostalo));
    ZakladkaWystaw(o).checkWplacono->setChecked(true);
    // 10.
    o.edtPoprzedniaFktZal->setText(poprzednia);
}

} // namespace

void TTabFaktury::btnWczytajFaktureClick(QObject* Sender)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    const int podzakladka = pgcFaktury->currentIndex();
    // 1.
    ZakladkaWystaw(m_okno).checkProforma->setChecked(false);
    m_okno.flaga_wydruku = !m_okno.wczytywanie_kopii;
    // 3.
    try {
        switch (podzakladka) {
        case 0:
            if (!e.L_Faktury->isActive() || e.L_Faktury->isEmpty())
                break;
            WczytajFakture(e.L_Faktury->fieldByName(QStringLiteral("NR_FAKTURY"))->asString(), false);
            break;
        case 1: {
            Query& P = *e.Proforma;
            if (!P.isActive() || P.isEmpty())
                break;
            k7::db::Table& T = *e.Faktury_proforma;
            if (!T.isActive())
                T.open();
            const QString numer = Tekst(P, "NR_F_PROFORMA");
            if (!T.locate(QStringLiteral("NR_F_PROFORMA"), numer)) {
                T.refresh();
                T.locate(QStringLiteral("NR_F_PROFORMA"), numer);
            }
            Strony(m_okno, Tekst(T, "ID_SPRZEDAWCY"), Tekst(T, "ID_KONTRAHENTA"), false);
            ZakladkaWystaw(m_okno).checkProforma->setChecked(true);
            ZakladkaWystaw(m_okno).checkProformaClick(ZakladkaWystaw(m_okno).checkProforma);
            Naglowek(m_okno, T, {Rodzina::Proforma, "NR_F_PROFORMA", nullptr});
            ZakladkaWystaw(m_okno).CB_WalutaChange(ZakladkaWystaw(m_okno).CB_Waluta);
            m_okno.flaga_wydruku = true;
            Pozycje(m_okno,
                    ZapisanePozycje(
                        m_okno,
                        QStringLiteral("SELECT * FROM Wyst_pozycje_proforma WHERE Nr_f_proforma=:Nr_faktury"),
                        numer),
                    Rodzina::Proforma);
            ZakladkaWystaw(m_okno).ED_Wplacono->setText(k7::floatToStr(
                Zaokraglij(m_okno.do_zaplaty, unsigned(m_okno.Uslugi().ustawienia->Ustawienia().precyzja))));
            ZakladkaWystaw(m_okno).ED_WplaconoChange(ZakladkaWystaw(m_okno).ED_Wplacono);
            ZakladkaWystaw(m_okno).CB_TerminPlChange(ZakladkaWystaw(m_okno).CB_TerminPl);
            ZakladkaWystaw(m_okno).Wylicz();
            m_okno.flaga_wydruku = true;
            break;
        }
        case 2: {
            k7::db::Table& X = *e.Faktury_expo;
            if (!X.isActive() || X.isEmpty())
                break;
            Strony(m_okno, Tekst(X, "ID_SPRZEDAWCY"), Tekst(X, "ID_KONTRAHENTA"), false);
            if (!e.Kontrahenci->locate(QStringLiteral("IDENT"), Tekst(X, "ID_ODBIORCY")))
                Uwaga(QStringLiteral("Nie znaleziono odbiorcy wyszczególnionego w fakturze"));
            Naglowek(m_okno, X, {Rodzina::Eksportowa, "NR_F_EXPO", nullptr});
            m_okno.flaga_wydruku = true;
            Pozycje(m_okno,
                    ZapisanePozycje(
                        m_okno, QStringLiteral("SELECT * FROM Wyst_pozycje_expo WHERE Nr_f_expo=:Nr_faktury"),
                        Tekst(X, "NR_F_EXPO")),
                    Rodzina::Eksportowa);
            ZakladkaWystaw(m_okno).ED_Wplacono->setText(k7::floatToStr(
                Zaokraglij(m_okno.do_zaplaty, unsigned(m_okno.Uslugi().ustawienia->Ustawienia().precyzja))));
            ZakladkaWystaw(m_okno).ED_WplaconoChange(ZakladkaWystaw(m_okno).ED_Wplacono);
            ZakladkaWystaw(m_okno).CB_TerminPlChange(ZakladkaWystaw(m_okno).CB_TerminPl);
            m_okno.flaga_wydruku = true;
            break;
        }
        case 3:
            if (!e.Faktury_zal->isActive() || e.Faktury_zal->isEmpty())
                break;
            WczytajZaliczkowa(m_okno);
            break;
        case 4: {
            // The corrective invoice editor loads the row itself: from an invoice, else from an advance
            // invoice; it opens when the corrected document is stored.
            k7::db::Table& K = *e.Faktury_koryg;
            if (!K.isActive() || K.isEmpty() || !m_okno.Uslugi().korekty)
                break;
            m_okno.Uslugi().korekty->OtworzZapisanaKorekte();
            break;
        }
        case 5: {
            Query& Z = *e.Q_Zakupowe;
            if (!Z.isActive() || Z.isEmpty())
                break;
            Strony(m_okno, Tekst(Z, "ID_SPRZEDAWCY"), Tekst(Z, "ID_KONTRAHENTA"), true);
            Naglowek(m_okno, Z, {Rodzina::Zakupowa, "NR_FAKTURY", nullptr});
            m_okno.flaga_wydruku = true;
            Pozycje(m_okno,
                    ZapisanePozycje(m_okno,
                                    QStringLiteral("SELECT * FROM Pozycje_Zak WHERE NR_FAKTURY=:Nr_faktury"),
                                    Tekst(Z, "NR_FAKTURY")),
                    Rodzina::Zakupowa);
            ZakladkaWystaw(m_okno).ED_Wplacono->setText(k7::floatToStr(
                Zaokraglij(m_okno.do_zaplaty, unsigned(m_okno.Uslugi().ustawienia->Ustawienia().precyzja))));
            ZakladkaWystaw(m_okno).ED_WplaconoChange(ZakladkaWystaw(m_okno).ED_Wplacono);
            ZakladkaWystaw(m_okno).CB_TerminPlChange(ZakladkaWystaw(m_okno).CB_TerminPl);
            ZakladkaWystaw(m_okno).Wylicz();
            m_okno.flaga_wydruku = true;
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("btnWczytajClick()"), blad, true);
    }
    // 9. The tail runs for every sub-tab, also after a failure.
    try {
        ZakladkaWystaw(m_okno).UstawEtykietyRodzaju();
        if (ZakladkaWystaw(m_okno).CB_Rodzaj->currentIndex() != 6) {
            ZakladkaWystaw(m_okno).ED_Wplacono2->setText(QStringLiteral("0"));
            ZakladkaWystaw(m_okno).ED_Wplacono2->setVisible(false);
        }
        if (PrzejdzDoEdytora && podzakladka != 4 && podzakladka != 6) {
            {
                const QSignalBlocker b(m_okno.PageControl1);
                m_okno.PageControl1->setCurrentIndex(0);
            }
            m_okno.PageControl1Change(Sender);
            m_okno.PoprzPodzakladka = m_okno.NastPodzakladka = m_okno.AktPodzakladka;
        }
        if (podzakladka == 2)
            ZakladkaWystaw(m_okno).btnFakturySzczClick(Sender);
    } catch (const std::exception& blad) {
        ObslugaWyjatku(&m_okno, QStringLiteral("btnWczytajClick()"), blad, true);
    }
    // A stored document loaded into the editor is what a save holds; a copy to be saved as new is not.
    if (podzakladka == 0 || podzakladka == 1 || podzakladka == 3 || podzakladka == 5) {
        if (m_okno.flaga_wydruku)
            ZakladkaWystaw(m_okno).ZapamietajDokument();
        else
            ZakladkaWystaw(m_okno).stan_zapisany.clear();
    }
}

void TTabFaktury::btnWczytajKopieClick(QObject*)
{
    m_okno.wczytywanie_kopii = true;
    btnWczytajFaktureClick(btnWczytajFakture);
    m_okno.wczytywanie_kopii = false;
}

// ================================================================= save as another kind

void TTabFaktury::Panel5Click(QObject*)
{
    if (pgcFaktury->currentIndex() != 1 || !m_okno.Engine->Proforma->isActive() ||
        m_okno.Engine->Proforma->isEmpty())
        return;
    PopupZapisz->popup(Panel5->mapToGlobal(QPoint(0, Panel5->height())));
}

void TTabFaktury::ZapiszJako(int rodzaj)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    if (pgcFaktury->currentIndex() != 1 || !e.Proforma->isActive() || e.Proforma->isEmpty())
        return;
    const QString proforma = e.Proforma->fieldByName(QStringLiteral("NR_F_PROFORMA"))->asString();
    // 1.
    PrzejdzDoEdytora = false;
    struct Przywroc
    {
        bool& przejdz;
        ~Przywroc() { przejdz = true; }
    } przywroc{PrzejdzDoEdytora};
    bool zapisana = false;
    if (rodzaj >= 0 && rodzaj <= 6) {
        // 2.
        btnWczytajFaktureClick(btnWczytajFakture);
        ZakladkaWystaw(m_okno).checkProforma->setChecked(false);
        ZakladkaWystaw(m_okno).checkProformaClick(ZakladkaWystaw(m_okno).checkProforma);
        ZakladkaWystaw(m_okno).CB_Rodzaj->setCurrentIndex(rodzaj);
        ZakladkaWystaw(m_okno).CB_Rodzaj_Tmp->setCurrentIndex(
            ZakladkaWystaw(m_okno).CB_Rodzaj_Tmp->findText(ZakladkaWystaw(m_okno).CB_Rodzaj->currentText()));
        const RodzinaListy r = RodzinaPodzakladki(rodzaj == 6 ? 3 : 0);
        const QString numer = ZakladkaWystaw(m_okno).ED_NrFaktury->text();
        ZakladkaWystaw(m_okno).btnZapiszClick(ZakladkaWystaw(m_okno).btnZapisz);
        zapisana = e.DB->selectValue(
                           QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :NR").arg(r.tabela, r.kolumna),
                           {{QStringLiteral("NR"), numer}})
                       .toInt() > 0;
    } else if (rodzaj == -1) {
        // 3. The export editor takes the document over and saves it with its own button; nothing is
        // saved again after it closes, so the lines it stored stay.
        btnWczytajFaktureClick(btnWczytajFakture);
        ZakladkaWystaw(m_okno).btnFakturySzczClick(ZakladkaWystaw(m_okno).btnZapisz);
        // Stored under the export number the editor showed, never the pro forma's own.
        zapisana =
            Form_Faktury_Expo &&
            e.DB->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_EXPO WHERE NR_F_EXPO = :NR"),
                              {{QStringLiteral("NR"), Form_Faktury_Expo->DB_Numer->text()}})
                    .toInt() > 0;
    } else {
        return;
    }
    // 5. The pro forma is offered for deletion only once its new form is stored.
    if (checkUsun->isChecked() && zapisana && e.Proforma->locate(QStringLiteral("NR_F_PROFORMA"), proforma))
        btnNav05Click(btnNav05);
}

// ================================================================= search

void TTabFaktury::btnZnajdzFClick(QObject*)
{
    TDlg_Find_Faktury dlg(*this);
    dlg.exec();
}
