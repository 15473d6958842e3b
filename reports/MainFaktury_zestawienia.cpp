// "Zestawienie" under the document lists: the summary of the list that is shown.

#include "data/DB_Engine_FireBird.h"
#include "platform/system/Formats.h"
#include "reports/QR_ZZakup.h"
#include "reports/QR_Zestawienie.h"
#include "reports/QR_ZestawienieKP.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>

namespace {

// The program's currency symbol reads "zł" for the time of a summary and comes back however it ends.
struct WalutaZlotych
{
    WalutaZlotych() : poprzednia(k7::formats().currencyString)
    {
        k7::formats().currencyString = QStringLiteral("zł");
    }
    ~WalutaZlotych() { k7::formats().currencyString = poprzednia; }
    QString poprzednia;
};

// The main window's mark of an open preview, cleared however the preview ends.
struct Podglad
{
    explicit Podglad(TForm_MainFaktury& o) : okno(o)
    {
        okno.podglad_raport = nullptr;
        okno.podglad_otwarty = true;
    }
    ~Podglad()
    {
        okno.podglad_otwarty = false;
        okno.podglad_raport = nullptr;
    }
    TForm_MainFaktury& okno;
};

template <class Forma> Forma& UtworzRaz(Forma*& forma, TForm_MainFaktury& o)
{
    if (!forma)
        forma = new Forma(*o.Engine);
    return *forma;
}

// Prepares once for the page count, which the pages print as "n/N" and which tells the last page, then
// shows the preview.
void Pokaz(TWzorZestawienia& z, TForm_MainFaktury& o)
{
    z.liczbaStron = z.QuickRep1.prepare();
    Podglad podglad(o);
    z.QuickRep1.preview();
}

} // namespace

void TForm_MainFaktury::Panel6Click(QObject*)
{
    WalutaZlotych waluta;
    if (!Engine || !pgcFaktury)
        return;
    try {
        switch (pgcFaktury->currentIndex()) {
        case 0: {
            TQR_Zestawienie& z = UtworzRaz(QR_Zestawienie, *this);
            ParametryZestawienia p;
            p.odKiedy = CB_OdKiedy->date();
            p.doKiedy = CB_DoKiedy->date();
            p.dzis = QDate::currentDate();
            p.niezaplacone = checkNieZaplac->isChecked();
            p.poTerminie = checkpoterm->isChecked();
            p.przelew = checkPrzelew->isChecked();
            p.rodzaj = checkRodzaj->isChecked();
            p.tekstRodzaju = ComboBox4->currentText();
            p.sprzedawca = checkSprzed->isChecked();
            p.identSprzedawcy = CB_Sprzed->currentText();
            p.kontrahent = checkKontr->isChecked();
            p.identKontrahenta = CB_Kontr->currentText();
            p.wgDatySprzedazy = chkSprzed->isChecked();
            p.wplatyKP = chkKP->isChecked();
            p.uwzgledniajKorekty = CheckBox_Uwzgledniaj && CheckBox_Uwzgledniaj->isChecked();
            z.Wczytaj(p);
            Pokaz(z, *this);
            break;
        }
        case 5: {
            TQR_ZZakup& z = UtworzRaz(QR_ZZakup, *this);
            z.Wczytaj(CB_OdKiedy->date(), CB_DoKiedy->date());
            Pokaz(z, *this);
            break;
        }
        case 7: {
            TQR_ZestawienieKP& z = UtworzRaz(QR_ZestawienieKP, *this);
            z.Wczytaj(DateTimePicker4->date(), DateTimePicker5->date());
            Pokaz(z, *this);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        // The summary is not shown; nothing to say.
    }
}
