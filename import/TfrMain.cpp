/*
 * Lets the user choose an old program version, two folders and the old tables, then runs the
 * import and shows its report. The two folder fields drive the lists: a change of their text,
 * typed or set in code, refills the matching list through the textChanged handlers.
 * chklstListaTabelDBKopia mirrors the ticks of the old list row by row, and the click handler
 * finds what changed by comparing the two, so list and copy have to be filled and changed
 * together. Handlers that write ticks block the list's signals first, or they would call
 * themselves. Start turns the lists into plain data, passes them to UruchomImport and refuses a
 * second start until that returns.
 */
#include "import/TfrMain.h"

#include "common/Util.h"
#include "import/PrzebiegImportu.h"
#include "import/TfrUwaga.h"
#include "import/Umyutils.h"
#include "platform/dataset/Connection.h"
#include "platform/system/Exception.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "platform/widgets/RadioGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Linked header and lines tables; for two documents a second naming stands in when the first pair
// is incomplete.
struct TPara
{
    // File names as they stand on disk; Indeks ignores case, so lower case here is enough. A null
    // naglowek2 means there is no second naming, and pozycje2 is then not read.
    const char* naglowek;
    const char* pozycje;
    const char* naglowek2;
    const char* pozycje2;
};
const TPara Pary[] = {
    {"wyst_faktury.db", "wyst_pozycje.db", "faktury.db", "wyst_pozycje.db"},
    {"wyst_faktury_kor.db", "wyst_pozycje_kor.db", "faktury_koryg.db", "wyst_pozycje_koryg.db"},
    {"faktury_expo.db", "wyst_pozycje_expo.db", nullptr, nullptr},
    {"faktury_proforma.db", "wyst_pozycje_proforma.db", nullptr, nullptr},
    {"faktury_zal.db", "wyst_pozycje_zal.db", nullptr, nullptr},
};

// Row of the first entry with this name in any capitals, or -1 when the list has none.
int Indeks(QListWidget* l, const QString& nazwa)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text().compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The index must be a valid row: QListWidget::item gives null outside the list, and it is
// dereferenced here.
bool Zaznaczony(QListWidget* l, int i)
{
    return l->item(i)->checkState() == Qt::Checked;
}

