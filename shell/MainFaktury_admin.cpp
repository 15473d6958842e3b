// Handlers of the Administracja tab: numbering schemes, options that do more than keep a state, the
// remark picture and the signature, printers, precision, the start-up password, the version check, and
// the archive commands of the toolbar.

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Launcher.h"
#include "platform/system/Printers.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/SpinButton.h"
#include "shell/Administracja.h"
#include "shell/Archiwizacja.h"
#include "shell/MainFaktury.h"
#include "shell/OknoLokalizator.h"
#include "shell/WersjaSprawdz.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalBlocker>

namespace {

// Passes the key presses of a widget to a handler.
class Klawisze : public QObject
{
public:
    // The caller passes the watched widget as parent, so Qt deletes the filter together with that
    // widget and nobody has to keep a pointer to it.
    Klawisze(QObject* parent, std::function<void(int)> f) : QObject(parent), m_f(std::move(f)) {}

protected:
    // The handler runs before the widget sees the key. The base class returns false, so the key is
    // not swallowed: the widget still gets it and acts on it in its own way. Key releases and all
    // other events pass without a call to the handler.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_f(static_cast<QKeyEvent*>(event)->key());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_f;
};

// The data sets of the main connection that are open, to be opened again after the connection was
// closed for an archive.
QList<k7::db::DataSet*> OtwarteZbiory(TForm_Engine_FireBird* e)
{
    // Membership is decided by the state at the moment of the call, so the list has to be taken
    // while the connection is still open. Data sets on other connections, such as the scratch one,
    // are left out by the comparison with DB. Tables come before queries, and btnArchClick opens
    // them again in that order.
    QList<k7::db::DataSet*> l;
    for (k7::db::Table* t : e->Tabele())
        if (t->isActive() && t->connection() == e->DB)
            l << t;
    for (k7::db::Query* q : e->Zapytania())
        if (q->isActive() && q->connection() == e->DB)
            l << q;
    return l;
}

} // namespace

