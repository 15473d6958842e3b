#pragma once

// "Kursy walut": downloads the national bank's table of average exchange rates (the current one, or the
// one of an earlier date through the archive index), keeps it as waluty.xml and writes the rate file
// waluty.ini that the document editor reads. Both addresses come from the settings file.

#include "common/KursWaluty.h"

#include <QByteArray>
#include <QDate>
#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TForm_MainFaktury;
namespace k7 {
struct HttpResponse;
}

namespace waluty {

// Largest reply taken as a rate table: a real one is a few tens of kilobytes.
inline constexpr qint64 NajwiekszaTabela = 1024 * 1024;

// The default base address of the rate tables (an http address ending with "/").
extern const char* const DomyslnyAdres;

// Reads the records of a table: every "przelicznik" starts a record, "kod_waluty" sets its code,
// "kurs_sredni" its rate and ends it; EUR and USD come first. No value when the text does not parse, is
// nested deeper than any real table, or has a row that does not read cleanly (a rate or multiplier that
// is no positive number, an empty code, a row without its rate): a table is taken whole or not at all.
// External entities and DTDs are never loaded, and entity expansion is limited.
std::optional<std::vector<_kurs_waluty>> CzytajTabele(const QByteArray& xml, QStringList* wartosci = nullptr);

// Writes waluty.ini: Ilosc, Data, section 0 for PLN, then one section per record (rate rounded to 4
// decimals); other sections and keys of the file stay.
void ZapiszPlikWalut(const QString& plik, const std::vector<_kurs_waluty>& kursy, const QDate& data);

} // namespace waluty

class TDlg_Waluty : public QDialog
{
public:
    explicit TDlg_Waluty(TForm_MainFaktury* okno);
    ~TDlg_Waluty() override;

    QString adres_bazowy;
    std::vector<_kurs_waluty> lista_kursow;

    QDateEdit* dtp1 = nullptr;
    QCheckBox* chkArch = nullptr;
    QPushButton* btnPobierz = nullptr;
    QPushButton* btnZamknij = nullptr; // "Zamknij": closes as Esc does
    QLabel* Label1 = nullptr;
    QComboBox* CB_Waluta = nullptr;
    QLineEdit* Kurs = nullptr;
    QLabel* Info = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPlainTextEdit* Memo1 = nullptr; // hidden: every value read

    int exec() override; // FormShow, the modal run, FormClose
    void FormShow();
    void chkArchClick();
    void btnPobierzClick();
    void CB_WalutaChange();
    // Processes the saved table; false (and the rate file untouched) when it holds no currency.
    bool PrzetworzTabele(const QString& plik);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    bool ZaDuza(const k7::HttpResponse& odpowiedz); // message when the reply was refused for its size
    // Stores a downloaded table and takes its rates, or nothing at all when it is refused.
    void Pobrano(const QByteArray& tabela);
    // The table's records; nullopt, with its message shown, when it does not read or lists no currency.
    std::optional<std::vector<_kurs_waluty>> Sprawdz(const QByteArray& tabela);
    // Makes the records the dialog's list and writes them to the rate file.
    void Przyjmij(const std::vector<_kurs_waluty>& kursy);
    TForm_MainFaktury* m_okno;
    bool m_xerces = false;
};
