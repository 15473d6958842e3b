#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The start-up password. While the file Kalvento5.dat exists in the program folder, start-up asks for
// the password. The file holds a salted, slow hash of the password:
//   $pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// A file of older versions holds the password in a letter-shift scramble; it is still accepted for
// exactly its password and is then written anew as a hash.

// The password dialog: mode 1 sets a new password, mode 2 asks for the password at start-up.
class TDlg_Password : public QDialog
{
    Q_OBJECT
public:
    explicit TDlg_Password(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* ED_Password = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAnuluj = nullptr;
    QLabel* Label2 = nullptr; // hidden: the record written in mode 1
    QLabel* Label3 = nullptr; // hidden: the record read from the file

    int tryb = 0;  // 1 set, 2 enter
    QString haslo; // the entry handed back to the caller

    void FormShow();
    void btnOkClick();
    void btnAnulujClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The password file in the program folder.
QString PlikHasla();
bool HasloStartoweUstawione();

// The letter-shift scramble of older versions (key: seven capital letters, of which the first five
// are used). Used only to read their password files.
QString SzyfrujHaslo(const QString& tekst, const QString& klucz);
// The inverse: the password that an old file's text was made from.
QString OdszyfrujHaslo(const QString& tekst, const QString& klucz);
// The scrambler key of older versions, from the settings file ([Admin] KluczHasla), with the key those
// versions were built with as its default.
QString KluczHasla();

// The stored record, or "0" when there is no file; also put into the dialog's Label3 (may be null).
QString CzytajHaslo(TDlg_Password* dialog);
// Writes the hash record of the password (the file only ever holds that record). False on a write failure.
bool ZapiszHaslo(TDlg_Password* dialog, const QString& haslo);

// The record stored for a password, with a new random salt.
QString ZakodujHaslo(const QString& haslo);
// True when the password is exactly the one stored in the record (new form or old scrambled form).
bool SprawdzHaslo(const QString& haslo, const QString& zapis);
// True for a record of the old scrambled form.
bool StaraFormaHasla(const QString& zapis);

// PBKDF2 with HMAC-SHA256, one block (32 bytes).
QByteArray Pbkdf2Sha256(const QByteArray& haslo, const QByteArray& sol, int iteracje);
inline constexpr int IteracjeHasla = 20000;

// Start-up: asks for the password when the file exists. False when the program must end: an empty
// entry or a cancelled dialog (no message), or a wrong password (after "Hasło jest niepoprawne.").
bool SprawdzHasloStartowe(QWidget* parent = nullptr);
// Administration tab: asks for a new password (mode 1). True when a password file was written.
bool UstawHasloStartowe(QWidget* parent = nullptr);
// Administration tab: removes the lock. True when no password file is left.
bool UsunHasloStartowe();
