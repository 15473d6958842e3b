// The list buttons of the reference tabs: the contractor, debtor, seller and goods lists, each shown in
// a preview from which the user prints it.

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/Events.h"
#include "reports/QR_Listy.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QToolButton>

namespace {

// The main window's mark of an open preview, cleared however the preview ends.
struct OtwartyPodglad
{
    explicit OtwartyPodglad(TForm_MainFaktury& o) : okno(o) { okno.podglad_otwarty = true; }
    ~OtwartyPodglad()
    {
        okno.podglad_otwarty = false;
        okno.podglad_raport = nullptr;
    }
    TForm_MainFaktury& okno;
};

template <class Forma>
Forma& UtworzRaz(Forma*& forma, TForm_MainFaktury& o)
{
    if (!forma)
        forma = new Forma(*o.Engine);
    return *forma;
}

} // namespace

void TForm_MainFaktury::PolaczListyKartotek()
{
    k7::onClick(pnZestawienieKontrahentow, this, &TForm_MainFaktury::pnZestawienieKontrahentowClick);
    k7::onClick(btnDluznicy, this, &TForm_MainFaktury::btnDluznicyClick);
    k7::onClick(btnZestawienie, this, &TForm_MainFaktury::btnZestawienieClick);
    k7::onClick(pnZestawienieTowarow, this, &TForm_MainFaktury::pnZestawienieTowarowClick);
}

void TForm_MainFaktury::pnZestawienieKontrahentowClick(QObject*)
{
    if (!Engine)
        return;
    TQR_Kontrahenci& lista = UtworzRaz(QR_Kontrahenci, *this);
    OtwartyPodglad podglad(*this);
    // A counting pass first, so that even the first run numbers its pages "n/N"; nothing is reported.
    try {
        lista.liczbaStron = lista.QuickRep1.prepare();
    } catch (...) {
        return;
    }
    try {
        lista.QuickRep1.preview();
    } catch (...) {
    }
}

void TForm_MainFaktury::btnDluznicyClick(QObject*)
{
    if (!Engine)
        return;
    k7::db::Query& dluznicy = *Engine->Dluznicy;
    try {
        dluznicy.close();
        dluznicy.setSql(QStringLiteral("select kontrahenci.ident, kontrahenci.firma, sum(netto*kurs) , count(*) from "
                                       "faktury, kontrahenci ") +
                        QStringLiteral("where (zaplacona<>0) AND (kontrahenci.ident=faktury.id_kontrahenta) ") +
                        QStringLiteral("group by kontrahenci.ident, kontrahenci.firma"));
        dluznicy.open();
        TQR_Kontrahenci_Dluznicy& lista = UtworzRaz(QR_Kontrahenci_Dluznicy, *this);
        OtwartyPodglad podglad(*this);
        lista.QuickRep1.preview();
    } catch (...) {
    }
    dluznicy.close();
}

void TForm_MainFaktury::btnZestawienieClick(QObject*)
{
    if (!Engine)
        return;
    try {
        TQR_Sprzedawcy& lista = UtworzRaz(QR_Sprzedawcy, *this);
        OtwartyPodglad podglad(*this);
        lista.QuickRep1.preview();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("btnZestawienieClick()"), e, true);
    }
}

void TForm_MainFaktury::pnZestawienieTowarowClick(QObject*)
{
    if (!Engine)
        return;
    try {
        OtwartyPodglad podglad(*this);
        if (Uslugi().ustawienia->Ustawienia().wersjaMagazynowa)
            UtworzRaz(QR_Towary_Magazyn, *this).QuickRep1.preview();
        else
            UtworzRaz(QR_Towary, *this).QuickRep1.preview();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("pnZestawienieTowarowClick()"), e, true);
    }
}