QPushButton* Przycisk(const QString& tekst, QWidget* parent)
{
    auto* b = new QPushButton(tekst, parent);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    // Push buttons in a dialog are auto-default unless told otherwise, so the focused one would
    // take over Enter. Turned off, Enter stays with btnStart, which the constructor makes the
    // default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The argument is the row of the version group, that is the version minus 2: 0 gives "Kalvento2",
// 3 gives "Kalvento 5". The path ends in a slash.
QString TfrMain::DomyslnyFolder(int wersja)
{
    static const char* const foldery[] = {"Kalvento2", "Kalvento3", "Kalvento 4", "Kalvento 5"};
    // A number outside 0 to 3 falls back to the last folder, so the array is not read past its
    // ends.
    if (wersja < 0 || wersja > 3)
        wersja = 3;
    return QDir::homePath() + QStringLiteral("/.wine/drive_c/Program Files/Merivane/") +
           QString::fromLatin1(foldery[wersja]) + QLatin1Char('/');
}

// Widgets come first, then the connections, then the start values. The start values rely on the
// connections: setting a folder text is what fills its list.
TfrMain::TfrMain(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import danych z poprzednich wersji"));
    resize(760, 600);
    auto* v = new QVBoxLayout(this);

    RadioGroup1 =
        new k7::RadioGroup(QStringLiteral(" Wybór wersji programu Kalvento do importu do wersji 7 "),
                           {QStringLiteral("wersja 2"), QStringLiteral("wersja 3"),
                            QStringLiteral("wersja 4"), QStringLiteral("wersja 5")},
                           this, 4);
    v->addWidget(RadioGroup1);

    // Builds one folder row and hands its widgets back through the reference parameters, so both
    // rows share one layout and the members are set on the way.
    auto folder = [&](QGroupBox*& grupa, const QString& tytul, QLineEdit*& edit, QPushButton*& przycisk) {
        grupa = new QGroupBox(tytul, this);
        auto* h = new QHBoxLayout(grupa);
        edit = new QLineEdit(grupa);
        przycisk = new QPushButton(QStringLiteral("Wybierz katalog..."), grupa);
        przycisk->setAutoDefault(false);
        h->addWidget(edit, 1);
        h->addWidget(przycisk);
        v->addWidget(grupa);
    };
    folder(grpWyborSciezkiDoWersjiOld, QStringLiteral(" Kalvento 5 "), ED_Dir1, Button1);
    folder(grpWyborSciezkiDoWersji6, QStringLiteral(" Kalvento 7 "), ED_Dir2, Button2);

    auto* przyciski = new QHBoxLayout;
    btnPomoc = Przycisk(QStringLiteral("Pomoc"), this);
    Button3 = Przycisk(QStringLiteral("Zapisz raport..."), this);
    btnStart = Przycisk(QStringLiteral("Start"), this);
    btnStart->setDefault(true);
    btnZamknij = Przycisk(QStringLiteral("Zamknij"), this);
    przyciski->addWidget(btnPomoc);
    przyciski->addStretch();
    przyciski->addWidget(Button3);
    przyciski->addWidget(btnStart);
    przyciski->addWidget(btnZamknij);
    v->addLayout(przyciski);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    auto* listy = new QWidget(Splitter1);
    auto* hl = new QHBoxLayout(listy);
    hl->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(QStringLiteral(" Tabele w Kalvento 5 "), listy);
    auto* g1 = new QVBoxLayout(GroupBox1);
    chklstListaTabelDB = new QListWidget(GroupBox1);
    g1->addWidget(chklstListaTabelDB, 1);
    auto* dol1 = new QHBoxLayout;
    chkZaznaczWszystkie = new QCheckBox(QStringLiteral("Zaznacz wszystkie"), GroupBox1);
    Panel15 = new QLabel(QStringLiteral("0"), GroupBox1);
    Panel15->setFrameShape(QFrame::StyledPanel);
    Panel15->setMinimumWidth(50);
    Panel15->setAlignment(Qt::AlignCenter);
    dol1->addStretch();
    dol1->addWidget(chkZaznaczWszystkie);
    dol1->addStretch();
    dol1->addWidget(Panel15);
    g1->addLayout(dol1);
    GroupBox2 = new QGroupBox(QStringLiteral(" Tabele w Kalvento 7 "), listy);
    auto* g2 = new QVBoxLayout(GroupBox2);
    chklstListaTabelFDB = new QListWidget(GroupBox2);
    // Without focus the target list takes no keys. Mouse clicks still reach it, and
    // chklstListaTabelFDBClick puts the ticks back.
    chklstListaTabelFDB->setFocusPolicy(Qt::NoFocus);
    g2->addWidget(chklstListaTabelFDB, 1);
    auto* dol2 = new QHBoxLayout;
    Panel16 = new QLabel(QStringLiteral("0"), GroupBox2);
    Panel16->setFrameShape(QFrame::StyledPanel);
    Panel16->setMinimumWidth(50);
    Panel16->setAlignment(Qt::AlignCenter);
    dol2->addStretch();
    dol2->addWidget(Panel16);
    g2->addLayout(dol2);
    // Each list takes half of the width.
    hl->addWidget(GroupBox1, 1);
    hl->addWidget(GroupBox2, 1);

    mmoRaport = new QPlainTextEdit(Splitter1);
    mmoRaport->setReadOnly(true);
    mmoRaport->setLineWrapMode(QPlainTextEdit::NoWrap);
    // This policy makes the memo send customContextMenuRequested in place of opening its built-in
    // menu; the handler connected below depends on it.
    mmoRaport->setContextMenuPolicy(Qt::CustomContextMenu);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    v->addWidget(Splitter1, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setVisible(false);
    v->addWidget(ProgressBar);

    // The report goes into the memo as it is written.
    Raport.poDodaniu = [this](const QString& linia) { mmoRaport->appendPlainText(linia); };

    QObject::connect(RadioGroup1, &k7::RadioGroup::clicked, this, [this] { RadioGroup1Click(RadioGroup1); });
    k7::onClick(Button1, this, &TfrMain::btnDir1Click);
    k7::onClick(Button2, this, &TfrMain::btnDir2Click);
    // Any change of the folder texts, typed or set in code, re-reads the lists.
    QObject::connect(ED_Dir1, &QLineEdit::textChanged, this, [this] { ED_Dir1Change(ED_Dir1); });
    QObject::connect(ED_Dir2, &QLineEdit::textChanged, this, [this] { ED_Dir2Change(ED_Dir2); });
    k7::onClick(chkZaznaczWszystkie, this, &TfrMain::chkZaznaczWszystkieClick);
    // itemChanged is also sent for ticks set in code, which is why the handlers that set them hold
    // a QSignalBlocker.
    QObject::connect(chklstListaTabelDB, &QListWidget::itemChanged, this,
                     [this] { chklstListaTabelDBClickCheck(chklstListaTabelDB); });
    QObject::connect(chklstListaTabelFDB, &QListWidget::itemChanged, this,
                     [this] { chklstListaTabelFDBClick(chklstListaTabelFDB); });
    QObject::connect(chklstListaTabelFDB, &QListWidget::itemClicked, this,
                     [this] { chklstListaTabelFDBClick(chklstListaTabelFDB); });
    k7::onClick(btnPomoc, this, &TfrMain::btnPomocClick);
    k7::onClick(Button3, this, &TfrMain::Zapiszraport1Click);
    k7::onClick(btnStart, this, &TfrMain::btnStartClick);
    k7::onClick(btnZamknij, this, &TfrMain::btnZamknijClick);
    QObject::connect(mmoRaport, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        QAction* zapisz = menu.addAction(QStringLiteral("Zapisz raport"));
        // exec returns null when the menu is dismissed, which differs from the action, so nothing
        // is saved then.
        if (menu.exec(mmoRaport->mapToGlobal(p)) == zapisz)
            Zapiszraport1Click(zapisz);
    });

    // FormCreate.
    {
        // Row 3 is version 5. Signals are held so that this choice cannot run RadioGroup1Click;
        // the folder is set just below.
        const QSignalBlocker b(RadioGroup1);
        RadioGroup1->setItemIndex(3);
    }
    ED_Dir1->setText(QString());
    // QLineEdit sends textChanged for a real change of text, so going from empty to the proposed
    // folder reads the old tables through ED_Dir1Change.
    ED_Dir1->setText(DomyslnyFolder(3));
    ED_Dir2->setText(QString());
    ED_Dir2->setText(KatalogProgramu());
    chkZaznaczWszystkie->setChecked(true);
    // Called directly, so the rows just loaded and their copy get their ticks without waiting for
    // a click.
    chkZaznaczWszystkieClick(chkZaznaczWszystkie);
    chklstListaTabelFDBClick(chklstListaTabelFDB);
}

void TfrMain::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The warning is modal. A zero timer lets showEvent return first and opens it from the event
    // loop; with this dialog as context, the call is dropped if the dialog is gone by then.
    if (PokazUwage)
        QTimer::singleShot(0, this, [this] {
            TfrUwaga uwaga(this);
            uwaga.exec();
        });
}

