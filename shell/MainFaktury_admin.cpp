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
    Klawisze(QObject* parent, std::function<void(int)> f) : QObject(parent), m_f(std::move(f)) {}

protected:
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

    connect(SpeedButton34, &QToolButton::clicked, this, [this] { SpeedButton34Click(SpeedButton34); });
    connect(SpeedButton35, &QToolButton::clicked, this, [this] { SpeedButton35Click(SpeedButton35); });
    connect(SpeedButton36, &QToolButton::clicked, this, [this] { SpeedButton36Click(SpeedButton36); });
    connect(SpeedButton37, &QToolButton::clicked, this, [this] { SpeedButton37Click(SpeedButton37); });
    connect(SpeedButton38, &QToolButton::clicked, this, [this] { SpeedButton38Click(SpeedButton38); });
    connect(SpeedButton40, &QToolButton::clicked, this, [this] { SpeedButton40Click(SpeedButton40); });
    connect(SpeedButton39, &QToolButton::clicked, this, [this] { SpeedButton39Click(SpeedButton39); });
    DBGrid_Numeracje->installEventFilter(
        new Klawisze(DBGrid_Numeracje, [this](int k) { DBGrid_NumeracjeKeyDown(DBGrid_Numeracje, k); }));
    connect(DBGrid_Numeracje, &k7::DataGrid::colExit, this,
            [this] { DBGrid_NumeracjeColExit(DBGrid_Numeracje); });
    // A confirmed cell is stored at once, so that "Wystaw" numbers from what the grid shows.
    connect(DBGrid_Numeracje, &k7::DataGrid::cellCommitted, this, [this] {
        if (!Engine)
            return;
        try {
            k7::db::Table* t = Engine->Numeracje;
            if (t->state() == k7::db::DataSetState::Edit || t->state() == k7::db::DataSetState::Insert)
                t->post();
        } catch (const std::exception& e) {
            k7::showException(e);
            return;
        }
        DBGrid_NumeracjeColExit(DBGrid_Numeracje);
    });
    connect(cbStylNaglowkaFak, &QComboBox::activated, this,
            [this] { cbStylNaglowkaFakChange(cbStylNaglowkaFak); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(ComboBox2); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(ComboBox1); });
    connect(CB_Precyzja, &QComboBox::activated, this, [this] { CB_PrecyzjaChange(CB_Precyzja); });
    if (CB_Precyzja->lineEdit())
        connect(CB_Precyzja->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { CB_PrecyzjaChange(CB_Precyzja); });
    connect(checkPasswd, &QCheckBox::toggled, this, [this] { checkPasswdClick(checkPasswd); });
    connect(CSpinButton1, &k7::SpinButton::downClicked, this,
            [this] { CSpinButton1DownClick(CSpinButton1); });
    connect(CSpinButton1, &k7::SpinButton::upClicked, this, [this] { CSpinButton1UpClick(CSpinButton1); });
    connect(pnlAktualizuj, &QToolButton::clicked, this, [this] { pnlAktualizujClick(pnlAktualizuj); });
    connect(btnArch, &QToolButton::clicked, this, [this] { btnArchClick(btnArch); });
    connect(btnDeArch, &QToolButton::clicked, this, [this] { btnDeArchClick(btnDeArch); });
    connect(Lokalizator, &QToolButton::clicked, this, [this] { LokalizatorClick(Lokalizator); });
    // After the tab's own refill on showing: the printers are chosen again by name.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 6) {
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
        if (t->state() == k7::db::DataSetState::Insert)
            t->cancel();
        else if (t->isActive() && !t->isEmpty())
            t->remove();
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TForm_MainFaktury::SpeedButton40Click(QObject*)
{
    if (!Engine)
        return;
    try {
        Engine->Numeracje->open();
        Engine->Numeracje->append();
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

void TForm_MainFaktury::SpeedButton39Click(QObject*)
{
    if (!Engine)
        return;
    try {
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
    Przekaz(TPokoj::Etap::PoZmianieNumeracji);
}

// ---------------------------------------------------------------- options

void TForm_MainFaktury::cbStylNaglowkaFakChange(QObject*)
{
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
    const int p = NowaPrecyzja(CB_Precyzja->currentText(), Precyzja);
    UstawPrecyzje(p);
    {
        const QSignalBlocker cisza(CB_Precyzja);
        CB_Precyzja->setEditText(QString::number(p));
    }
    if (Engine && Engine->DB->isConnected())
        Przekaz(TPokoj::Etap::PoZmianiePrecyzji);
}

void TForm_MainFaktury::checkPasswdClick(QObject*)
{
    // Loading the settings at start sets the box; only a person's change acts.
    if (!isVisible())
        return;
    const bool stan = PrzelaczHaslo(checkPasswd->isChecked(), this);
    if (stan != checkPasswd->isChecked()) {
        const QSignalBlocker cisza(checkPasswd);
        checkPasswd->setChecked(stan);
    }
}

void TForm_MainFaktury::CSpinButton1DownClick(QObject*)
{
    Edpapier->setText(WysokoscPapieru(Edpapier->text(), false));
}

void TForm_MainFaktury::CSpinButton1UpClick(QObject*)
{
    Edpapier->setText(WysokoscPapieru(Edpapier->text(), true));
}

void TForm_MainFaktury::pnlAktualizujClick(QObject*)
{
    try {
        PrzyciskWersji(edtWersja, edtWersjaN, pnlAktualizuj, nullptr);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- remark picture and signature

void TForm_MainFaktury::rgUwagiNaFakturzeClick(QObject*)
{
    const int wybor = rgUwagiNaFakturze->ItemIndex();
    const bool tekst = wybor == 1;
    Edit1->setEnabled(tekst);
    checkUwagi->setChecked(tekst);

    // The picture choices open dialogs only when a person chose them on the shown tab (not while the
    // settings load at start).
    if ((wybor != 2 && wybor != 3) || !isVisible() || PageControl1->currentIndex() != 6)
        return;

    auto zapiszObraz = [this](const QString& plik) {
        const std::optional<QImage> obraz = WczytajObraz(plik);
        if (!obraz)
            return false;
        if (obraz->isNull())
            throw k7::EInvalidGraphic(QStringLiteral("Nieprawidłowy obraz: ") + plik);
        imgObrazUwagi->setPixmap(QPixmap::fromImage(*obraz));
        ZapiszObrazUwag(*Engine->DB, *obraz);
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
                rgUwagiNaFakturze->setItemIndex(0);
                return;
            }
            if (QFileInfo::exists(plik))
                zapiszObraz(plik);
        } else if (QFileInfo::exists(KatalogProgramu() + QStringLiteral("info.dat"))) {
            const QString krd = KatalogProgramu() + QStringLiteral("krd.jpg");
            if (!QFileInfo::exists(krd)) {
                rgUwagiNaFakturze->setItemIndex(0);
                return;
            }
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
    if (plik.isEmpty() || !QFileInfo::exists(plik))
        return;
    try {
        UstawPodpis(plik);
        const std::optional<QImage> obraz = PobierzPodpis();
        // Nothing readable: the stored signature stays as it is.
        if (!obraz || obraz->isNull())
            throw k7::EInvalidGraphic(QStringLiteral("Nieprawidłowy obraz: ") + plik);
        podpis->setPixmap(QPixmap::fromImage(*obraz));
        if (Engine)
            ZapiszPodpisWBazie(*Engine->DB, *obraz);
    } catch (const std::exception& e) {
        k7::showException(e);
    }
}

// ---------------------------------------------------------------- archives and import

bool TForm_MainFaktury::ArchiwizujBaze()
{
    return ::ArchiwizujBaze(Edit3->text(), Engine ? QList<k7::db::Connection*>{Engine->DB, Engine->ibdbBaza}
                                                  : QList<k7::db::Connection*>{});
}

void TForm_MainFaktury::ArchiwizacjaAutomatyczna()
{
    ::ArchiwizacjaAutomatyczna(rgArchiwizacja->ItemIndex(), Edit3->text(),
                               Engine ? QList<k7::db::Connection*>{Engine->DB, Engine->ibdbBaza}
                                      : QList<k7::db::Connection*>{});
}

void TForm_MainFaktury::btnArchClick(QObject*)
{
    const QString folder = QFileInfo(Edit3->text()).isDir() ? Edit3->text() : KatalogDokumentow();
    if (!Engine) {
        EksportDanych(folder, {});
        return;
    }
    // The copy is taken with the main connection closed; what was open is opened again.
    const QList<k7::db::DataSet*> otwarte = OtwarteZbiory(Engine);
    EksportDanych(folder, {Engine->DB, Engine->ibdbBaza});
    for (k7::db::DataSet* ds : otwarte) {
        try {
            ds->open();
        } catch (...) {
        }
    }
}

void TForm_MainFaktury::LokalizatorClick(QObject*)
{
    TOknoLokalizator okno(Edit3, this);
    okno.exec();
}

void TForm_MainFaktury::btnDeArchClick(QObject*)
{
    if (k7::messageBox(
            QStringLiteral("Uwaga!"),
            QStringLiteral("Aby wczytać dane archiwalne program \"Kalvento %1\" musi zostać zamknięty. "
                           "Kontynuować?")
                .arg(WersjaProgramu()),
            k7::MessageIcon::Question,
            k7::MessageButton::Yes | k7::MessageButton::No) != k7::MessageButton::Yes)
        return;
    close();
    // The import tool lies beside the program.
    QString program = KatalogProgramu() + QStringLiteral("import");
    if (!QFileInfo(program).isExecutable())
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/import");
    k7::Launcher::instance().startDetached(program, {}, KatalogProgramu());
}
