// "Zestawienie" under the document lists: the summary of the list that is shown.

#include "data/DB_Engine_FireBird.h"
#include "reports/PodgladRaportu.h"
#include "reports/QR_ZZakup.h"
#include "reports/QR_Zestawienie.h"
#include "reports/QR_ZestawienieKP.h"
#include "reports/TabRejestry.h"
#include "shell/IListyDokumentow.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>

namespace {

// Prepares once for the page count, which the pages print as "n/N" and which tells the last page, then
// shows the preview.
void Pokaz(TWzorZestawienia& z, TForm_MainFaktury& o)
{
    z.liczbaStron = z.QuickRep1.prepare();
    OtwartyPodglad podglad(o);
    z.QuickRep1.preview();
}

} // namespace

void TTabRejestry::Panel6Click(QObject*)
{
    if (!m_okno.Engine || !m_okno.Uslugi().listy)
        return;
    try {
        switch (m_okno.Uslugi().listy->PokazanaLista()) {
        case 0: {
            TQR_Zestawienie& z = UtworzRaz(QR_Zestawienie, m_okno);
            ParametryZestawienia p;
            const FiltrListyFaktur f = m_okno.Uslugi().listy->Filtr();
            p.odKiedy = f.odKiedy;
            p.doKiedy = f.doKiedy;
            p.dzis = QDate::currentDate();
            p.niezaplacone = f.niezaplacone;
            p.poTerminie = f.poTerminie;
            p.przelew = f.przelew;
            p.rodzaj = f.rodzaj;
            p.tekstRodzaju = f.tekstRodzaju;
            p.sprzedawca = f.sprzedawca;
            p.identSprzedawcy = f.identSprzedawcy;
            p.kontrahent = f.kontrahent;
            p.identKontrahenta = f.identKontrahenta;
            p.wgDatySprzedazy = f.wgDatySprzedazy;
            p.wplatyKP = f.wplatyKP;
            p.uwzgledniajKorekty = m_okno.Uslugi().listy->UwzgledniajKorekty();
            z.Wczytaj(p);
            Pokaz(z, m_okno);
            break;
        }
        case 5: {
            TQR_ZZakup& z = UtworzRaz(QR_ZZakup, m_okno);
            z.Wczytaj(m_okno.Uslugi().listy->Filtr().odKiedy, m_okno.Uslugi().listy->Filtr().doKiedy);
            Pokaz(z, m_okno);
            break;
        }
        case 7: {
            TQR_ZestawienieKP& z = UtworzRaz(QR_ZestawienieKP, m_okno);
            z.Wczytaj(m_okno.Uslugi().listy->OkresKPOd(), m_okno.Uslugi().listy->OkresKPDo());
            Pokaz(z, m_okno);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        // The summary is not shown; nothing to say.
    }
}
