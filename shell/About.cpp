/*
 * Builds a small fixed-size dialog in code and opens the contact links through the system
 * launcher. The constructor creates the widgets, connects them and calls FormCreate for the
 * version text before it fixes the size. Clicks on the tool buttons arrive as signals, while
 * clicks on the labels and the logo pass through eventFilter; both ways end in the same
 * Label…Click methods. Each show event centres the dialog again over the owner's window.
 */
#include "shell/About.h"

#include "common/Util.h"
#include "platform/system/Launcher.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TDlg_About::TDlg_About(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Info"));
    // A dialog frame without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* glowny = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout();
    logo = new QLabel(this);
    const QPixmap obraz(QStringLiteral(":/logo.png"));
    // A picture that cannot be loaded gives a null pixmap; the style's information icon then
    // stands in, so the logo stays visible and clickable.
    if (!obraz.isNull())
        logo->setPixmap(obraz.scaledToHeight(64, Qt::SmoothTransformation));
    else
        logo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    logo->setCursor(Qt::PointingHandCursor);
    gora->addWidget(logo, 0, Qt::AlignTop);
    Label6 = new QLabel(this);
    QFont duza = Label6->font();
    duza.setPointSizeF(duza.pointSizeF() * 1.6);
    duza.setBold(true);
    Label6->setFont(duza);
    gora->addWidget(Label6, 1);
    glowny->addLayout(gora);

    auto* kontakt = new QGridLayout();
    // The pointers come in by reference, so each call fills the member fields themselves. All
    // three calls must run before the connects below, which use the buttons, and before
    // eventFilter can tell the labels apart.
    auto link = [this, kontakt](int wiersz, QToolButton*& przycisk, QLabel*& etykieta, const QString& tekst,
                                QStyle::StandardPixmap ikona) {
        przycisk = new QToolButton(this);
        przycisk->setIcon(style()->standardIcon(ikona));
        przycisk->setAutoRaise(true);
        etykieta = new QLabel(tekst, this);
        etykieta->setCursor(Qt::PointingHandCursor);
        QPalette p = etykieta->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 160));
        etykieta->setPalette(p);
        QFont f = etykieta->font();
        f.setUnderline(true);
        etykieta->setFont(f);
        // A QLabel has no clicked signal, so the dialog watches the label's events itself.
        etykieta->installEventFilter(this);
        kontakt->addWidget(przycisk, wiersz, 0);
        kontakt->addWidget(etykieta, wiersz, 1);
    };
    link(0, SpeedButton3, Label3, QString::fromLatin1(AdresWww), QStyle::SP_DirHomeIcon);
    link(1, SpeedButton1, Label4, QString::fromLatin1(AdresEmail), QStyle::SP_FileDialogContentsView);
    link(2, SpeedButton2, Label2, QString::fromLatin1(AdresSpolecznosci), QStyle::SP_FileDialogInfoView);
    kontakt->setColumnStretch(1, 1);
    glowny->addLayout(kontakt);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    glowny->addWidget(btnOK, 0, Qt::AlignRight);
    logo->installEventFilter(this);

    connect(btnOK, &QPushButton::clicked, this, &TDlg_About::btnOKClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TDlg_About::Label3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TDlg_About::Label4Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TDlg_About::Label2Click);
    // The version text must be in place before adjustSize, or the size fixed below would not allow
    // for it.
    FormCreate();
    adjustSize();
    // Widens to at least 380 pixels and keeps the height: 300 x 220 becomes 380 x 220.
    setFixedSize(size().expandedTo(QSize(380, 0)));
}

void TDlg_About::FormCreate()
{
    Label6->setText(QStringLiteral("Kalvento ") + WersjaProgramu());
}

void TDlg_About::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TDlg_About::FormShow()
{
    // Centres over the top-level window that holds the owner, not over the owner widget itself.
    // Without an owner the position is left alone. With a window at left 100, 1000 wide, and a
    // dialog 400 wide, the left edge is 100 + 600 / 2 = 400.
    const QWidget* okno = parentWidget() ? parentWidget()->window() : nullptr;
    if (!okno)
        return;
    const QRect r = okno->frameGeometry();
    // Integer halves, truncated toward zero.
    move(r.left() + (r.width() - frameGeometry().width()) / 2,
         r.top() + (r.height() - frameGeometry().height()) / 2);
}

void TDlg_About::btnOKClick()
{
    accept();
}

void TDlg_About::Label3Click()
{
    k7::Launcher::instance().openUrl(QUrl(QString::fromLatin1(AdresWww)));
}

void TDlg_About::Label4Click()
{
    k7::Launcher::instance().openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(AdresEmail)));
}

void TDlg_About::Label2Click()
{
    k7::Launcher::instance().openUrl(QUrl(QString::fromLatin1(AdresSpolecznosci)));
}

bool TDlg_About::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label3 || watched == logo)
            Label3Click();
        else if (watched == Label4)
            Label4Click();
        else if (watched == Label2)
            Label2Click();
    }
    // The event is passed on, not swallowed, so the label still gets its own handling of the
    // release.
    return QDialog::eventFilter(watched, event);
}