// Wires the tab once for the life of the window. A second call would add the lambda connections
// again, and one signal would then run its handler twice.
void TForm_MainFaktury::PolaczZdarzeniaAdministracji()
{
    // The numbering grid's columns: field, title, width.
    DBGrid_Numeracje->setColumns({
        {QStringLiteral("ID_NUMERACJI"), QStringLiteral("Identyfikator"), 70},
        {QStringLiteral("FORMAT"), QStringLiteral("Format "), 118},
        {QStringLiteral("AKTUALNY_NUMER"), QStringLiteral("Aktualny numer"), 79},
        {QStringLiteral("NRFAKTURYPR"), QStringLiteral("Pro-forma"), 60},
        {QStringLiteral("NRFAKTURYEXPO"), QStringLiteral("Invoice"), 60},
        {QStringLiteral("NRFAKTURYZAL"), QStringLiteral("Zaliczkowa"), 60},
        {QStringLiteral("NRFAKTURYKOR"), QStringLiteral("Korygująca"), 60},
        {QStringLiteral("NR_RRFUN"), QStringLiteral("RR Fundusz"), 60},
        {QStringLiteral("NRFAKTURYWEW"), QStringLiteral("Wewnętrzna"), 65},
        {QStringLiteral("NR_ZAK"), QStringLiteral("Zakupowa"), 60},
        {QStringLiteral("NRNOTYKOR"), QStringLiteral("Nota korygująca"), 81},
        {QStringLiteral("NR_NK"), QStringLiteral("Nota księgowa"), 76},
        {QStringLiteral("NR_KP"), QStringLiteral("KP"), 60},
        {QStringLiteral("NR_PKPIR"), QStringLiteral("PKPiR")},
    });
    DBGrid_Numeracje->setReadOnly(false);

    using M = TForm_MainFaktury;
    k7::onClick(SpeedButton34, this, &M::SpeedButton34Click);
    k7::onClick(SpeedButton35, this, &M::SpeedButton35Click);
    k7::onClick(SpeedButton36, this, &M::SpeedButton36Click);
    k7::onClick(SpeedButton37, this, &M::SpeedButton37Click);
    k7::onClick(SpeedButton38, this, &M::SpeedButton38Click);
    k7::onClick(SpeedButton40, this, &M::SpeedButton40Click);
    k7::onClick(SpeedButton39, this, &M::SpeedButton39Click);
    // Key presses of the grid reach DBGrid_NumeracjeKeyDown this way, which makes Delete do the
    // same as SpeedButton38.
    DBGrid_Numeracje->installEventFilter(
        new Klawisze(DBGrid_Numeracje, [this](int k) { DBGrid_NumeracjeKeyDown(DBGrid_Numeracje, k); }));
    connect(DBGrid_Numeracje, &k7::DataGrid::colExit, this,
            [this] { DBGrid_NumeracjeColExit(DBGrid_Numeracje); });
    // A confirmed cell is stored at once, so that "Wystaw" numbers from what the grid shows.
    connect(DBGrid_Numeracje, &k7::DataGrid::cellCommitted, this, [this] {
        // Engine stays null when the data module could not be created; the controls are wired all
        // the same, so each handler that needs data has to check it first.
        if (!Engine)
            return;
        try {
            k7::db::Table* t = Engine->Numeracje;
            // Only a row being edited or inserted has something to store; in any other state the
            // post is skipped and the rooms are still told below.
            if (t->state() == k7::db::DataSetState::Edit || t->state() == k7::db::DataSetState::Insert)
                t->post();
        } catch (const std::exception& e) {
            k7::showException(e);
            // A rejected row ends here, so the rooms are not told of a number that the database
            // did not take.
            return;
        }
        DBGrid_NumeracjeColExit(DBGrid_Numeracje);
    });
    k7::onChange(cbStylNaglowkaFak, this, &M::cbStylNaglowkaFakChange);
    k7::onClick(SpeedButton1, this, &M::SpeedButton1Click);
    k7::onChange(ComboBox2, this, &M::ComboBox2Change);
    k7::onChange(ComboBox1, this, &M::ComboBox1Change);
    k7::onChange(CB_Precyzja, this, &M::CB_PrecyzjaChange);
    k7::onToggle(checkPasswd, this, &M::checkPasswdClick);
    connect(CSpinButton1, &k7::SpinButton::downClicked, this,
            [this] { CSpinButton1DownClick(CSpinButton1); });
    connect(CSpinButton1, &k7::SpinButton::upClicked, this, [this] { CSpinButton1UpClick(CSpinButton1); });
    k7::onClick(pnlAktualizuj, this, &M::pnlAktualizujClick);
    k7::onClick(btnArch, this, &M::btnArchClick);
    k7::onClick(btnDeArch, this, &M::btnDeArchClick);
    k7::onClick(Lokalizator, this, &M::LokalizatorClick);
    // After the tab's own refill on showing: the printers are chosen again by name.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        // Index 6 is "Administracja". Code that changes the tab under a signal blocker, as
        // SpeedButton59Click does, does not run this refill.
        if (i == 6) {
            // The pairing of list and key must stay the same as in ComboBox1Change and
            // ComboBox2Change: ComboBox1 belongs to "DrukarkaPDF" and ComboBox2 to "DDrukarka".
            // Swapping one side only would store a printer under the other list's key.
            WypelnijDrukarki(ComboBox1, QStringLiteral("DrukarkaPDF"));
            WypelnijDrukarki(ComboBox2, QStringLiteral("DDrukarka"));
        }
    });
    // The program writes PDF itself (the "PDF" printer entry): no PDF printer driver to install.
    pnlpdf->setVisible(false);
    Progress1->setVisible(false);
    Progress->setVisible(false);
}

// ---------------------------------------------------------------- numbering schemes

void TForm_MainFaktury::SpeedButton34Click(QObject*)
{
    if (Engine)
        Engine->Numeracje->first();
}

void TForm_MainFaktury::SpeedButton35Click(QObject*)
{
    if (Engine)
        Engine->Numeracje->prior();
}

void TForm_MainFaktury::SpeedButton36Click(QObject*)
{
    if (Engine)
        Engine->Numeracje->next();
}

void TForm_MainFaktury::SpeedButton37Click(QObject*)
{
    if (Engine)
        Engine->Numeracje->last();
}

