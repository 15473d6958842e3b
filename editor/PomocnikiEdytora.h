#pragma once

// Small helpers shared by the editor's handler files.

#include "shell/IKartoteki.h"
#include "shell/MainFaktury.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"

namespace edytor {

inline bool Edytowany(const k7::db::DataSet* ds)
{
    return ds->state() == k7::db::DataSetState::Edit || ds->state() == k7::db::DataSetState::Insert;
}

inline void Uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

// The seller's numbering row is missing (deleted in the Administracja tab, or never assigned).
inline const QString BrakNumeracji = QStringLiteral(
    "Sprzedawca nie ma numeracji faktur, więc dokument nie ma numeru. Dodaj numerację w zakładce "
    "\"Administracja\".");

inline QString Kwota2(double v)
{
    return k7::floatToStrF(v, k7::FloatFormat::Fixed, 15, 2);
}

inline QString PlikWalut()
{
    return KatalogProgramu() + QStringLiteral("waluty.ini");
}

// Whether the window works on a connected database: the connection dialog's view when it exists.
inline bool Polaczony(const TForm_MainFaktury& okno)
{
    return okno.SprawdzPolaczenie();
}

// The favourite contractor when it is still stored, else empty: one deleted since it was chosen must not
// stay in the box of a new document, where the save could no longer find it.
inline QString UlubionyIstniejacy(const TForm_MainFaktury& okno)
{
    const QString ulubiony =
        okno.Uslugi().kartoteki ? okno.Uslugi().kartoteki->UlubionyKontrahent() : QString();
    if (ulubiony.isEmpty() || !okno.Engine || !okno.Engine->DB->isConnected())
        return QString();
    // One row by its key: read in the connection's kept read-only transaction, by a statement kept
    // prepared, it costs one round trip.
    k7::db::TransactionGuard odczyt(*okno.Engine->DB, k7::db::TransactionGuard::Nesting::Join,
                                    k7::db::Connection::Isolation::ReadCommittedReadOnly);
    const QVariant n = okno.Engine->DB->selectValue(
        QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = :IDENT"), {{"IDENT", ulubiony}});
    odczyt.commit();
    return n.toInt() > 0 ? ulubiony : QString();
}

// The favourite goods, empty in a window without the reference tabs.
inline QString UlubionyTowarOkna(const TForm_MainFaktury& okno)
{
    return okno.Uslugi().kartoteki ? okno.Uslugi().kartoteki->UlubionyTowar() : QString();
}

// Lines grid: column, title, pick list; the popup items in the same order.
struct KolumnaPozycji
{
    const char* pole;
    const char* tytul;
    const char* pozycjaMenu;
    const char* podpisMenu;
};
inline constexpr KolumnaPozycji KolumnyPozycji[] = {
    {"LP", "Lp.", "TestLP", "Lp."},
    {"NAZWA", "Nazwa (rodzaj) towaru lub usługi", "TestNazwa", "Nazwa (rodzaj) towaru lub usługi"},
    {"PKWIU", "PKWiU", "Test41", "PKWiU"},
    {"ILOSC", "Ilość/Zakres", "Ilosc1", "Ilość/Zakres"},
    {"JM", "Miara", "Jm1", "Miara"},
    {"NETTO_JEDN", "Netto jedn.", "NettoJednostkowe1", "Netto jednostkowe"},
    {"NETTO", "Netto", "KwotaNetto1", "Netto"},
    {"VAT", "VAT", "VAT1", "VAT"},
    {"KWOTAVAT", "Kwota VAT", "KwotaVAT1", "Kwota VAT"},
    {"BRUTTO_JEDN", "Brutto jedn.", "BruttoJednostkowe1", "Brutto jednostkowe"},
    {"BRUTTO", "Brutto", "Brutto1", "Brutto"},
    {"RABATPR", "Rabat %", "Rabat1", "Rabat %"},
    {"KLASA", "Klasa", "Klasa1", "Klasa"},
};

} // namespace edytor
