// "Zestawienie" under the document lists: the summary of the list that is shown.

#include "data/DB_Engine_FireBird.h"
#include "platform/system/Formats.h"
#include "reports/QR_ZZakup.h"
#include "reports/QR_Zestawienie.h"
#include "reports/QR_ZestawienieKP.h"
#include "shell/IListyDokumentow.h"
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
    if (!Engine || !Uslugi().listy)
        return;
    try {
        switch (Uslugi().listy->PokazanaLista()) {
        case 0: {
            TQR_Zestawienie& z = UtworzRaz(QR_Zestawienie, *this);
            ParametryZestawienia p;
            const FiltrListyFaktur f = Uslugi().listy->Filtr();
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
            p.uwzgledniajKorekty = Uslugi().listy->UwzgledniajKorekty();
            z.Wczytaj(p);
            Pokaz(z, *this);
            break;
        }
        case 5: {
            TQR_ZZakup& z = UtworzRaz(QR_ZZakup, *this);
            z.Wczytaj(Uslugi().listy->Filtr().odKiedy, Uslugi().listy->Filtr().doKiedy);
            Pokaz(z, *this);
            break;
        }
        case 7: {
            TQR_ZestawienieKP& z = UtworzRaz(QR_ZestawienieKP, *this);
            z.Wczytaj(Uslugi().listy->OkresKPOd(), Uslugi().listy->OkresKPDo());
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
