// "Zestawienie" under the document lists: the summary of the list that is shown.

#include "data/DB_Engine_FireBird.h"
#include "reports/PodgladRaportu.h"
#include "reports/QR_ZZakup.h"
#include "reports/QR_Zestawienie.h"
#include "reports/QR_ZestawienieKP.h"
#include "reports/TabRejestry.h"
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
    WalutaZlotych waluta;
    if (!m_okno.Engine || !m_okno.pgcFaktury)
        return;
    try {
        switch (m_okno.pgcFaktury->currentIndex()) {
        case 0: {
            TQR_Zestawienie& z = UtworzRaz(QR_Zestawienie, m_okno);
            ParametryZestawienia p;
            p.odKiedy = m_okno.CB_OdKiedy->date();
            p.doKiedy = m_okno.CB_DoKiedy->date();
            p.dzis = QDate::currentDate();
            p.niezaplacone = m_okno.checkNieZaplac->isChecked();
            p.poTerminie = m_okno.checkpoterm->isChecked();
            p.przelew = m_okno.checkPrzelew->isChecked();
            p.rodzaj = m_okno.checkRodzaj->isChecked();
            p.tekstRodzaju = m_okno.ComboBox4->currentText();
            p.sprzedawca = m_okno.checkSprzed->isChecked();
            p.identSprzedawcy = m_okno.CB_Sprzed->currentText();
            p.kontrahent = m_okno.checkKontr->isChecked();
            p.identKontrahenta = m_okno.CB_Kontr->currentText();
            p.wgDatySprzedazy = m_okno.chkSprzed->isChecked();
            p.wplatyKP = m_okno.chkKP->isChecked();
            p.uwzgledniajKorekty = m_okno.CheckBox_Uwzgledniaj && m_okno.CheckBox_Uwzgledniaj->isChecked();
            z.Wczytaj(p);
            Pokaz(z, m_okno);
            break;
        }
        case 5: {
            TQR_ZZakup& z = UtworzRaz(QR_ZZakup, m_okno);
            z.Wczytaj(m_okno.CB_OdKiedy->date(), m_okno.CB_DoKiedy->date());
            Pokaz(z, m_okno);
            break;
        }
        case 7: {
            TQR_ZestawienieKP& z = UtworzRaz(QR_ZestawienieKP, m_okno);
            z.Wczytaj(m_okno.DateTimePicker4->date(), m_okno.DateTimePicker5->date());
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
