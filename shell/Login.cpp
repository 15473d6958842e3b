/*
 * Asks for the server, database path, user and password, stores them in the settings file and
 * opens the main window engine's connections. Construction loads the stored values into members,
 * showing the dialog copies them to the edits, and the connect button copies the edits back, saves
 * them and calls Connect(). Connect() works from the members alone, so SprawdzPolaczenie() can use
 * it without the dialog being shown. The engine belongs to the main window and may be absent,
 * which is checked before each use.
 */
#include "shell/Login.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/MessageService.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString sekcja = QStringLiteral("Connection");
}

// Only a reference to the main window is kept, so that window must outlive the dialog.
TDlg_Login::TDlg_Login(TForm_MainFaktury& okno, QWidget* owner) : QDialog(owner), m_okno(okno)
{
    setObjectName(QStringLiteral("Dlg_Login"));
    setWindowTitle(QStringLiteral("Połączenie z bazą danych"));
    setModal(true);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 10, 0, 0);
    auto* f = new QFormLayout;
    f->setContentsMargins(12, 0, 12, 0);
    f->setVerticalSpacing(6);
    Server = new QLineEdit(this);
    Database = new QLineEdit(this);
    Database->setMinimumWidth(380);
    Username = new QLineEdit(this);
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Host:"), Server);
    f->addRow(QStringLiteral("Baza danych:"), Database);
    f->addRow(QStringLiteral("Użytkownik"), Username);
    f->addRow(QStringLiteral("Hasło"), Password);
    checkAuto = new QCheckBox(QStringLiteral("automatycznie łącz przy starcie"), this);
    f->addRow(QString(), checkAuto);
    v->addLayout(f);

    auto* h = new QHBoxLayout;
    h->setContentsMargins(12, 6, 12, 6);
    btnPolacz = new QPushButton(QStringLiteral("Polącz"), this);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    btnReset = new QPushButton(QStringLiteral("Przywróć ustawienia"), this);
    // Push buttons in a QDialog are auto-default, so Enter could press whichever has the focus.
    // Enter is handled by keyPressEvent() instead.
    for (QPushButton* b : {btnPolacz, btnAnuluj, btnReset})
        b->setAutoDefault(false);
    h->addWidget(btnReset);
    h->addStretch(1);
    h->addWidget(btnPolacz);
    h->addWidget(btnAnuluj);
    v->addLayout(h);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    v->addWidget(StatusBar);

    connect(btnPolacz, &QPushButton::clicked, this, [this] { btnPolaczClick(btnPolacz); });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { btnAnulujClick(btnAnuluj); });
    connect(btnReset, &QPushButton::clicked, this, [this] { btnResetClick(btnReset); });
    // The edits get key presses before the dialog does; the filter lets Enter and Esc act the same
    // from each of them.
    for (QLineEdit* e : {Server, Database, Username, Password})
        e->installEventFilter(this);

    // This comes last because it sets checkAuto, which must already exist.
    FormCreate(this);
}

QString TDlg_Login::DomyslnaBaza()
{
    return TForm_Engine_FireBird::SciezkaBazy();
}

// For example, "localhost" and "D:/dane/a.fdb" give "localhost:D:/dane/a.fdb". A server of spaces
// only counts as none.
QString TDlg_Login::TekstBazy(const QString& serwer, const QString& sciezka)
{
    // No server: the file itself, through the embedded engine.
    return serwer.trimmed().isEmpty() ? sciezka : serwer + QLatin1Char(':') + sciezka;
}

// The defaults are set before the file is read, so an exception leaves usable values in whichever
// members were not reached yet.
void TDlg_Login::FormCreate(QObject*)
{
    serwer = QStringLiteral("localhost");
    baza = DomyslnaBaza();
    uzytkownik = QStringLiteral("SYSDBA");
    haslo = QStringLiteral("tulipgrov");
    try {
        const k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
        serwer = ini.readString(sekcja, QStringLiteral("Server"), QStringLiteral("localhost"));
        baza = ini.readString(sekcja, QStringLiteral("Database"), QStringLiteral("D:BAZA.FDB"));
        // This text marks a missing key: it is the fallback passed to the read above, and it is
        // swapped for the computed path. A file that holds exactly this text is treated the same
        // way.
        if (baza == QLatin1String("D:BAZA.FDB"))
            baza = DomyslnaBaza();
        uzytkownik = ini.readString(sekcja, QStringLiteral("Username"), QStringLiteral("SYSDBA"));
        haslo = ini.readString(sekcja, QStringLiteral("Password"), QStringLiteral("tulipgrov"));
        checkAuto->setChecked(ini.readBool(sekcja, QStringLiteral("AutoConnect"), true));
    } catch (...) {
    }
}

