#include "corrections/PokojKorekt.h"

#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "corrections/QR_Faktura_Koryg.h"
#include "corrections/QR_Nota.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/RepozytoriumDokumentow.h"
#include "shell/MainFaktury.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

void pokaz(QWidget& w)
{
    w.show();
    w.raise();
    w.activateWindow();
}

} // namespace

PokojKorekt::PokojKorekt() = default;

PokojKorekt::~PokojKorekt() = default;

void PokojKorekt::Buduj(TForm_MainFaktury& okno)
{
    m_okno = &okno;
    okno.Uslugi().korekty = this;
}

void PokojKorekt::Zwolnij(TForm_MainFaktury& okno)
{
    m_nota.reset();
    m_korekta.reset();
    m_wydrukNoty.reset();
    m_wydrukKorekty.reset();
    if (okno.Uslugi().korekty == this)
        okno.Uslugi().korekty = nullptr;
}

TQR_Faktura_Koryg& PokojKorekt::WydrukKorekty()
{
    // The window's header style as it stands when the printout is first needed, kept from then on.
    if (!m_wydrukKorekty)
        m_wydrukKorekty = std::make_unique<TQR_Faktura_Koryg>(m_okno->UstawieniaWydrukow());
    return *m_wydrukKorekty;
}

TForm_Faktury_Koryg& PokojKorekt::FormaKorekty()
{
    if (!m_korekta)
        m_korekta = std::make_unique<TForm_Faktury_Koryg>(m_okno, nullptr, &WydrukKorekty());
    return *m_korekta;
}

TQR_Nota& PokojKorekt::WydrukNoty()
{
    if (!m_wydrukNoty)
        m_wydrukNoty = std::make_unique<TQR_Nota>();
    return *m_wydrukNoty;
}

TForm_Nota& PokojKorekt::FormaNoty()
{
    if (!m_nota)
        m_nota = std::make_unique<TForm_Nota>(*m_okno, &WydrukNoty());
    return *m_nota;
}

void PokojKorekt::NowaKorekta(const QString& numerFaktury, bool zaliczkowa)
{
    TForm_Faktury_Koryg& k = FormaKorekty();
    const bool rozpoczeta =
        zaliczkowa ? k.NowaFakturaKorygZal(numerFaktury) : k.NowaFakturaKoryg(numerFaktury);
    // A start that failed after its checks (it has reported it) holds no correction of this document:
    // the editor is not shown half-filled.
    if (rozpoczeta && k.stan() == TForm_Faktury_Koryg::Stan::Nowa && k.nr_faktury_korygowanej == numerFaktury)
        pokaz(k);
}

void PokojKorekt::OtworzZapisanaKorekte()
{
    TForm_Faktury_Koryg& k = FormaKorekty();
    k.DB_Nr_f_koryg->setEnabled(false);
    int wynik = k.WczytajFakturaKoryg();
    if (wynik != 0)
        wynik = k.WczytajFakturaKorygZal();
    if (wynik == 0)
        k.show();
}

void PokojKorekt::DrukujZapisanaKorekte(const QString& numer, bool wydruk)
{
    TForm_Engine_FireBird& e = *m_okno->Engine;
    const std::optional<Dokument> d = RepozytoriumDokumentow(*e.DB).Wczytaj(Rodzina::Korygujaca, numer);
    if (!d)
        return;
    // Only the editor's copy options are read: its correction is neither loaded over nor closed.
    const TForm_Faktury_Koryg& k = FormaKorekty();
    TQR_Faktura_Koryg& r = WydrukKorekty();
    if (!wydruk) {
        PodgladKorekty(m_okno, r, *d, e, k.NapisPodgladu(r.QRLabel25.caption()), numer);
        return;
    }
    if (!PrzyczynaPodana(d->naglowek.przyczynaKorekty))
        return;
    DrukujKorekte(m_okno, r, *d, e, k.Kopie(numer));
}

void PokojKorekt::NowaNota(const QString& numerFaktury)
{
    TForm_Nota& nota = FormaNoty();
    // A note that could not be started (it has warned) leaves the window closed.
    if (nota.btnNewClick(numerFaktury))
        pokaz(nota);
}

void PokojKorekt::PodgladNoty()
{
    ::PodgladNoty(*m_okno, WydrukNoty());
}

void PokojKorekt::DrukujNote(const QString& drukarka, bool doPdf)
{
    ::DrukujNote(*m_okno, WydrukNoty(), drukarka, doPdf);
}

std::unique_ptr<TPokoj> UtworzPokojKorekt()
{
    return std::make_unique<PokojKorekt>();
}
