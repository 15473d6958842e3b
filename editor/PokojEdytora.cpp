#include "editor/PokojEdytora.h"

#include "data/Dokument.h"
#include "editor/DokumentEdytora.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/PomocnikiEdytora.h"
#include "editor/TabWystaw.h"
#include "platform/widgets/Events.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/Kontrolki.h"
#include "shell/MainFaktury.h"

#include <QDate>

#include <memory>

namespace {

// The editor's operations as the reference tabs and the imports call them.
class EdytorDokumentu : public IEdytorDokumentu
{
public:
    explicit EdytorDokumentu(TTabWystaw& t) : m_t(t) {}
    bool NowyDokument() override
    {
        if (!m_t.ZapytajOZapisie())
            return false;
        m_t.btnNowaClick(nullptr);
        return true;
    }
    void ZastosujSprzedawce(const QString& ident) override
    {
        m_t.CB_Sprzedawcy->setEditText(ident);
        m_t.CB_SprzedawcyChange(m_t.CB_Sprzedawcy);
    }
    void ZastosujKontrahenta(const QString& ident) override
    {
        m_t.CB_Kontrahenci->setEditText(ident);
        m_t.CB_KontrahenciChange(m_t.CB_Kontrahenci);
    }
    void WybierzKontrahenta(const QString& ident) override
    {
        m_t.CB_Kontrahenci->setCurrentIndex(m_t.CB_Kontrahenci->findText(ident));
        ZastosujKontrahenta(ident);
    }
    void DodajTowar(const QString& ident) override
    {
        m_t.CB_Towary->setEditText(ident);
        m_t.btnDodajTowarClick(m_t.btnDodajTowar);
    }
    void UstawZamowienie(const QString& zamowienie) override { m_t.ED_Zamowienie->setText(zamowienie); }
    void UstawLiczOdNetto(bool odNetto) override { m_t.checkLiczOdNetto->setChecked(odNetto); }
    void PolaczImportTekstowy(std::function<void()> import) override
    {
        k7::onClick(m_t.varnel, &m_t, std::move(import));
    }
    QString DataKursow() const override { return m_t.Label11->text(); }
    void UstawNumer(const QString& numer) override { m_t.ED_NrFaktury->setText(numer); }
    void ZapamietajDokument() override { m_t.ZapamietajDokument(); }
    NaglowekEdytora Naglowek() const override
    {
        NaglowekEdytora n;
        n.numer = m_t.ED_NrFaktury->text();
        n.sprzedawca = m_t.CB_Sprzedawcy->currentText();
        n.kontrahent = m_t.CB_Kontrahenci->currentText();
        n.grupaKontrahentow = m_t.CB_Grupy_K->currentText();
        n.dataWystawienia = m_t.DateTimePicker1->date();
        n.terminZaplaty = m_t.DateTimePicker2->date();
        n.miejsce = m_t.ED_MiejscWyst->text();
        n.formaPlatnosci = m_t.CB_FormaPl->currentText();
        n.terminPlatnosci = m_t.CB_TerminPl->currentText();
        n.waluta = m_t.CB_Waluta->currentText();
        n.brutto = m_t.ED_Brutto->text();
        if (m_t.trzymany.numer == n.numer.trimmed()) {
            n.tabelaZapisanego = m_t.trzymany.tabela;
            n.tozsamoscZapisanego = m_t.trzymany.tozsamosc;
        }
        return n;
    }
    void UstawGrupeKontrahentow(const QString& grupa) override
    {
        const QSignalBlocker b(m_t.CB_Grupy_K);
        kontrolki::wybierzTekst(m_t.CB_Grupy_K, grupa);
    }
    void PotwierdzPozycje() override { m_t.btnPotwierdzPozClick(m_t.btnPotwierdzPoz); }
    void WczytajWaluty() override { m_t.WczytajWaluty(); }
    IStanEdytora* StanEdytora() override { return m_t.StanEdytora(); }
    void PokazPozycje(k7::db::DataSet* pozycje) override { m_t.DataSource4->setDataSet(pozycje); }
    void WczytajKolumny() override { m_t.WczytajKolumny(); }
    void ZapiszKolumny() override { m_t.ZapiszKolumny(); }
    void UstawMenuKolumn() override { m_t.UstawMenuKolumn(); }
    void UlozKontrolki() override { m_t.UlozLiczbeKopii(); }
    void Skaluj(float skala) override { m_t.Skaluj(skala); }
    void PoRozlaczeniu() override { m_t.PoRozlaczeniu(); }
    QString Rodzaj() const override { return m_t.CB_Rodzaj->currentText(); }
    QString Sprzedawca() const override { return m_t.CB_Sprzedawcy->currentText(); }
    QString Kontrahent() const override { return m_t.CB_Kontrahenci->currentText(); }
    bool CzyscPoWydruku() const override { return m_t.checkCzysc->isChecked(); }
    void WskazKontrahenta() override
    {
        if (m_t.CB_Kontrahenci->isEnabled() && m_t.CB_Kontrahenci->isVisible() &&
            m_t.CB_Kontrahenci->focusPolicy() != Qt::NoFocus)
            m_t.CB_Kontrahenci->setFocus();
    }
    void OpiszDokument(StanDokumentu& stan) const override { m_t.OpiszDokument(stan); }
    bool OtworzDokument(std::optional<Rodzina> rodzina, const QString& numer, bool kopia, bool pokaz) override
    {
        return m_t.OtworzDokument(rodzina, numer, kopia, pokaz);
    }
    bool OtworzFakture(const QString& numer, bool zWynikuSzukania) override
    {
        if (!m_t.ZapytajOZapisie())
            return false;
        m_t.WczytajFakture(numer, zWynikuSzukania);
        m_t.UstawBlokade(Rodzina::Faktura, numer);
        // The stored invoice as loaded is what a save holds: the next load asks nothing about it.
        m_t.ZapamietajDokument();
        return true;
    }
    QString ZapiszJakoRodzaj(int rodzaj) override { return m_t.ZapiszJakoRodzaj(rodzaj); }
    QString PrzekazDoFakturyEksportowej() override
    {
        m_t.btnFakturySzczClick(m_t.btnZapisz);
        return m_t.FormaExpo().DB_Numer->text();
    }
    WartosciDokumentu Wartosci() const override
    {
        WartosciDokumentu w;
        w.przelicznik = m_t.przelicznik;
        w.suma_netto = m_t.suma_netto;
        w.suma_vat = m_t.suma_vat;
        w.suma_brutto = m_t.suma_brutto;
        w.rabat = m_t.rabat;
        w.flaga_wydruku = m_t.flaga_wydruku;
        w.rozliczenie_zaliczek = m_t.rozliczenie_zaliczek;
        w.do_zaplaty = m_t.do_zaplaty;
        w.kwota_funduszu = m_t.kwota_funduszu;
        w.poprzedniaZaliczka = m_t.edtPoprzedniaFktZal->text();
        return w;
    }
    void UstawDokumentZListy(bool zListy) override { m_t.flaga_wydruku = zListy; }
    QString DomyslnySprzedawca() const override { return m_t.domyslny_sprzedawca; }
    void UstawDomyslnegoSprzedawce(const QString& ident) override { m_t.domyslny_sprzedawca = ident; }
    bool WydrukDoPdf() const override { return m_t.znacznik_korekty; }
    void UstawWydrukDoPdf(bool pdf) override { m_t.znacznik_korekty = pdf; }
    Dokument DokumentDoWydruku() override
    {
        const RodzinaZapisu rodzina =
            RodzinaDokumentu(m_t.checkProforma->isChecked(), m_t.CB_Rodzaj->currentText());
        return DokumentEdytora(m_t, rodzina,
                               {m_t.ED_NrFaktury->text(), QString(), m_t.CB_Sprzedawcy->currentText(),
                                m_t.CB_Kontrahenci->currentText()},
                               PozycjeRobocze(m_t));
    }
    void WczytajSprzedawcow(QComboBox* l) override { m_t.WczytajSprzedawcow(l ? l : m_t.CB_Sprzedawcy); }
    void WczytajKontrahentow(QComboBox* l) override { m_t.WczytajKontrahentow(l ? l : m_t.CB_Kontrahenci); }
    void WczytajTowary(QComboBox* l) override { m_t.WczytajTowary(l ? l : m_t.CB_Towary); }
    void WczytajGrupyKontrahentow(QComboBox* l) override
    {
        m_t.WczytajGrupyKontrahentow(l ? l : m_t.CB_Grupy_K);
    }
    void WczytajGrupyTowarow(QComboBox* l) override { m_t.WczytajGrupyTowarow(l ? l : m_t.CB_Grupy_T); }
    void WczytajZdarzenia(QComboBox* l) override { m_t.WczytajZdarzenia(l ? l : m_t.Zdarzenie); }

private:
    TTabWystaw& m_t;
};

class PokojEdytora : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override
    {
        // The window's page control takes the tab over when the frame adds the sheets.
        m_tab = new TTabWystaw(o);
        o.TabSheet1 = m_tab;
        m_edytor = std::make_unique<EdytorDokumentu>(*m_tab);
        o.Uslugi().edytor = m_edytor.get();
    }