// Refills the edits from the members, so text typed and then cancelled does not return unless the
// connect button had already taken it.
void TDlg_Login::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow(this);
}

void TDlg_Login::FormShow(QObject*)
{
    Server->setText(serwer);
    Database->setText(baza);
    Username->setText(uzytkownik);
    Password->setText(haslo);
    // Remembers the path at the time of showing, for btnAnulujClick() to go back to after a failed
    // attempt with another one.
    bazaPrzyPokazaniu = baza;
}

void TDlg_Login::FormKeyPress(QObject*, QChar& Key)
{
    if (Key == QChar(27)) {
        reject();
    } else if (Key == QChar(13)) {
        btnPolaczClick(this);
    }
}

// Return and the keypad Enter both become character 13 and Esc becomes 27. Other keys leave the
// character null and go to QDialog. The translated keys do not reach QDialog, so its own handling
// of them does not run as well.
void TDlg_Login::keyPressEvent(QKeyEvent* event)
{
    QChar klawisz;
    if (event->key() == Qt::Key_Escape)
        klawisz = QChar(27);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        klawisz = QChar(13);
    if (klawisz.isNull()) {
        QDialog::keyPressEvent(event);
        return;
    }
    FormKeyPress(this, klawisz);
}

// Returning true stops the key here. Otherwise it could travel on from the edit to the dialog and
// start a second connection attempt.
bool TDlg_Login::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the edits into the members first, since both the settings write and Connect() use those.
void TDlg_Login::btnPolaczClick(QObject*)
{
    serwer = Server->text();
    baza = Database->text();
    uzytkownik = Username->text();
    haslo = Password->text();

    // Letter case does not matter: "D:/Dane/FIRMA.FDB" passes, "D:/Dane" does not. The return
    // comes before the settings write, so a rejected path is not stored.
    if (!baza.toLower().contains(QLatin1String(".fdb"))) {
        k7::messageBox(QStringLiteral("Uwaga!"),
                       QStringLiteral("Ścieżka do bazy danych nie zawiera nazwy pliku z bazą.\n"
                                      "Domyślnym plikiem jest \"Kalvento7.fdb\"."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        if (Database->isVisible() && Database->isEnabled())
            Database->setFocus();
        return;
    }

    // Saving comes before connecting, so the values stay stored even when the connection fails. A
    // failed write is ignored and does not prevent the attempt.
    try {
        k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
        ini.writeString(sekcja, QStringLiteral("Server"), serwer);
        ini.writeString(sekcja, QStringLiteral("Database"), baza);
        ini.writeString(sekcja, QStringLiteral("Username"), uzytkownik);
        ini.writeString(sekcja, QStringLiteral("Password"), haslo);
        ini.writeBool(sekcja, QStringLiteral("AutoConnect"), checkAuto->isChecked());
    } catch (...) {
    }

    // After a failure the dialog stays open with the typed values, ready to be corrected.
    if (Connect())
        accept();
}

// Returns true once both connections are open, even if the lists afterwards fail to load. It
// returns false without an engine or when opening a connection throws; the user has then seen a
// message.
bool TDlg_Login::Connect()
{
    TForm_MainFaktury* okno = &m_okno;
    TForm_Engine_FireBird* E = okno->Engine;
    if (!E)
        return false;

    // 1. Already connected to this database.
    if (E->DB->isConnected() && E->DB->database().toLower() == baza.toLower())
        return true;

    try {
        // 2.-3. The main connection on the new database, then the scratch connection: when that one was
        // closed, its connect runs the after-connect start.
        E->DB->close();
        // The path is changed while the connection is closed, so the open that follows uses the
        // new one.
        E->DB->setDatabase(TekstBazy(serwer, baza));
        E->DB->open();
        E->DB2->open();
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("Connect()"), e, false);
        k7::messageBox(QStringLiteral("Uwaga"),
                       QStringLiteral("Nie można połączyć się z bazą danych.\n"
                                      "Upewnij się że wprowadzona ścieżka jest poprawna."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }

    // 5. The main lists; a failure here leaves the connection standing.
    try {
        // The first dataset that throws ends the loop: those after it stay unopened by this call,
        // and the two editor loads below are skipped.
        for (k7::db::DataSet* ds : std::initializer_list<k7::db::DataSet*>{
                 E->GrupyK, E->GrupyT, E->Faktury_proforma, E->Faktury_expo, E->Faktury_zal, E->Faktury_Noty,
                 E->Faktury_koryg, E->KP, E->Sprzedawcy, E->L_Sprzedawcy, E->Kontrahenci, E->L_Kontrahenci,
                 E->Faktury, E->L_Faktury, E->Towary, E->Numeracje, E->Q_KP, E->Q_Ksiega})
            ds->open();
        okno->Uslugi().edytor->WczytajSprzedawcow();
        okno->Uslugi().edytor->WczytajTowary();
    } catch (...) {
    }
    return true;
}

void TDlg_Login::btnAnulujClick(QObject*)
{
    try {
        // The auto-connect choice is saved on cancel too; the other fields are not.
        k7::IniFile(TForm_MainFaktury::PlikUstawien())
            .writeBool(sekcja, QStringLiteral("AutoConnect"), checkAuto->isChecked());
    } catch (...) {
    }
    TForm_MainFaktury* okno = &m_okno;
    TForm_Engine_FireBird* E = okno->Engine;
    // Undoes a failed attempt. Say the dialog was shown with A.fdb and connecting to B.fdb failed:
    // B.fdb is by then in both the engine and the settings. Cancelling puts A.fdb back in the
    // engine, the member and the file, with the tables closed before the change and reopened after
    // it. A standing connection is left alone.
    if (E && !E->DB->isConnected() && E->DB->database() != bazaPrzyPokazaniu) {
        okno->ZamknijTabele();
        E->DB->setDatabase(bazaPrzyPokazaniu);
        baza = bazaPrzyPokazaniu;
        try {
            k7::IniFile(TForm_MainFaktury::PlikUstawien())
                .writeString(sekcja, QStringLiteral("Database"), baza);
        } catch (...) {
        }
        okno->OtworzTabele();
    }
    reject();
}

void TDlg_Login::btnResetClick(QObject*)
{
    // The stored server and path go back to their defaults; the dialog shows them.
    try {
        k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
        // Deleting the keys, rather than writing defaults, makes the next FormCreate() compute the
        // database path afresh. The user, password and auto-connect keys stay.
        ini.deleteKey(sekcja, QStringLiteral("Server"));
        ini.deleteKey(sekcja, QStringLiteral("Database"));
    } catch (...) {
    }
    // Only the edits change here; serwer and baza follow when the connect button reads them.
    Database->setText(DomyslnaBaza());
    Server->setText(QStringLiteral("localhost"));
}

// Asks only when there is no connection. "No" gives false without an attempt; "Yes" gives the
// result of Connect() with the values last loaded or entered.
bool TDlg_Login::SprawdzPolaczenie()
{
    const TForm_MainFaktury* okno = &m_okno;
    if (okno->Engine && okno->Engine->DB->isConnected())
        return true;
    if (k7::messageBox(QStringLiteral("Pytanie"),
                       QStringLiteral("Brak połączenia z bazą danych! Czy chcesz otworzyć połączenie?"),
                       k7::MessageIcon::Question,
                       k7::MessageButton::Yes | k7::MessageButton::No) != k7::MessageButton::Yes)
        return false;
    return Connect();
}

// Closes the main connection first, then the scratch one if it is still open. Exceptions stop
// here, so a failed close does not reach the caller.
void TDlg_Login::Rozlacz()
{
    TForm_MainFaktury* okno = &m_okno;
    if (!okno->Engine)
        return;
    try {
        if (okno->Engine->DB->isConnected()) {
            okno->Engine->DB->close();
            if (okno->Engine->DB2->isConnected())
                okno->Engine->DB2->close();
        }
    } catch (...) {
    }
}
