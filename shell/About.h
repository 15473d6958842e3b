#pragma once

// The about box "Info": the program name with its version and the maker's contact links.

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;
class QToolButton;

// The maker's contact data; the labels show what their clicks open.
inline constexpr const char* AdresWww = "https://www.merivane.pl";
inline constexpr const char* AdresEmail = "biuro@merivane.pl";
inline constexpr const char* AdresSpolecznosci = "https://www.facebook.com/merivane";
// The maker's on-line invoicing service (toolbar link).
inline constexpr const char* AdresSerwisuFaktur = "https://faktury.merivane.pl";

class TDlg_About : public QDialog
{
    Q_OBJECT
public:
    explicit TDlg_About(QWidget* owner = nullptr);

    QLabel* Label6 = nullptr; // "Kalvento 7.40"
    QLabel* logo = nullptr;
    QLabel* Label3 = nullptr; // web address
    QLabel* Label4 = nullptr; // e-mail address
    QLabel* Label2 = nullptr; // social-network page
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* btnOK = nullptr;

    void FormCreate();
    void FormShow();
    void btnOKClick();
    void Label3Click();
    void Label4Click();
    void Label2Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
