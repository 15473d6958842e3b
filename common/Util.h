#pragma once

// Shared helpers of the whole program: failure reporting and the error log, rounding and number
// texts, the amount in words, folders and version, month names and date texts, pictures, and the
// company header block of printouts.

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class QObject;

// ---- failures and the error log ----

// Reports a caught exception on behalf of sender (normally the form whose handler failed; may be null):
// the box with k7::failureText(e) when pokaz is set (an abort shows none), then the record in output.log
// under "<sender class>::<origin>" with TekstWyjatku(e). Never throws.
void ObslugaWyjatku(const QObject* sender, const QString& origin, const std::exception& e, bool pokaz);
// Same with the sender's class name given as text (empty: no sender).
void ObslugaWyjatku(const QString& klasaNadawcy, const QString& origin, const std::exception& e, bool pokaz);
// Same, always shown, the box's text under a Polish heading that says what failed ("Błąd zapisu").
void ObslugaWyjatkuZNaglowkiem(const QObject* sender, const QString& origin, const std::exception& e,
                               const QString& naglowek);

// Reports a message on behalf of a fixed origin: the box with KomunikatDlaUzytkownika(message) when
// pokaz is set (none for a logged abort), then the record in output.log with the message. Never throws.
void ZapiszLog(const QString& origin, const QString& message, bool pokaz);
// Same for a caught exception: the record holds TekstWyjatku(e); the box k7::failureText(e).
void ZapiszLog(const QString& origin, const std::exception& e, bool pokaz);

// What a box shows for a message to be logged: a failure logged as TekstWyjatku writes it (alone or after
// lines of context) as k7::failureText tells the failure itself (k7::exceptionFromLog); the program's own
// message as it stands.
QString KomunikatDlaUzytkownika(const QString& tekstWyjatku);
// The same for a caught exception: k7::failureText(e).
QString OpisBledu(const std::exception& e);

// "<exception class>:<message>", the form in which failures are logged.
QString TekstWyjatku(const std::exception& e);

// Time stamp of a log record: "Wed Mar 05 14:07:09 2014" (English names, day with a leading zero).
QString ZnacznikCzasu(const QDateTime& czas);

// Name of the error log file in the program folder.
inline constexpr const char* PlikLogu = "output.log";

// ---- numbers and texts ----

// Rounds to n decimals (0..9; any other n rounds to 2), half away from zero, on the decimal value that
// the double stands for: 1.005 gives 1.01, -2.5 gives -3.
double Zaokraglij(double wartosc, unsigned int n);

// The value with thousand separators and n decimals, rounded half away from zero on the next digit:
// 1234.5678 gives "1 234,57".
QString LiczbaNaTekst(double wartosc, int n);

// The display format of amounts with the given decimals, no thousands groups ("#0.00" for 2); any number
// of decimals outside 0..3 gives four. Every printout's amount columns take it from here.
QString FormatKwoty(int miejsca);

// True when the text holds only digits and the decimal separator and is neither empty nor "0".
bool CzyLiczba(const QString& tekst);
// True when the text is empty or all blanks.
bool CzyPusty(const QString& tekst);

// Lenient number: keeps digits, ",", "." and "-" and reads "," or "." as the decimal separator;
// 0 when the text holds no number.
double TekstNaLiczbe(const QString& tekst);
// Lenient integer: keeps digits and "-" only ("12,5" gives 125); 0 when the text holds no 32-bit integer.
int TekstNaCalkowita(const QString& tekst);

// ---- amount in words ----

// Polish words of an amount given as text with two decimals ("1234,56" or "1234.56"), followed by the
// currency (the process currency string, or " zł" when stalaWaluta is set) and the hundredths as "56/100".
// Amounts of 10^12 and more give only the sign word ("minus") or the empty text.
QString KwotaSlownie(const QString& kwota, bool stalaWaluta);
// The same naming the given currency rather than the process's: a printout names the currency of the
// document it prints, whatever document the editor holds.
QString KwotaSlownieWaluty(const QString& kwota, const QString& waluta);
// The symbol a document's amounts are named with: "zł" for the home currency (stored "zł", chosen "PLN", or
// none), else the currency's code.
QString SymbolWaluty(const QString& waluta);
// Words of the first three digits of the text, each word with a leading blank.
QString SlownieTrojki(const QString& trojka);

// ---- folders, version, dates ----

// The program folder with a trailing "/". The program entry sets it from the program file's folder;
// tests point it at a temporary folder.
void UstawKatalogProgramu(const QString& katalog);
QString KatalogProgramu();

// The settings file of the program: Kalvento7.ini in the program folder.
QString PlikUstawien();

void UstawWersjeProgramu(const QString& wersja);
QString WersjaProgramu(); // "7.40" unless set otherwise

// Shared data folder ".../Merivane/Kalvento/" under ALLUSERSPROFILE (when set) or the user's data
// folder; created when missing.
QString KatalogWspolny();
// Shared documents folder ".../<Documents>/Merivane/Kalvento/" under ALLUSERSPROFILE (when set) or the
// user's documents folder; KatalogWspolny when there is none. Created when missing.
QString KatalogDokumentow();
// The user's documents folder (created when missing), ending with a slash; empty when there is none.
QString KatalogDokumentowUzytkownika();

// "styczeń" ... "grudzień"; the empty text outside 1..12.
QString NazwaMiesiaca(int miesiac);
// Replaces the first occurrence of each date token of the pattern (found without regard to case):
// "d/mm/yyyy" gives "5/03/2014".
QString FormatujDate(const QDate& data, const QString& wzor);

// ---- pictures ----

// A picture file: nullopt when the file does not exist; ".bmp" through Qt (an unreadable one throws
// EInvalidGraphic); ".jpg"/".gif" through the JPEG decoder (a decoding failure gives an empty picture);
// ".png" through Qt, its transparent parts laid on white (an unreadable one throws EInvalidGraphic); any
// other extension an empty picture.
std::optional<QImage> WczytajObraz(const QString& plik);
// Makes the file's picture the signature picture and keeps a copy as "Podpis.bmp" in the program folder;
// returns the picture read (as WczytajObraz).
std::optional<QImage> UstawPodpis(const QString& plik);
// The signature picture as "Podpis.bmp" in the program folder holds it now; nullopt when none or unreadable.
std::optional<QImage> PobierzPodpis();

inline constexpr const char* PlikPodpisu = "Podpis.bmp";

// ---- company header block ----

// Up to six lines describing the company of the current row of a sellers or contractors table; the
// reader gives the text of a field by its name (Firma, Ulica, Kod, Miejscowosc, NIP, REGON, Telefon,
// Faks, Email, www). No empty line is ever produced.
QStringList NaglowekFirmy(const std::function<QString(const QString&)>& pole);

// The same for a data set whose current row is read as fieldByName(name)->asString().
template <typename Zbior>
requires requires(const Zbior& z)
{
    z.fieldByName(QString())->asString();
}
QStringList NaglowekFirmy(const Zbior& zbior)
{
    return NaglowekFirmy([&](const QString& nazwa) { return QString(zbior.fieldByName(nazwa)->asString()); });
}
