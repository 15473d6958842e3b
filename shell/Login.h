#pragma once

// The connection dialog: server and database path of the main connection, the user and password kept
// for the start-up check, and whether to connect at start in server mode. It keeps them in [Connection]
// of the settings file and offers the connection check and the disconnect to the rest of the program.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TForm_MainFaktury;

class TDlg_Login : public QDialog
{
    Q_OBJECT
public:
    // okno: the window whose connections the dialog opens, checks and closes.
    explicit TDlg_Login(TForm_MainFaktury& okno, QWidget* owner = nullptr);

    QLineEdit* Server = nullptr;   // "Host:"
    QLineEdit* Database = nullptr; // "Baza danych:"
    QLineEdit* Username = nullptr; // "Użytkownik"
    QLineEdit* Password = nullptr; // "Hasło", shown as dots
    QCheckBox* checkAuto = nullptr;
    QPushButton* btnPolacz = nullptr;
    QPushButton* btnAnuluj = nullptr;
    QPushButton* btnReset = nullptr;
    QStatusBar* StatusBar = nullptr;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    // Esc (27) closes the dialog; Enter (13) acts as "Polącz".
    void FormKeyPress(QObject* Sender, QChar& Key);
    void btnPolaczClick(QObject* Sender);
    void btnAnulujClick(QObject* Sender);
    void btnResetClick(QObject* Sender);

    // True when the program is connected to the dialog's database.
    bool Connect();
    // True when the program may go on with database work; offers to connect when the main connection is
    // closed.
    bool SprawdzPolaczenie();
    // Closes the main connection and then, when it was open, the scratch connection.
    void Rozlacz();

    // The settings as last read or stored.
    QString serwer;
    QString baza;
    QString uzytkownik;
    QString haslo;
    // The path when the dialog was last shown ("Anuluj" goes back to it).
    QString bazaPrzyPokazaniu;

    // Default path of the main database: the program folder's db/Kalvento7.fdb.
    static QString DomyslnaBaza();
    // The main connection's database text for a server and a path; an empty server means the local file.
    static QString TekstBazy(const QString& serwer, const QString& sciezka);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm_MainFaktury& m_okno;
};
