/*
 * Shows a small frameless warning with an Ok button and a web address that acts as a link. The
 * address is a plain label: an event filter on it and on the panel around it underlines it under
 * the mouse and opens it when a button is released. The underline goes away when the mouse moves
 * on over the panel, so both widgets need mouse tracking.
 */
#include "import/TfrUwaga.h"

#include "import/Umyutils.h"
#include "platform/system/Launcher.h"
#include "platform/widgets/Events.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QString TfrUwaga::AdresWWW()
{
    return QStringLiteral("www.merivane.pl");
}

TfrUwaga::TfrUwaga(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(484, 154);
    setAutoFillBackground(true);
    // The window has no frame of its own, so the border is drawn by the style sheet.
    setStyleSheet(QStringLiteral("TfrUwaga { border: 1px solid palette(mid); }"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    Panel5 = new QWidget(this);
    // Without tracking, moves arrive only while a button is held, and the underline would not
    // follow the mouse.
    Panel5->setMouseTracking(true);
    Panel5->installEventFilter(this);
    auto* p5 = new QVBoxLayout(Panel5);
    p5->setContentsMargins(8, 10, 8, 0);
    p5->setSpacing(4);
    lblUwaga = new QLabel(QStringLiteral("Uwaga!"), Panel5);
    QFont f = lblUwaga->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lblUwaga->setFont(f);
    lblUwaga->setStyleSheet(QStringLiteral("color: red;"));
    lblUwaga->setAlignment(Qt::AlignHCenter);
    mmoInfo = new QLabel(QStringLiteral("Przed rozpoczęciem importu zalecamy przebudowanie \n"
                                        "starych baz za pomocą narzedzia dtUtil32."),
                         Panel5);
    mmoInfo->setAlignment(Qt::AlignHCenter);
    lblAdresMerivaneWWW = new QLabel(AdresWWW(), Panel5);
    lblAdresMerivaneWWW->setAlignment(Qt::AlignHCenter);
    lblAdresMerivaneWWW->setStyleSheet(QStringLiteral("color: blue;"));
    lblAdresMerivaneWWW->setCursor(Qt::PointingHandCursor);
    lblAdresMerivaneWWW->setMouseTracking(true);
    lblAdresMerivaneWWW->installEventFilter(this);
    p5->addWidget(lblUwaga);
    p5->addWidget(mmoInfo);
    // Centred in the layout, the label stays as wide as its text, so the rest of the row is not
    // clickable.
    p5->addWidget(lblAdresMerivaneWWW, 0, Qt::AlignHCenter);
    p5->addStretch();
    v->addWidget(Panel5, 1);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(50);
    auto* p1 = new QHBoxLayout(Panel1);
    btnOk = new QPushButton(QStringLiteral("Ok"), Panel1);
    QFont b(QStringLiteral("Arial"));
    b.setBold(true);
    btnOk->setFont(b);
    btnOk->setDefault(true);
    btnOk->setAutoDefault(true);
    btnOk->setMinimumWidth(90);
    p1->addStretch();
    p1->addWidget(btnOk);
    p1->addStretch();
    v->addWidget(Panel1);

    k7::onClick(btnOk, this, &TfrUwaga::btnOkClick);
}

void TfrUwaga::btnOkClick(QObject*)
{
    accept();
}

// Works on a copy of the label's font, so its other settings stay.
void TfrUwaga::podkreslenie(bool on)
{
    QFont f = lblAdresMerivaneWWW->font();
    f.setUnderline(on);
    lblAdresMerivaneWWW->setFont(f);
}

void TfrUwaga::lblAdresMerivaneWWWClick(QObject*)
{
    // The browser may come to the front and no further move reach the panel, so the underline is
    // taken off first.
    podkreslenie(false);
    k7::Launcher::instance().openUrl(QUrl(QStringLiteral("https://") + AdresWWW()));
}

bool TfrUwaga::eventFilter(QObject* o, QEvent* e)
{
    if (o == lblAdresMerivaneWWW) {
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)
            podkreslenie(true);
        else if (e->type() == QEvent::MouseButtonRelease)
            lblAdresMerivaneWWWClick(o);
    } else if (o == Panel5 && e->type() == QEvent::MouseMove) {
        // Reached when the mouse has left the label for the panel; leaving the label is not
        // handled by itself.
        podkreslenie(false);
    }
    // The events are watched, not consumed: the base class still decides what happens to them.
    return QDialog::eventFilter(o, e);
}