void TForm_MainFaktury::SpeedButton38Click(QObject*)
{
    if (!Engine)
        return;
    try {
        k7::db::Table* t = Engine->Numeracje;
        // A row still being inserted is not in the database yet, so it is cancelled instead of
        // removed. Otherwise the current row is removed, and the check for an open, non-empty
        // table keeps the call away when there is no such row. Both this button and the Delete key
        // come through here.
        if (t->state() == k7::db::DataSetState::Insert)
            t->cancel();
        else if (t->isActive() && !t->isEmpty())
            t->remove();
    } catch (const std::exception& e) {
        // After an error the handler goes on, so the rooms are told even when nothing was removed;
        // they then take their number again from an unchanged table.
        k7::showException(e);
    }
    // The number the editor shows may have come from the row just dropped.
    Przekaz(TPokoj::Etap::PoZmianieNumeracji);
}

void TForm_MainFaktury::SpeedButton40Click(QObject*)
{
    if (!Engine)
        return;
    try {
        // The table may still be closed here, since the main window's FormShow does not open it
        // itself, and append needs an open one. The new row stays in the Insert state until a
        // confirmed cell posts it or SpeedButton38Click cancels it.
        Engine->Numeracje->open();
        Engine->Numeracje->append();
    } catch (const std::exception& e) {
        k7::showException(e);
    }
    Przekaz(TPokoj::Etap::PoZmianieNumeracji);
}

