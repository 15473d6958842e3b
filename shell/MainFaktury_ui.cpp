// Widgets of the main window: the frame and the "Administracja" tab with their design values; the rooms
// build their own tabs. Behaviour is attached in PolaczZdarzenia and in the rooms.

#include "shell/MainFaktury.h"
#include "shell/TabAdministracja.h"

#include "common/RodzajeDokumentow.h"

#include "platform/widgets/PathLabel.h"
#include "platform/widgets/SpinButton.h"

#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "shell/Kontrolki.h"

using namespace kontrolki;

// Builds from the outside in: toolbar, headlines, pages, status bar. The order matters in the
// middle part, where the options tab has to exist before the rooms build, and the rooms have to
// finish before their sheets are added to the page control.
void TForm_MainFaktury::BudujOkno()
{
    setObjectName(QStringLiteral("Form_MainFaktury"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    auto* main = new QHBoxLayout(central);
    main->setContentsMargins(0, 0, 4, 0);
    main->setSpacing(4);

    // ---- toolbar down the left side
    Panel4 = new QFrame(central);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedWidth(95);
    Panel4->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QVBoxLayout(Panel4);
    bar->setContentsMargins(4, 6, 4, 6);
    bar->setSpacing(3);
    // Makes a button and appends it to the toolbar at once, so the order of the calls below is the
    // order on screen, top to bottom. The button expands to the bar's width and keeps a height of
    // at least 30.
    auto pasek = [&](const QString& text, const QString& hint = {}) {
        auto* b = przycisk(text, Panel4, hint);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(30);
        bar->addWidget(b);
        return b;
    };
    Image1 = new QLabel(QStringLiteral("Kalvento 7"), Panel4);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setToolTip(QStringLiteral("nasza strona w internecie"));
    // font() gives the label's current font, so the changes are made on a copy and take effect
    // only with setFont().
    QFont logo = Image1->font();
    logo.setBold(true);
    logo.setPointSizeF(logo.pointSizeF() + 2);
    Image1->setFont(logo);
    bar->addWidget(Image1);
    bar->addSpacing(6);
    SpeedButton5 = pasek(QStringLiteral("Połącz / Rozłącz"), QStringLiteral("Połącz z bazą danych"));
    // Replaces the one-line caption with a broken one, since the bar is only 95 pixels wide; two
    // lines need the minimum height raised from the usual 30 to 40.
    SpeedButton5->setText(QStringLiteral("Połącz /\nRozłącz"));
    SpeedButton5->setMinimumHeight(40);
    SpeedButton6 = pasek(QStringLiteral("Drukuj koperty"));
    btnArch = pasek(QStringLiteral("Export danych"), QStringLiteral("Exportuj dane do archiwum"));
    btnDeArch = pasek(QStringLiteral("Import danych"), QStringLiteral("Importuj archiwalne dane"));
    bar->addSpacing(8);
    SpeedButton10 = pasek(QStringLiteral("Pomoc"));
    SpeedButton11 = pasek(QStringLiteral("Info"));
    SpeedButton12 = pasek(QStringLiteral("Terminarz"));
    SpeedButton13 = pasek(QStringLiteral("Kalkulacje"));
    bar->addSpacing(8);
    SpeedButton59 = pasek(QStringLiteral("Wstecz"));
    SpeedButton60 = pasek(QStringLiteral("Dalej"));
    SpeedButton59->setArrowType(Qt::LeftArrow);
    SpeedButton60->setArrowType(Qt::RightArrow);
    // With an arrow set, a tool button in its default style shows the arrow alone; this style
    // keeps the caption beside it.
    for (auto* b : {SpeedButton59, SpeedButton60})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Takes up all spare height, which pushes the buttons added after it to the bottom of the bar.
    bar->addStretch(1);
    btnweb = pasek(QStringLiteral("e-faktury"));
    btnfacebook = pasek(QStringLiteral("Facebook"), QStringLiteral("Facebook"));
    bar->addSpacing(8);
    SpeedButton14 = pasek(QStringLiteral("Wyjście"));
    main->addWidget(Panel4);

    // ---- headline and the page control
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 4, 0, 0);
    right->setSpacing(2);
    auto* naglowki = wiersz();
    // Every headline starts hidden, and a hidden widget takes no room in the layout, so whichever
    // one is shown stands at the left edge.
    auto naglowek = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text, central);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 4);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(40, 70, 120);"));
        l->setVisible(false);
        naglowki->addWidget(l);
        return l;
    };
    txtWystaw = naglowek(QStringLiteral("Wystaw"), "txtWystaw");
    txtFaktury = naglowek(QStringLiteral("Faktury"), "txtFaktury");
    txtSprzedawcy = naglowek(QStringLiteral("Sprzedawcy"), "txtSprzedawcy");
    txtKontrahenci = naglowek(QStringLiteral("Kontrahenci"), "txtKontrahenci");
    txtTowary = naglowek(QStringLiteral("Towary"), "txtTowary");
    txtPKWiU = naglowek(QStringLiteral("PKPiR"), "txtPKWiU");
    txtAdministracja = naglowek(QStringLiteral("Administracja"), "txtAdministracja");
    naglowki->addStretch(1);
    // Matches the first page, "Wystaw", which FormCreate selects as index 0 with the page
    // control's signals blocked.
    txtWystaw->setVisible(true);
    right->addLayout(naglowki);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(false);
    // The frame's own tab first: the rooms may read its options while they build theirs.
    {
        // Created without a parent; addTab() below hands it to the page control, which then owns
        // it.
        auto* scroll = new QScrollArea;
        // The content follows the width of the viewport, which goes with the horizontal bar being
        // off: a small window scrolls this tab only up and down.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFrameShape(QFrame::NoFrame);
        m_administracja = new TTabAdministracja(*this);
        scroll->setWidget(m_administracja);
        // Has to be set before the loop over the rooms, since they may reach the options through
        // these services while building.
        m_uslugi.ustawienia = m_administracja;
        TabSheet6 = scroll;
    }
    for (const auto& pokoj : m_pokoje)
        pokoj->Buduj(*this);
    // Runs after the rooms because it is meant to fill in only empty object names: a name given by
    // a room takes precedence.
    NazwijKontrolkiUstawien();
    // The order of these calls sets the tab indexes, which do not follow the numbers in the sheet
    // names: TabSheet10 gets index 5 and TabSheet6, though built first, gets index 6.
    PageControl1->addTab(TabSheet1, QStringLiteral("Wystaw"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Faktury"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Sprzedawcy"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Kontrahenci"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Towary"));
    PageControl1->addTab(TabSheet10, QStringLiteral("PKPiR"));
    PageControl1->addTab(TabSheet6, QStringLiteral("Administracja"));
    // The stretch of 1 gives the pages all height left under the headlines; on the next line the
    // same value gives this column all width left beside the fixed toolbar.
    right->addWidget(PageControl1, 1);
    main->addLayout(right, 1);

    // ---- status bar: four panels 170, 350, 150 (centred) and 10 pixels wide
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    // Used as minimum widths, so a panel can grow beyond its number when its text needs more room.
    const int szerokosci[] = {170, 350, 150, 10};
    for (int i = 0; i < 4; ++i) {
        // The message panel also names saved files, shortened to fit (PokazZapisanyPlik).
        auto* p = i == 2 ? new k7::PathLabel(StatusBar) : new QLabel(StatusBar);
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        p->setMinimumWidth(szerokosci[i]);
        if (i == 2)
            p->setAlignment(Qt::AlignCenter);
        // Only panel 1 has a stretch factor: in a bar wider than the 680 pixels the four minimums
        // add up to, the surplus goes to it while the others keep their size.
        StatusBar->addWidget(p, i == 1 ? 1 : 0);
        // Kept in creation order, so a position in this list is the panel number; connected() puts
        // the connection state in panel 0.
        StatusBarPanels << p;
    }
    setStatusBar(StatusBar);
}

// The settings keys find their controls by name (shell/KluczeUstawien.cpp). A room that builds one of these
// controls in its own tab names it there and drops its line here.
void TForm_MainFaktury::NazwijKontrolkiUstawien()
{
    auto nazwij = [](QObject* c, const char* nazwa) {
        if (c && c->objectName().isEmpty())
            c->setObjectName(QLatin1String(nazwa));
    };
}
