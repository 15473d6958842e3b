#pragma once

// The sales chart settings: which of the three charts to show (the yearly bars of one year, the
// collective bars of every year in one of four groupings, the collective lines) and their preview.
// Created on first use and kept with its room; the report is made afresh for every preview run.

#include "platform/dataset/DataSource.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/DataLookupComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <memory>

class TForm_Engine_FireBird;
class TQR_Wykresy;

class TDlg_Wykres : public QDialog
{
    Q_OBJECT
public:
    explicit TDlg_Wykres(TForm_Engine_FireBird& engine, QWidget* owner = nullptr);
    ~TDlg_Wykres() override;

    // The chart report of the preview that runs; null between runs.
    std::unique_ptr<TQR_Wykresy> QR_Wykresy;

    QCheckBox* chkWkrRoczneZestawienie = nullptr;
    QLabel* Label1 = nullptr;
    k7::DataLookupComboBox* dblkcbbSelectYear = nullptr;
    QCheckBox* chkZbiorczyWkrSlupkowy = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbbBarType = nullptr;
    QCheckBox* chkZbiorczyWkrLiniowy = nullptr;
    QPushButton* btnPodglad = nullptr;
    QPushButton* btnZamknij = nullptr;

    // The years that have invoices, in ascending order; open while the dialog is shown.
    k7::db::Query ibcqrySelectYear;
    k7::db::DataSource dsSelectYear;

    void FormShow();
    void FormClose();
    void btnPodgladClick();
    void btnZamknijClick();
    void chkWkrRoczneZestawienieClick();
    void chkZbiorczyWkrSlupkowyClick();
    void dblkcbbSelectYearKeyPress(QChar& Key);

    // Each fills the report and shows its preview; a failure is reported and ends only this chart.
    void WykresRoczneZestawienie(QObject* Sender);
    void ZbiorczyWykresSlupkowy(QObject* Sender);
    void ZbiorczyWykresLiniowy(QObject* Sender);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The collective charts: one series per year of the year query, twelve months each.
    void WykresZbiorczy(bool slupki, const QString& origin);

    TForm_Engine_FireBird& m_engine;
};