// Row and version differ by 2: row 1 puts "3" into both titles and proposes the folder of version
// 3. A negative row, with no choice made, leaves everything as it is.
void TfrMain::RadioGroup1Click(QObject*)
{
    const int i = RadioGroup1->itemIndex();
    if (i < 0)
        return;
    const QString nr = QString::number(i + 2);
    grpWyborSciezkiDoWersjiOld->setTitle(QStringLiteral(" Kalvento %1 ").arg(nr));
    GroupBox1->setTitle(QStringLiteral(" Tabele w Kalvento %1 ").arg(nr));
    ED_Dir1->setText(DomyslnyFolder(i)); // re-reads only when the text changes
}

void TfrMain::btnDir1Click(QObject*)
{
    // The folder goes through the text field alone; ED_Dir1Change does the reading.
    ED_Dir1->setText(WybierzKatalog(this));
}

void TfrMain::btnDir2Click(QObject*)
{
    ED_Dir2->setText(WybierzKatalog(this));
}

// Puts the name after those that sort before it or equal it, ignoring case: "B.db" added to "a.db"
// and "C.db" lands at row 1. Flags and tick are set before the item joins the list, so they send
// no itemChanged.
void TfrMain::dodajPosortowane(QListWidget* lista, const QString& nazwa, bool zaznaczona)
{
    int i = 0;
    while (i < lista->count() && lista->item(i)->text().compare(nazwa, Qt::CaseInsensitive) <= 0)
        ++i;
    auto* item = new QListWidgetItem(nazwa);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(zaznaczona ? Qt::Checked : Qt::Unchecked);
    lista->insertItem(i, item);
}

