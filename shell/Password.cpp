/*
 * Asks for a password at start and keeps it in one file, as a salted hash, while still reading an
 * older letter-shift form. SprawdzHasloStartowe reads the record, runs the dialog in mode 2 and
 * checks the entry itself; UstawHasloStartowe uses mode 1, where the dialog checks the form of the
 * entry and saves it. tryb must be set before exec, since FormShow and btnOkClick read it. Whether
 * a password is set is told by the file's existence alone.
 */
#include "shell/Password.h"

#include "common/Util.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/MessageService.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// Marks a hashed record. An old scramble consists of letters only, so it cannot begin with "$".
const QString naglowekZapisu = QStringLiteral("$pbkdf2-sha256$");
// In bytes; must stay a multiple of 4, as ZakodujHaslo fills the salt in 32-bit words.
constexpr int dlugoscSoli = 16;
constexpr int najkrotsze = 7;
constexpr int najdluzsze = 20;
// Old files: at most this many bytes were read.
constexpr int dlugoscStarejFormy = 30;

bool litera(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Shift of each letter position: the key's first five letters, repeating.
int przesuniecie(const QString& klucz, int p)
{
    // A key that is too short counts as "A", and a character outside A-Z also gives 0: no shift.
    const QChar k = klucz.size() >= 5 ? klucz.at(p % 5) : QLatin1Char('A');
    const int s = k.unicode() - 'A';
    return s >= 0 && s < 26 ? s : 0;
}

// kierunek is +1 to scramble and -1 to restore. With the key "BCDEF" the shifts are 1, 2, 3, 4, 5,
// so "xyZ" becomes "yaC"; the case of each letter is kept.
QString przesun(const QString& tekst, const QString& klucz, int kierunek)
{
    QString wynik;
    int p = 0;
    for (const QChar c : tekst) {
        if (!litera(c))
            break; // the scramble ends at the first character that is not a letter A-Z or a-z
        const ushort baza = c.unicode() >= 'a' ? 'a' : 'A';
        // The added 26 keeps the remainder from going negative when restoring: "a" shifted back by
        // 2 is (0 - 2 + 26) % 26 = 24, "y".
        const int s = (c.unicode() - baza + kierunek * przesuniecie(klucz, p) + 26) % 26;
        wynik += QChar(ushort(baza + s));
        ++p;
    }
    return wynik;
}

// Runs through all bytes whatever it finds, so for equal lengths the time does not show where the
// first difference is.
bool rowne(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char r = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        r |= static_cast<unsigned char>(a[i] ^ b[i]);
    return r == 0;
}

} // namespace

// ---- dialog ----

TDlg_Password::TDlg_Password(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hasło"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Wpisz hasło:"), this);
    ED_Password = new QLineEdit(this);
    ED_Password->setEchoMode(QLineEdit::Password);
    btnOk = new QPushButton(QStringLiteral("ok"), this);
    btnAnuluj = new QPushButton(QStringLiteral("anuluj"), this);
    // Enter is handled once, by the form (as "ok"): the edit passes it on, and no button is a default.
    btnOk->setAutoDefault(false);
    btnAnuluj->setAutoDefault(false);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label2->hide();
    Label3->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ED_Password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAnuluj);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TDlg_Password::btnOkClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &TDlg_Password::btnAnulujClick);
}

void TDlg_Password::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TDlg_Password::FormShow()
{
    // The prompt states the limit that the check applies (20 letters).
    if (tryb == 1)
        Label1->setText(QStringLiteral("Wprowadź hasło (min. 7 znaków, maks. 20 znaków): "));
    else if (tryb == 2)
        Label1->setText(QStringLiteral("Wprowadź hasło: "));
    ED_Password->setFocus();
}

