#pragma once

// The corrective invoice editor "Faktura korygująca", made by the corrections room on first use and kept
// as long as its window stands.
// It corrects one stored invoice or advance invoice: the corrected document's lines and totals are the
// "before", its own working lines in the scratch table POZYCJE_KOR (through a connection of its own)
// the "after"; it stores the lines after correction and the differences after minus before.
//
// The editor keeps its own copy of what it corrects (document number, kind, seller, contractor and
// numbering row), so that moving the shared tables elsewhere while it is open changes nothing here.

#include "corrections/WyliczeniaKorekty.h"

#include "shell/PracaNiezapisana.h"
#include <QDate>

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct Dokument;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TForm_Engine_FireBird;
class TForm_MainFaktury;
class TQR_Faktura_Koryg;

namespace k7 {
class DataGrid;
}
namespace k7::db {
class Connection;
class DataSet;
class DataSource;
class Query;
} // namespace k7::db

class TForm_Faktury_Koryg : public QDialog
{
    Q_OBJECT
public:
    // okno: the main window whose options, print flags and document state the output reads (null for
    // none); engine: the data module, null for the window's; wydruk: the printout it fills, null when it
    // prints nothing.
    explicit TForm_Faktury_Koryg(TForm_MainFaktury* okno = nullptr, TForm_Engine_FireBird* engine = nullptr,
                                 TQR_Faktura_Koryg* wydruk = nullptr);
    ~TForm_Faktury_Koryg() override;

    // ---- components
    QLineEdit* DB_Nr_faktury = nullptr;
    QLineEdit* DB_Data_wyst = nullptr;
    QLineEdit* DB_Nr_f_koryg = nullptr;
    QLabel* Label7 = nullptr;
    QDateEdit* CB_Data1 = nullptr;
    QComboBox* CB_FormaPl = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QDateEdit* CB_Data2 = nullptr;
    QLineEdit* ED_Przyczyna = nullptr;
    k7::DataGrid* DBGrid_Pozycje_Kor = nullptr;
    // Why a stored correction's lines are locked (later corrections start from them); hidden otherwise.
    QLabel* lblBlokada = nullptr;
    QLineEdit* ED_Netto = nullptr;
    QLineEdit* ED_VAT = nullptr;
    QLineEdit* ED_Brutto = nullptr;
    QLineEdit* ED_Slownie = nullptr;
    QToolButton* btnPodglad = nullptr;
    QToolButton* btnDrukuj = nullptr;
    QToolButton* sbtnDrukujPDF = nullptr;
    QToolButton* btnZapisz = nullptr;
    QToolButton* btnZamknij = nullptr;
    QCheckBox* checkZapisz = nullptr;
    QRadioButton* checkOrgKopia = nullptr;
    QRadioButton* checkOrgKopia2 = nullptr;
    QRadioButton* checkBezNapisu = nullptr;
    QRadioButton* checkOrgKopiaX = nullptr;
    QComboBox* ComboBox8 = nullptr;
    QRadioButton* checkDuplikat = nullptr;

    std::unique_ptr<k7::db::Connection> Cn_Poz_Kor;
    std::unique_ptr<k7::db::Query> L_poz_kor;
    std::unique_ptr<k7::db::DataSource> DS_poz_kor;

    // ---- members
    QString nr_faktury_korygowanej;
    QString waluta;
    int rodzaj_faktury = 0;
    double roznica_netto = 0, roznica_vat = 0, roznica_brutto = 0;

    // What the editor holds: nothing yet, a new corrective invoice, or a stored one.
    enum class Stan { Brak, Nowa, Zapisana };
    Stan stan() const { return m_stan; }
    // The stored number of the corrective invoice held (empty while a new one is unsaved).
    QString numerZapisany() const { return m_numerZapisany; }
    // Seller and contractor of the corrected document.
    QString sprzedawca() const { return m_sprzedawca; }
    QString kontrahent() const { return m_kontrahent; }
    // Whether the corrected document is an advance invoice (FAKTURY_ZAL).
    bool zaliczkowa() const { return m_zaliczkowa; }
    // The corrective invoice of the same document issued last before this one, whose lines are the
    // "before"; empty when there is none and the corrected document's own lines are.
    QString poprzedniaKorekta() const { return m_poprzednia; }
    // The corrected document's totals after the earlier corrections (the "before").
    double nettoPrzed() const { return m_nettoPrzed; }
    double vatPrzed() const { return m_vatPrzed; }
    double bruttoPrzed() const { return m_bruttoPrzed; }
    bool liczOdBrutto() const { return m_brutto; }
    // The per-rate rows of the last recomputation.
    const std::vector<StawkaKorekty>& stawki() const { return m_stawki; }
    const std::vector<StawkaKorekty>& roznice() const { return m_roznice; }
    // The statement that reads the "before" lines in their order (one parameter :NR) and its value.
    std::pair<QString, QString> LiniePrzed() const;
    // The working lines in their order, read without moving the grid's row.
    std::vector<LiniaKorekty> LinieKorekty() const;