void TfrMain::ED_Dir1Change(QObject*)
{
    {
        // List and copy are emptied together, even when the new folder turns out to be unusable,
        // so their rows cannot drift apart.
        const QSignalBlocker b(chklstListaTabelDB);
        chklstListaTabelDB->clear();
        chklstListaTabelDBKopia.clear();
    }
    const QString folder = ED_Dir1->text();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    {
        const QSignalBlocker b(chklstListaTabelDB);
        // "*.db" in any capitals: the old files come from a system that did not tell them apart.
        const QStringList pliki = QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
        for (const QString& p : pliki) {
            // Both tests heed capitals: "Backup1.db" is left out, "backup1.db" is listed.
            if (p.contains(QLatin1String("_QSQ")) || p.contains(QLatin1String("Backup")))
                continue;
            dodajPosortowane(chklstListaTabelDB, p, false);
        }
        // The copy is filled after the list is complete, because sorted insertion keeps moving
        // rows. The values are placeholders until the call below sets ticks and copy from the
        // "all" box.
        for (int i = 0; i < chklstListaTabelDB->count(); ++i)
            chklstListaTabelDBKopia << false;
    }
    Panel15->setText(QString::number(chklstListaTabelDB->count()));
    chkZaznaczWszystkieClick(chkZaznaczWszystkie);
}

// Opens the database just long enough to read its table names; they are held in a list of their
// own, so the connection is closed before the widget is filled.
void TfrMain::ED_Dir2Change(QObject*)
{
    const QSignalBlocker b(chklstListaTabelFDB);
    chklstListaTabelFDB->clear();
    const QString baza = SciezkaBazy(ED_Dir2->text());
    if (ED_Dir2->text().isEmpty() || !QFileInfo(baza).isFile())
        return;
    try {
        k7::db::Connection db(baza);
        db.open();
        const QStringList tabele = db.tableNames();
        db.close();
        // Firebird keeps table names in fixed-width system columns, so any padding is cut before a
        // name is shown and handed on by TabeleDocelowe.
        for (const QString& t : tabele)
            dodajPosortowane(chklstListaTabelFDB, t.trimmed(), true);
        Panel16->setText(QString::number(chklstListaTabelFDB->count()));
    } catch (...) {
        // The run reports a database that cannot be opened.
    }
}

// Sets each old table and its copy to the state of the "all" box. As both get the same value, the
// next single click shows up as the one difference.
void TfrMain::chkZaznaczWszystkieClick(QObject*)
{
    const QSignalBlocker b(chklstListaTabelDB);
    const bool on = chkZaznaczWszystkie->isChecked();
    for (int i = 0; i < chklstListaTabelDB->count(); ++i) {
        chklstListaTabelDB->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        if (i < chklstListaTabelDBKopia.size())
            chklstListaTabelDBKopia[i] = on;
    }
}

// Keeps a header table and its lines table ticked alike. The signal's item is not used: the
// changed row is the one whose tick differs from the copy. Unticking faktury.db, with true still
// in the copy, unticks wyst_pozycje.db as well, and the other way round. If both differ, the
// header decides.
void TfrMain::chklstListaTabelDBClickCheck(QObject*)
{
    QListWidget* l = chklstListaTabelDB;
    const QSignalBlocker b(l);
    for (const TPara& p : Pary) {
        int n = Indeks(l, QString::fromLatin1(p.naglowek));
        int z = Indeks(l, QString::fromLatin1(p.pozycje));
        // The second naming replaces both rows at once, so a header of one naming is not joined to
        // lines of the other by a half match.
        if ((n < 0 || z < 0) && p.naglowek2) {
            n = Indeks(l, QString::fromLatin1(p.naglowek2));
            z = Indeks(l, QString::fromLatin1(p.pozycje2));
        }
        // With either file missing there is nothing to link, and the tick of the one present stays
        // free.
        if (n < 0 || z < 0 || n >= chklstListaTabelDBKopia.size() || z >= chklstListaTabelDBKopia.size())
            continue;
        if (Zaznaczony(l, n) != chklstListaTabelDBKopia[n])
            l->item(z)->setCheckState(l->item(n)->checkState());
        else if (Zaznaczony(l, z) != chklstListaTabelDBKopia[z])
            l->item(n)->setCheckState(l->item(z)->checkState());
    }
    // Taken over after the pairs are settled; with the old copy left in place the same change
    // would be seen again at the next click.
    for (int i = 0; i < l->count() && i < chklstListaTabelDBKopia.size(); ++i)
        chklstListaTabelDBKopia[i] = Zaznaczony(l, i);
}