    void Aktywuj(TForm_MainFaktury& o, int zakladka) override
    {
        if (zakladka != 0)
            return;
        TTabWystaw& t = *m_tab;
        // What the tab shows, given back after its lists are refilled.
        const QString sprzedawca = t.CB_Sprzedawcy->currentText(),
                      kontrahent = t.CB_Kontrahenci->currentText(), towar = t.CB_Towary->currentText(),
                      grupaT = t.CB_Grupy_T->currentText(), grupaK = t.CB_Grupy_K->currentText(),
                      numer = t.ED_NrFaktury->text(), miejsce = t.ED_MiejscWyst->text();
        auto ustawTekst = [](QComboBox* c, const QString& t) {
            if (c->isEditable())
                c->setEditText(t);
            else
                c->setCurrentIndex(c->findText(t));
        };
        t.WczytajSprzedawcow(t.CB_Sprzedawcy);
        t.WczytajGrupyKontrahentow(t.CB_Grupy_K);
        t.WczytajGrupyTowarow(t.CB_Grupy_T);
        t.WczytajKontrahentow(t.CB_Kontrahenci);
        t.WczytajTowary(t.CB_Towary);
        ustawTekst(t.CB_Sprzedawcy, sprzedawca);
        ustawTekst(t.CB_Kontrahenci, kontrahent);
        ustawTekst(t.CB_Towary, towar);
        ustawTekst(t.CB_Grupy_T, grupaT);
        ustawTekst(t.CB_Grupy_K, grupaK);
        t.CB_SprzedawcyChange(t.CB_Sprzedawcy);
        t.ED_NrFaktury->setText(numer);
        // A stored document keeps the place it was issued in: saved unchanged, it must not change.
        if (t.flaga_wydruku)
            t.ED_MiejscWyst->setText(miejsce);
        if (t.CB_Towary->isVisible() && t.CB_Towary->isEnabled())
            t.CB_Towary->setFocus();
        o.dialog_szukania = true;
    }

