#pragma once

// What the Administracja tab does beyond keeping a control's state: precision, the remark picture and
// the signature in the database, the printers, the start-up password and the letterhead height.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QWidget;

namespace k7::db {
class Connection;
}

// ---- precision ----

// Decimals the program works with: the items of CB_Precyzja.
inline constexpr int PrecyzjaMin = 0;
inline constexpr int PrecyzjaMax = 4;
// The precision for the typed text: a text that is not a whole number gives 2; a number outside
// 0..4 ("300", "-1") is refused and the current precision stays (it is never wrapped to a byte).
int NowaPrecyzja(const QString& tekst, int biezaca);

// ---- pictures in the database ----

// The picture as BMP file bytes (the form in which both tables keep pictures).
QByteArray Bitmapa(const QImage& obraz);
// The one row of UWAGI_OBRAZ (ID 1, OBRAZ) and of PODPIS (ID 1, LOGO) replaced by the picture. The
// delete and the insert are one transaction: after a failure the table holds what it held before.
void ZapiszObrazUwag(k7::db::Connection& db, const QImage& obraz);
void ZapiszPodpisWBazie(k7::db::Connection& db, const QImage& obraz);

// The filter of the picture dialogs (file dialog form: "name (patterns);;...").
inline constexpr const char* FiltrObrazow =
    "Obrazy (*.bmp *.jpg);;Pliki jpg (*.jpg);;Bitmaps (*.bmp);;Wszystkie pliki (*)";

// ---- printers ----

// The settings key that keeps a printer's name beside its position key ("DDrukarka" -> "DDrukarkaNazwa").
QString KluczNazwyDrukarki(const QString& kluczPozycji);
// The entry to select in a printer list: the stored name's entry when a name is stored (-1 when that
// printer is gone, so a job never goes to whatever printer took its place), else the stored position
// (settings of older versions), -1 when out of range.
int IndeksDrukarki(const QStringList& drukarki, int pozycja, const QString& nazwa);
// Fills the combo with the printers (k7::Printers) and selects the one stored under [Admin] kluczPozycji
// and its name key.
void WypelnijDrukarki(QComboBox* lista, const QString& kluczPozycji);
// Writes the combo's choice at once: its position under kluczPozycji and its name under the name key.
void ZapiszDrukarke(const QComboBox* lista, const QString& kluczPozycji);

// ---- start-up password ----

// The password box was ticked or unticked by the user: ticked asks for a new password, unticked removes
// the password file at once. Returns the state the box must show (ticked only while a password is set).
bool PrzelaczHaslo(bool zaznaczone, QWidget* okno);

// ---- letterhead height ----

// The height box after a spin step of 0.1 cm: read leniently, not below 0, written "1,90 cm".
QString WysokoscPapieru(const QString& tekst, bool wGore);
