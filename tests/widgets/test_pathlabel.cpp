// A saved file's name in a status bar too narrow for its path: the folder gives way, the name stays whole,
// and the message does not hold the window wider.

#include "platform/widgets/PathLabel.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Wiadomosc = QStringLiteral("Zapisano plik: ");
const QString Folder = QStringLiteral("/home/uzytkownik/Dokumenty/Merivane/Kalvento/Faktury/2026/grudzień/"
                                      "kontrahenci hurtowi/");
const QString Nazwa = QStringLiteral("FV 123-12-2026 Hurtownia Żółw.pdf");
const QChar Kropki(0x2026);

int Szerokosc(const QWidget& w, const QString& tekst)
{
    return w.fontMetrics().horizontalAdvance(tekst);
}

// The main window's status bar: four panels, the third (centred) names saved files.
TEST(PathLabel, ALongPathInANarrowWindowKeepsTheMessageAndTheNameWhole)
{
    QMainWindow okno;
    auto* pasek = new QStatusBar(&okno);
    const int szerokosci[] = {170, 350, 150, 10};
    k7::PathLabel* panel = nullptr;
    for (int i = 0; i < 4; ++i) {
        QLabel* p = i == 2 ? (panel = new k7::PathLabel(pasek)) : new QLabel(pasek);
        p->setFrameShape(QFrame::StyledPanel);
        p->setMinimumWidth(szerokosci[i]);
        if (i == 2)
            p->setAlignment(Qt::AlignCenter);
        pasek->addWidget(p, i == 1 ? 1 : 0);
    }
    okno.setStatusBar(pasek);
    okno.resize(1000, 200);
    okno.show();
    panel->setPath(Wiadomosc, Folder + Nazwa);
    QApplication::processEvents();

    EXPECT_EQ(okno.width(), 1000) << "the message widened the window";
    const QString widac = panel->shownText();
    EXPECT_TRUE(widac.startsWith(Wiadomosc + QStringLiteral("/home/"))) << widac.toStdString();
    EXPECT_TRUE(widac.endsWith(QStringLiteral("/") + Nazwa)) << widac.toStdString();
    EXPECT_TRUE(widac.contains(Kropki)) << widac.toStdString();
    EXPECT_LE(Szerokosc(*panel, widac), panel->contentsRect().width());
    // Read back and shown on hover whole.
    EXPECT_EQ(panel->text(), Wiadomosc + Folder + Nazwa);
    EXPECT_EQ(panel->toolTip(), Folder + Nazwa);

    // Room enough: the whole message.
    okno.resize(2000, 200);
    QApplication::processEvents();
    EXPECT_EQ(panel->shownText(), panel->text());

    // Any other message is shown as it is.
    panel->setText(QStringLiteral("Zapisano: KP nr 5"));
    EXPECT_EQ(panel->shownText(), QStringLiteral("Zapisano: KP nr 5"));
    EXPECT_TRUE(panel->grab().width() > 0);
}

// Narrower and narrower: first the folder gives way, then the message, the name last (its middle).
TEST(PathLabel, WhatGivesWayFirst)
{
    k7::PathLabel l;
    l.setPath(Wiadomosc, Folder + Nazwa);
    const int nazwa = Szerokosc(l, Nazwa);
    const int wiadomosc = Szerokosc(l, Wiadomosc);
    struct Przypadek
    {
        const char* nazwa;
        int szerokosc;
        std::function<bool(const QString&)> ok;
    };
    const Przypadek przypadki[] = {
        {"whole", Szerokosc(l, l.text()) + 4, [&](const QString& t) { return t == l.text(); }},
        {"folder shortened", wiadomosc + nazwa + Szerokosc(l, QStringLiteral("/home/…/")) + 4,
         [&](const QString& t) {
             return t.startsWith(Wiadomosc) && t.endsWith(QStringLiteral("/") + Nazwa) && t.contains(Kropki);
         }},
        {"no room for the folder", nazwa + Szerokosc(l, QString(Kropki)) + 2,
         [&](const QString& t) { return t == Kropki + Nazwa; }},
        {"not even the name", nazwa / 2,
         [&](const QString& t) { return t.contains(Kropki) && t.endsWith(QStringLiteral(".pdf")); }},
    };
    for (const Przypadek& p : przypadki) {
        l.setFixedWidth(p.szerokosc + l.contentsMargins().left() + l.contentsMargins().right());
        const QString t = l.shownText();
        EXPECT_TRUE(p.ok(t)) << p.nazwa << ": " << t.toStdString();
        EXPECT_LE(Szerokosc(l, t), l.contentsRect().width()) << p.nazwa;
    }
}

} // namespace