void TForm_MainFaktury::SpeedButton39Click(QObject*)
{
    if (!Engine)
        return;
    try {
        // Reads the rows again without telling the rooms, unlike the handlers that add or drop a
        // row.
        Engine->Numeracje->refresh();
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TForm_MainFaktury::DBGrid_NumeracjeKeyDown(QObject* Sender, int Key)
{
    if (Key == Qt::Key_Delete)
        SpeedButton38Click(Sender);
}

void TForm_MainFaktury::DBGrid_NumeracjeColExit(QObject*)
{
    // Runs on leaving a column as well as after a stored cell, and does not check whether a value
    // changed. What a room does at this stage must therefore bear being repeated with the same
    // data.
    Przekaz(TPokoj::Etap::PoZmianieNumeracji);
}

// ---------------------------------------------------------------- options

void TForm_MainFaktury::cbStylNaglowkaFakChange(QObject*)
{
    // The member is set before the file is written: UstawieniaWydrukow reads it, so printouts
    // follow the new choice at once, even when the settings file cannot be written and only the
    // error box appears.
    styl_naglowka = cbStylNaglowkaFak->currentIndex();
    try {
        k7::IniFile(PlikUstawien())
            .writeInteger(QStringLiteral("Faktury"), QStringLiteral("StylFaktury"), styl_naglowka);
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TForm_MainFaktury::ComboBox2Change(QObject*)
{
    try {
        ZapiszDrukarke(ComboBox2, QStringLiteral("DDrukarka"));
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TForm_MainFaktury::ComboBox1Change(QObject*)
{
    try {
        ZapiszDrukarke(ComboBox1, QStringLiteral("DrukarkaPDF"));
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TForm_MainFaktury::CB_PrecyzjaChange(QObject* Sender)
{
    // The precision in force goes in beside the typed text, and the result is used for both the
    // setting and the box, so the two cannot differ after this handler.
    const int p = NowaPrecyzja(CB_Precyzja->currentText(), Precyzja);
    UstawPrecyzje(p);
    {
        // Writing the text back is itself a change of the box; without the blocker it could start
        // this handler again from inside.
        const QSignalBlocker cisza(CB_Precyzja);
        CB_Precyzja->setEditText(QString::number(p));
    }
    // The precision is already set at this point. Only the rooms' reaction waits for an open main
    // connection.
    if (Engine && Engine->DB->isConnected())
        Przekaz(TPokoj::Etap::PoZmianiePrecyzji);
}

void TForm_MainFaktury::checkPasswdClick(QObject*)
{
    // Loading the settings at start sets the box; only a person's change acts.
    if (!isVisible())
        return;
    // The returned state, not the click, decides what the box shows. For example, when the box was
    // just ticked and the call returns false, the tick is taken away again.
    const bool stan = PrzelaczHaslo(checkPasswd->isChecked(), this);
    if (stan != checkPasswd->isChecked()) {
        // Without the blocker the correction would count as another toggle and call PrzelaczHaslo
        // a second time.
        const QSignalBlocker cisza(checkPasswd);
        checkPasswd->setChecked(stan);
    }
}

void TForm_MainFaktury::CSpinButton1DownClick(QObject*)
{
    // The height is kept only as the text of the edit, so a step starts from whatever is typed
    // there. The flag is the direction: false for the down button, true for the up button.
    Edpapier->setText(WysokoscPapieru(Edpapier->text(), false));
}

void TForm_MainFaktury::CSpinButton1UpClick(QObject*)
{
    Edpapier->setText(WysokoscPapieru(Edpapier->text(), true));
}

void TForm_MainFaktury::pnlAktualizujClick(QObject*)
{
    try {
        // An exception from the check ends in the empty handler below, so pressing the button
        // brings up no error box from here.
        PrzyciskWersji(edtWersja, edtWersjaN, pnlAktualizuj, nullptr);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- remark picture and signature

void TForm_MainFaktury::rgUwagiNaFakturzeClick(QObject*)
{
    // The choices by index: 1 is the typed remark, 2 a picture picked from disk, 3 the ready
    // picture from the program folder. Index 0 is the one the code falls back to when a picture
    // choice is given up.
    const int wybor = rgUwagiNaFakturze->itemIndex();
    const bool tekst = wybor == 1;
    // These two lines stand before the guard on purpose of order: they must also run while the
    // settings load, so that the edit and the box match the stored choice.
    Edit1->setEnabled(tekst);
    checkUwagi->setChecked(tekst);

    // The picture choices open dialogs only when a person chose them on the shown tab (not while the
    // settings load at start).
    if ((wybor != 2 && wybor != 3) || !isVisible() || PageControl1->currentIndex() != 6)
        return;

    // Shared by both picture choices. No result from WczytajObraz leaves the picture and the
    // database as they were and returns false; an empty image throws and is reported by the catch
    // below; otherwise the image is shown, stored, and true is returned.
    auto zapiszObraz = [this](const QString& plik) {
        const std::optional<QImage> obraz = WczytajObraz(plik);
        if (!obraz)
            return false;
        if (obraz->isNull())
            throw k7::EInvalidGraphic(QStringLiteral("Nieprawidłowy obraz: ") + plik);
        imgObrazUwagi->setPixmap(QPixmap::fromImage(*obraz));
        ZapiszObrazUwag(*Engine->DB, *obraz);
        // The picture was written straight through the connection, so a table already open still
        // holds the old row until it is refreshed. A closed one needs nothing.
        if (Engine->ibctblUwagiObraz->isActive())
            Engine->ibctblUwagiObraz->refresh();
        return true;
    };

    try {
        if (wybor == 2) {
            k7::messageBox(QStringLiteral("Info!"),
                           QStringLiteral("Preferowany rozmiar pliku to: 247x88 piksele."),
                           k7::MessageIcon::Information, k7::MessageButton::Ok);
            const QString plik = k7::MessageService::instance().openFileName(QString(), KatalogProgramu(),
                                                                             QString::fromUtf8(FiltrObrazow));
            if (plik.isEmpty()) {
                // Going back to 0 opens no further dialog even if it runs this handler again,
                // because the guard above lets only 2 and 3 through.
                rgUwagiNaFakturze->setItemIndex(0);
                return;
            }
            if (QFileInfo::exists(plik))
                zapiszObraz(plik);
        } else if (QFileInfo::exists(KatalogProgramu() + QStringLiteral("info.dat"))) {
            // Choice 3 needs two files: without info.dat nothing happens at all, and with it but
            // without the picture the choice goes back to 0.
            const QString krd = KatalogProgramu() + QStringLiteral("krd.jpg");
            if (!QFileInfo::exists(krd)) {
                rgUwagiNaFakturze->setItemIndex(0);
                return;
            }
            // The picture is stored before the question is asked. Answering "No" takes back the
            // choice only, not the stored picture.
            zapiszObraz(krd);
            if (k7::messageBox(QString(), QStringLiteral("Zaznacz tylko, jeśli masz podpisaną umowę z KRD."),
                               k7::MessageIcon::None,
                               k7::MessageButton::Yes | k7::MessageButton::No) == k7::MessageButton::No)
                rgUwagiNaFakturze->setItemIndex(0);
        }
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("rgUwagiNaFakturzeClick()"), e, true);
    }
}

void TForm_MainFaktury::SpeedButton1Click(QObject*)
{
    k7::messageBox(QStringLiteral("Info!"), QStringLiteral("Preferowany rozmiar pliku to: 193x63 piksele."),
                   k7::MessageIcon::Information, k7::MessageButton::Ok);
    const QString plik = k7::MessageService::instance().openFileName(QString(), KatalogProgramu(),
                                                                     QString::fromUtf8(FiltrObrazow));
    // Covers both a cancelled dialog, which gives an empty name, and a name with no file behind
    // it; the signature is not touched in either case.
    if (plik.isEmpty() || !QFileInfo::exists(plik))
        return;
    try {
        // This has to come first: PobierzPodpis takes no file name and works from what was set
        // here.
        UstawPodpis(plik);
        const std::optional<QImage> obraz = PobierzPodpis();
        // Nothing readable: the stored signature stays as it is.
        if (!obraz || obraz->isNull())
            throw k7::EInvalidGraphic(QStringLiteral("Nieprawidłowy obraz: ") + plik);
        podpis->setPixmap(QPixmap::fromImage(*obraz));
        // Without the data module the signature is only shown on the tab and not stored in the
        // database.
        if (Engine)
            ZapiszPodpisWBazie(*Engine->DB, *obraz);
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

// ---------------------------------------------------------------- archives and import

bool TForm_MainFaktury::ArchiwizujBaze()
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments. The scratch connection is not in the list, and with no data module the
    // list is empty.
    return ::ArchiwizujBaze(Edit3->text(), Engine ? QList<k7::db::Connection*>{Engine->DB, Engine->ibdbBaza}
                                                  : QList<k7::db::Connection*>{});
}

void TForm_MainFaktury::ArchiwizacjaAutomatyczna()
{
    ::ArchiwizacjaAutomatyczna(rgArchiwizacja->itemIndex(), Edit3->text(),
                               Engine ? QList<k7::db::Connection*>{Engine->DB, Engine->ibdbBaza}
                                      : QList<k7::db::Connection*>{});
}

void TForm_MainFaktury::btnArchClick(QObject*)
{
    // The folder typed in Edit3 counts only when it exists as a directory. An empty text or the
    // name of a plain file gives the documents folder instead.
    const QString folder = QFileInfo(Edit3->text()).isDir() ? Edit3->text() : KatalogDokumentow();
    if (!Engine) {
        EksportDanych(folder, {});
        return;
    }
    // The copy is taken with the main connection closed; what was open is opened again.
    const QList<k7::db::DataSet*> otwarte = OtwarteZbiory(Engine);
    // The list of open data sets has to be complete before this call: once the connection is
    // closed they no longer count as active, and nothing would be opened again.
    EksportDanych(folder, {Engine->DB, Engine->ibdbBaza});
    for (k7::db::DataSet* ds : otwarte) {
        // Each data set has its own try, so one that fails to open does not leave those after it
        // closed.
        try {
            ds->open();
        } catch (...) {
        }
    }
}

void TForm_MainFaktury::LokalizatorClick(QObject*)
{
    // The dialog gets the edit itself, not a copy of its text. It lives on the stack and is gone
    // when exec returns.
    TOknoLokalizator okno(Edit3, this);
    okno.exec();
}

void TForm_MainFaktury::btnDeArchClick(QObject*)
{
    // Only "Yes" goes on; closing the box in another way counts as a refusal.
    if (k7::messageBox(
            QStringLiteral("Uwaga!"),
            QStringLiteral("Aby wczytać dane archiwalne program \"Kalvento %1\" musi zostać zamknięty. "
                           "Kontynuować?")
                .arg(WersjaProgramu()),
            k7::MessageIcon::Question,
            k7::MessageButton::Yes | k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    // A close from code is not spontaneous, so closeEvent does not ask the rooms for consent; it
    // runs FormClose, and that is done before the tool below is started.
    close();
    // The import tool lies beside the program file. Always by its absolute path: a bare "import" on
    // the search path is a screen-capture tool on many systems.
    const QString program = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/import"))
                                .absoluteFilePath();
    // Started detached because this program is ending, with the program folder as its working
    // directory.
    k7::Launcher::instance().startDetached(program, {}, KatalogProgramu());
}