// Target tables cannot be deselected: whatever a click did, the ticks come back. TabeleDocelowe
// passes on the names without looking at them.
void TfrMain::chklstListaTabelFDBClick(QObject*)
{
    const QSignalBlocker b(chklstListaTabelFDB);
    for (int i = 0; i < chklstListaTabelFDB->count(); ++i)
        chklstListaTabelFDB->item(i)->setCheckState(Qt::Checked);
}

void TfrMain::btnPomocClick(QObject*)
{
    k7::messageBox(
        QStringLiteral("Info!"),
        QStringLiteral("Program wykonuje import plików bazy danych programu Kalvento wersji 2, 3, 4, 5\n"
                       "do programu Kalvento 7. Proszę podać ścieżki do katalogów w których\n"
                       "zainstalowane są aplikacje, a następnie nacisnąć przycisk \"Start\".\n"
                       "UWAGA: Program zastąpi wszystkie dane znajdujące się w bazie wersji 7!"),
        k7::MessageIcon::Information, k7::MessageButton::Ok);
}

void TfrMain::btnZamknijClick(QObject*)
{
    reject();
}

void TfrMain::Zapiszraport1Click(QObject*)
{
    const QString plik =
        k7::askSaveFileName(QString(), QDir::home().filePath(QStringLiteral("Raport importu")),
                            QStringLiteral("Pliki tekstowe (*.txt)"), QStringLiteral("txt"));
    // An empty name means there is nowhere to save, so no file is touched.
    if (plik.isEmpty())
        return;
    // Written beside and renamed over an older report: a kill or a full disk never leaves half of one.
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        k7::showException(k7::EFCreateError(QStringLiteral("Nie można utworzyć pliku „%1”.").arg(plik)));
        return;
    }
    f.write(mmoRaport->toPlainText().toUtf8());
    // toPlainText gives no line end after the last line, so one is added; an empty report stays an
    // empty file.
    if (!mmoRaport->toPlainText().isEmpty())
        f.write("\n");
    // QSaveFile remembers a failed write and refuses the commit, so this one test covers the
    // writes above too.
    if (!f.commit())
        k7::showException(k7::EFCreateError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(plik)));
}

// Unticked tables are passed on as well, with their flag, so the run can tell a deselected table
// from an absent one.
TListaStarychTabel TfrMain::StareTabele() const
{
    TListaStarychTabel l;
    for (int i = 0; i < chklstListaTabelDB->count(); ++i)
        l << TStaraTabela{chklstListaTabelDB->item(i)->text(), Zaznaczony(chklstListaTabelDB, i)};
    return l;
}

QStringList TfrMain::TabeleDocelowe() const
{
    QStringList l;
    for (int i = 0; i < chklstListaTabelFDB->count(); ++i)
        l << chklstListaTabelFDB->item(i)->text();
    return l;
}

// The guard flag, the wait cursor and the progress bar are undone after the try block, so a failed
// run leaves the dialog usable for another start.
void TfrMain::btnStartClick(QObject*)
{
    if (m_wPrzebiegu)
        return;
    m_wPrzebiegu = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mmoRaport->clear();
    // The run gets a snapshot of folders and ticks, taken now. staryFolder may come back changed,
    // which the comparison after the run looks for.
    TParametryImportu p;
    p.staryFolder = ED_Dir1->text();
    p.nowyFolder = ED_Dir2->text();
    p.stare = StareTabele();
    p.docelowe = TabeleDocelowe();
    p.pasek = ProgressBar;
    try {
        UruchomImport(p, Raport);
    } catch (const std::exception& e) {
        k7::showException(e);
    }
    if (p.staryFolder != ED_Dir1->text()) {
        // The folder now ends in a separator; the list and its ticks stay as the user left them.
        const QSignalBlocker b(ED_Dir1);
        ED_Dir1->setText(p.staryFolder);
    }
    ProgressBar->setVisible(false);
    QApplication::restoreOverrideCursor();
    m_wPrzebiegu = false;
}
