#include "shell/PolozenieOkna.h"

#include <algorithm>

namespace {

// One axis: the client length fitted into the screen's length less the frame, then the frame's start moved
// onto the screen, the start edge winning where the window is longer than the screen.
void Dopasuj(int& poczatek, int& dlugosc, int ekranPoczatek, int ekranDlugosc, int ramka, int minimum)
{
    dlugosc = std::max(std::min(dlugosc, ekranDlugosc - ramka), minimum);
    const int koniec = ekranPoczatek + ekranDlugosc;
    if (poczatek + dlugosc + ramka > koniec)
        poczatek = koniec - dlugosc - ramka;
    poczatek = std::max(poczatek, ekranPoczatek);
}

} // namespace

QRect DopasujDoEkranu(const QRect& zapisane, const QRect& ekran, const QSize& ramka, const QSize& minimum)
{
    if (!ekran.isValid())
        return zapisane;
    int x = zapisane.x(), y = zapisane.y(), w = zapisane.width(), h = zapisane.height();
    Dopasuj(x, w, ekran.x(), ekran.width(), ramka.width(), minimum.width());
    Dopasuj(y, h, ekran.y(), ekran.height(), ramka.height(), minimum.height());
    return QRect(x, y, w, h);
}