    void Zdarzenie(TForm_MainFaktury& o, Etap etap) override
    {
        TTabWystaw& t = *m_tab;
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            t.WczytajWaluty();
            t.DateTimePicker1->setDate(QDate::currentDate());
            t.DateTimePicker2->setDate(QDate::currentDate());
            t.DateTimePicker3->setDate(QDate::currentDate());
            break;
        case Etap::PoWczytaniuUstawien:
            if (o.Engine)
                t.CB_FormaPlChange(t.CB_FormaPl);
            // The remembered term shows its due date at once, not only once a contractor is chosen.
            t.CB_TerminPlChange(t.CB_TerminPl);
            break;
        case Etap::PoOtwarciuBazyLokalnej:
            t.AktNumeracje();
            break;
        case Etap::PoPokazaniu:
            t.PodpowiedziUwag();
            break;
        case Etap::PoPolaczeniu:
            PoPolaczeniu(o, t);
            break;
        case Etap::PoZmianieNumeracji:
            t.DateTimePicker1Change(t.DateTimePicker1);
            break;
        case Etap::PoZmianiePrecyzji:
            t.btnPotwierdzPozClick(nullptr);
            break;
        }
    }

    bool ZgodaNaZamkniecie(TForm_MainFaktury&) override { return m_tab->ZapytajOZapisie(); }

private:
    static void PoPolaczeniu(TForm_MainFaktury& o, TTabWystaw& t)
    {
        // Sellers, with the remembered one.
        t.WczytajSprzedawcow(t.CB_Sprzedawcy);
        t.CB_Sprzedawcy->setEditText(t.domyslny_sprzedawca);
        t.CB_SprzedawcyChange(t.CB_Sprzedawcy);

        // Group filters.
        for (QComboBox* c : {t.CB_Grupy_K, t.CB_Grupy_T}) {
            if (c->isEditable())
                c->setEditText(kontrolki::WszystkieGrupy);
            else
                c->setCurrentIndex(c->findText(kontrolki::WszystkieGrupy));
        }
        t.WczytajGrupyKontrahentow(t.CB_Grupy_K);
        t.WczytajGrupyTowarow(t.CB_Grupy_T);

        // Contractors with the favourite one, and the KPiR events.
        t.WczytajKontrahentow(t.CB_Kontrahenci);
        t.WczytajZdarzenia(t.Zdarzenie);
        t.CB_Kontrahenci->setEditText(edytor::UlubionyIstniejacy(o));
        t.CB_KontrahenciChange(t.CB_Kontrahenci);

        // Goods with the favourite one.
        t.WczytajTowary(t.CB_Towary);
        t.CB_Towary->setEditText(edytor::UlubionyTowarOkna(o));

        // A new document.
        t.btnNowaClick(nullptr);
    }

private:
    TTabWystaw* m_tab = nullptr; // owned by the window's page control
    std::unique_ptr<EdytorDokumentu> m_edytor;
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojEdytora()
{
    return std::make_unique<PokojEdytora>();
}