    // The correction as the editor holds it: header, differences of the last recomputation, working lines.
    Dokument DokumentKorekty() const;
    // The print options chosen here: the copy caption of a preview (`obecny` when none is chosen) and the
    // copies of a print (caption, job title) of the correction numbered `numer`.
    QString NapisPodgladu(const QString& obecny) const;
    QList<std::pair<QString, QString>> Kopie(const QString& numer) const;

    // ---- starting and loading
    // The stored correction numbered `numer` opens with what later documents lock of it read-only and the
    // reason shown (data/Zaleznosci); an empty number unlocks.
    void UstawBlokade(const QString& numer);
    bool NowaFakturaKoryg(const QString& numer);
    bool NowaFakturaKorygZal(const QString& numer);
    // Load the corrective invoice that is the current row of the data module's Faktury_koryg.
    int WczytajFakturaKoryg();
    int WczytajFakturaKorygZal();

    // ---- lines and totals
    void L_poz_korBeforePost(k7::db::DataSet& ds);
    void Wylicz(bool nowa);
    void ComboBox1Change(QObject* Sender);
    void DBGrid_Pozycje_KorExit();

    // ---- saving, numbering, output
    // True when the corrective invoice was stored.
    bool btnZapiszClick(QObject* Sender);
    bool SprawdzNrFakturyKorygujacej(QString& tekst);
    void btnPodgladClick(QObject* Sender);
    void btnDrukujClick(QObject* Sender);
    void sbtnDrukujPDFClick(QObject* Sender);
    void btnZamknijClick(QObject* Sender);

    TForm_Engine_FireBird* Engine() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Buduj();
    bool Rozpocznij(const QString& numer, bool zaliczkowa);
    int Wczytaj(bool zaliczkowa);
    // Closes the pending work of the previous document: its unposted line and its unsaved header.
    void PorzucBiezaca();
    void OtworzLinie();
    // Replaces the working lines with the stored lines of the statement (one parameter :NR).
    void KopiujLinie(const QString& sql, const QString& numer);
    // The corrected document's stored header; false when it is not found.
    bool CzytajKorygowana(const QString& numer, bool zaliczkowa);
    // Adds to the "before" the differences of the document's corrections issued before biezaca (all of
    // them for a new one) and finds the last of them.
    void UwzglednijWczesniejsze(const QString& korygowana, const QString& biezaca);

    QString ProponowanyNumer(const QDate& data);
    void ZapiszStawki();
    // Wylicz; stawkiDoTabeli false leaves the shared per-rate table as it is.
    void Przelicz(bool nowa, bool stawkiDoTabeli);
    void PokazWynik();

    TForm_MainFaktury* m_okno = nullptr;
    TForm_Engine_FireBird* m_engine = nullptr;
    TQR_Faktura_Koryg* m_wydruk = nullptr;
    Stan m_stan = Stan::Brak;
    QString m_numerZapisany;
    QString m_sprzedawca, m_kontrahent;
    int m_idNumeracji = 0;
    // The counter, date and pattern the proposed number was built from.
    int m_licznikNumeru = -1;
    QDate m_dataNumeru;
    QString m_wzor;
    double m_nettoPrzed = 0, m_vatPrzed = 0, m_bruttoPrzed = 0;
    bool m_brutto = false;
    bool m_zaliczkowa = false;
    QString m_poprzednia;
    std::optional<qint64> m_tozsamoscKorygowanej; // the corrected document's identity, read when begun
    std::optional<qint64> m_tozsamoscZapisanej;   // a stored correction's own identity, read when loaded
    std::vector<StawkaKorekty> m_stawki;
    std::vector<StawkaKorekty> RozniceZaliczki(const std::vector<LiniaKorekty>& linie) const;
    // The per-rate rows of the lines before this correction, and this correction's differences per rate.
    std::vector<StawkaKorekty> m_stawkiPrzed, m_roznice;
    PracaNiezapisana m_praca;
};

// A correction is printed only with its reason; without one a warning says so.
bool PrzyczynaPodana(const QString& przyczyna);

// The corrective invoice printout of `d`, with the window's print options and document state (the
// printout's last ones without a window): a preview with the copy caption `napis` and the title of the
// stored number `numer`; or a print of the copies, on the PDF printer when the window asked for PDF (the
// request is then dropped), else on the default one. Nothing when the corrected document is not stored.
void PodgladKorekty(TForm_MainFaktury* okno, TQR_Faktura_Koryg& wydruk, const Dokument& d,
                    TForm_Engine_FireBird& engine, const QString& napis, const QString& numer);
void DrukujKorekte(TForm_MainFaktury* okno, TQR_Faktura_Koryg& wydruk, const Dokument& d,
                   TForm_Engine_FireBird& engine, const QList<std::pair<QString, QString>>& kopie);
