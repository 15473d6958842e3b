#pragma once

// The version check of the Administracja tab: the newest version text published on the maker's web
// server is fetched and compared with the running version as numbers. A newer version is never
// downloaded and run by the program: "Aktualizuj" opens the download page in the browser.

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QLineEdit;
class QProgressBar;
class QToolButton;
class QWidget;

namespace k7 {
class HttpClient;
}

// Maker's web server: the settings key [Admin] SerwerAktualizacji, or this default.
inline constexpr const char* DomyslnySerwerAktualizacji = "https://www.merivane.pl";
QString SerwerAktualizacji();
// The file on the server that holds the newest version text.
inline constexpr const char* PlikWersji = "/k07.ver";
// The page from which a person downloads the newest installer.
QUrl StronaPobierania();

// "7.40" gives {7, 40}: one to four groups of digits separated by points, blanks and line breaks
// around allowed; anything else (a letter, an empty group, an HTML page) is not a version.
std::optional<QList<int>> CzytajWersje(const QString& tekst);
// Compares group by group as numbers, missing groups counting as 0: -1, 0 or 1.
int PorownajWersje(const QList<int>& a, const QList<int>& b);

struct WynikSprawdzenia
{
    enum class Stan {
        Nowsza,   // the server publishes a newer version
        Aktualna, // the same version
        Starsza,  // the server's version is older than the running one
        Bledna,   // the answer is not a version text
        BrakPolaczenia
    };
    Stan stan = Stan::BrakPolaczenia;
    QString tekst; // the server's answer, trimmed, first line, at most 40 characters
    QString blad;  // why the request failed
};

// Asks the server for its version text and compares it with biezaca.
WynikSprawdzenia SprawdzWersje(const QString& biezaca, k7::HttpClient& klient);

// Caption of the button after a newer version was found.
inline constexpr const char* NapisAktualizuj = "Aktualizuj";
inline constexpr const char* NapisSprawdzWersje = "sprawdź wersję";

// The button "sprawdź wersję" / "Aktualizuj" of the Administracja tab, over its controls.
// Checking: edtWersja gets the running version, edtWersjaN the server's text; a newer version turns the
// button into "Aktualizuj" and edtWersjaN bold. "Aktualizuj": after a Yes, the download page opens in
// the browser. A failed request shows "Brak połączenia z serwerem." and keeps the boxes as they were.
void PrzyciskWersji(QLineEdit* edtWersja, QLineEdit* edtWersjaN, QToolButton* pnlAktualizuj,
                    QProgressBar* progress);