void TDlg_Password::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject(); // the entry is not taken
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnOkClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TDlg_Password::btnOkClick()
{
    // Set before the checks, so a refused entry stays in haslo; in mode 1 the caller must go by
    // the dialog's result.
    haslo = ED_Password->text();
    if (tryb != 1) {
        accept();
        return;
    }
    if (haslo.size() < najkrotsze || haslo.size() > najdluzsze) {
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Hasło jest nieodpowiedniej dlugosci."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    for (const QChar c : haslo)
        if (!litera(c)) {
            k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Tylko wielkie lub małe litery !"),
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
            return;
        }
    ZapiszHaslo(this, haslo);
    accept();
}

void TDlg_Password::btnAnulujClick()
{
    haslo.clear();
    reject();
}

// ---- the file ----

QString PlikHasla()
{
    return KatalogProgramu() + QStringLiteral("Kalvento5.dat");
}

bool HasloStartoweUstawione()
{
    return QFile::exists(PlikHasla());
}

QString SzyfrujHaslo(const QString& tekst, const QString& klucz)
{
    return przesun(tekst.left(199), klucz, +1);
}

QString OdszyfrujHaslo(const QString& tekst, const QString& klucz)
{
    return przesun(tekst, klucz, -1);
}

QString KluczHasla()
{
    // Kept in the settings so that an installation built with another key can still read its old file.
    const QString domyslny = QStringLiteral("MERIVAN");
    const QString klucz = k7::IniFile(PlikUstawien())
                              .readString(QStringLiteral("Admin"), QStringLiteral("KluczHasla"), domyslny);
    if (klucz.size() < 5)
        return domyslny;
    // Only the first five characters set shifts, so only they are checked; a lower-case or other
    // character there brings back the default key.
    for (int i = 0; i < 5; ++i)
        if (klucz.at(i) < QLatin1Char('A') || klucz.at(i) > QLatin1Char('Z'))
            return domyslny;
    return klucz;
}

QString CzytajHaslo(TDlg_Password* dialog)
{
    QFile plik(PlikHasla());
    // "0" is not a letter: it counts as an old record that restores to nothing, so SprawdzHaslo
    // refuses every password against it.
    if (!plik.open(QIODevice::ReadOnly))
        return QStringLiteral("0");
    QByteArray dane = plik.read(1024);
    if (!dane.startsWith(naglowekZapisu.toLatin1())) {
        // Old form: up to 30 bytes, ending at the first zero byte.
        dane = dane.left(dlugoscStarejFormy);
        const qsizetype zero = dane.indexOf('\0');
        if (zero >= 0)
            dane.truncate(zero);
    }
    const QString zapis = QString::fromLatin1(dane).trimmed();
    if (dialog && !StaraFormaHasla(zapis))
        dialog->Label3->setText(zapis);
    return zapis;
}

bool ZapiszHaslo(TDlg_Password* dialog, const QString& haslo)
{
    const QString zapis = ZakodujHaslo(haslo);
    if (dialog)
        dialog->Label2->setText(zapis);
    // The record goes to a temporary file that replaces the old one only on commit; a failed write
    // makes commit return false, and the old record remains.
    QSaveFile plik(PlikHasla());
    if (!plik.open(QIODevice::WriteOnly))
        return false;
    plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    plik.write(zapis.toLatin1());
    return plik.commit();
}

// ---- hashing ----

QByteArray Pbkdf2Sha256(const QByteArray& haslo, const QByteArray& sol, int iteracje)
{
    // One block of PBKDF2, 32 bytes: the first round hashes the salt and the block number 1, each
    // further round hashes the previous result, and the rounds are XORed together. An iteracje of
    // 1 or less gives the first round alone.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, haslo);
    mac.addData(sol);
    // The length is given because the text starts with a zero byte and would otherwise be taken as
    // empty.
    mac.addData(QByteArray("\0\0\0\1", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iteracje; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype j = 0; j < t.size(); ++j)
            t[j] = char(t[j] ^ u[j]);
    }
    return t;
}

QString ZakodujHaslo(const QString& haslo)
{
    // A new random salt each time: the same password saved twice gives two different records. The
    // iteration count is written too, so records stay checkable after IteracjeHasla changes.
    QByteArray sol(dlugoscSoli, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sol.data()), dlugoscSoli / 4);
    const QByteArray skrot = Pbkdf2Sha256(haslo.toUtf8(), sol, IteracjeHasla);
    return naglowekZapisu + QString::number(IteracjeHasla) + QLatin1Char('$') +
           QString::fromLatin1(sol.toBase64()) + QLatin1Char('$') + QString::fromLatin1(skrot.toBase64());
}

bool StaraFormaHasla(const QString& zapis)
{
    return !zapis.startsWith(naglowekZapisu);
}

bool SprawdzHaslo(const QString& haslo, const QString& zapis)
{
    if (haslo.isEmpty())
        return false;
    if (StaraFormaHasla(zapis)) {
        // Exactly the password the scramble was made from: no trailing text after a digit is taken.
        const QString stare = OdszyfrujHaslo(zapis, KluczHasla());
        return !stare.isEmpty() && stare.size() == zapis.size() && haslo == stare;
    }
    const QStringList czesci = zapis.mid(naglowekZapisu.size()).split(QLatin1Char('$'));
    if (czesci.size() != 3)
        return false;
    bool ok = false;
    const int iteracje = czesci[0].toInt(&ok);
    // The upper limit keeps a damaged record from holding up the check for a very long time.
    if (!ok || iteracje < 1 || iteracje > 10'000'000)
        return false;
    const QByteArray sol = QByteArray::fromBase64(czesci[1].toLatin1());
    const QByteArray skrot = QByteArray::fromBase64(czesci[2].toLatin1());
    if (sol.isEmpty() || skrot.size() != 32)
        return false;
    return rowne(Pbkdf2Sha256(haslo.toUtf8(), sol, iteracje), skrot);
}

// ---- what start-up and the administration tab call ----

bool SprawdzHasloStartowe(QWidget* parent)
{
    if (!HasloStartoweUstawione())
        return true;
    TDlg_Password dlg(parent);
    const QString zapis = CzytajHaslo(&dlg);
    dlg.tryb = 2;
    dlg.exec();
    const QString haslo = dlg.haslo;
    // Empty after "anuluj" or Esc as well as after an empty entry: the start is refused without a
    // message.
    if (haslo.isEmpty())
        return false;
    if (!SprawdzHaslo(haslo, zapis)) {
        k7::messageBox(QStringLiteral("Uwaga"), QStringLiteral("Hasło jest niepoprawne."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }
    // The hash needs the plain password, which is known to be right only at this point; a failed
    // write does not stop the start.
    if (StaraFormaHasla(zapis))
        ZapiszHaslo(nullptr, haslo); // the old scramble is replaced by the hash
    return true;
}

bool UstawHasloStartowe(QWidget* parent)
{
    TDlg_Password dlg(parent);
    dlg.tryb = 1;
    dlg.exec();
    // In mode 1 the dialog has done the saving itself; here only the outcome is read.
    return dlg.result() == QDialog::Accepted && HasloStartoweUstawione();
}

bool UsunHasloStartowe()
{
    // No file counts as success: the result says that no start password is left.
    if (!HasloStartoweUstawione())
        return true;
    return QFile::remove(PlikHasla());
}
