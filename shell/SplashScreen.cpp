/*
 * Draws a 420 by 200 banner in code and shows it as a frameless window that stays on top, centred
 * on the primary screen. The constructor does all the work. The pie gauge is a public member that
 * nothing here advances.
 */
#include "shell/SplashScreen.h"

#include "common/Util.h"
#include "platform/widgets/Gauge.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

QPixmap obrazek()
{
    QPixmap p(420, 200);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tlo(0, 0, 0, 200);
    tlo.setColorAt(0, QColor(52, 86, 140));
    tlo.setColorAt(1, QColor(24, 44, 80));
    g.fillRect(p.rect(), tlo);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPointSize(30);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(24, 40, 380, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kalvento 7"));
    f.setPointSize(11);
    f.setBold(false);
    g.setFont(f);
    g.drawText(QRect(26, 100, 380, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Fakturowanie dla małej firmy"));
    g.drawText(QRect(26, 150, 380, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("wersja ") + WersjaProgramu());
    return p;
}

} // namespace

TSplashScreen::TSplashScreen(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    SplashImage = new QLabel(this);
    SplashImage->setPixmap(obrazek());
    SplashImage->setFixedSize(SplashImage->pixmap().size());
    h->addWidget(SplashImage);
    // The gauge is a child of the picture label and stands outside the layout, so its place is in
    // picture coordinates: 330 + 70 and 110 + 70 stay inside 420 by 200.
    ProgressBar = new k7::Gauge(SplashImage);
    ProgressBar->setKind(k7::Gauge::Kind::Pie);
    ProgressBar->setBackColor(Qt::white);
    ProgressBar->setForeColor(QColor(192, 192, 192));
    ProgressBar->setGeometry(330, 110, 70, 70);
    // The size must be final before the move, because centring subtracts half of it.
    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}
