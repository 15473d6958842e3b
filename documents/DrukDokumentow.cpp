/*
 * Lays out labels, texts, rules and frames on a report band in millimetres, joins a company row
 * into two party lines and runs a preview. The placing functions set only geometry and look; the
 * one for a Label also sets its caption. Podglad holds the window's preview flag for as long as
 * preview() runs.
 */
#include "documents/DrukDokumentow.h"

#include "common/NazwaStrony.h"
#include "shell/MainFaktury.h"

namespace druk {

namespace {
int wysokoscLinii(int pt)
{
    // Points to pixels at 96 dpi, with 30% for line spacing, cut to a whole number and then one
    // added: 10 pt gives 17.33, so 18.
    return int(pt * 96.0 / 72.0 * 1.3) + 1;
}
} // namespace

void napis(k7::report::TextElement& e, double leftMm, double topMm, int pt, bool bold, const QString& rodzina)
{
    e.setWordWrap(false);
    e.setAutoSize(true);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setFontBold(bold);
    e.setLeftMm(leftMm);
    e.setTopMm(topMm);
    e.setHeight(wysokoscLinii(pt));
}

void napis(k7::report::Label& e, const QString& tekst, double leftMm, double topMm, int pt, bool bold,
           const QString& rodzina)
{
    napis(static_cast<k7::report::TextElement&>(e), leftMm, topMm, pt, bold, rodzina);
    e.setCaption(tekst);
}

void pole(k7::report::TextElement& e, double leftMm, double topMm, double widthMm, double heightMm, int pt,
          Qt::Alignment a, bool bold, const QString& rodzina, bool rosnie)
{
    e.setAutoSize(false);
    // Wrapping and stretching go together, so a wrapped text can grow past its starting height.
    e.setWordWrap(rosnie);
    e.setAutoStretch(rosnie);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setFontBold(bold);
    e.setAlignment(a);
    e.setLeftMm(leftMm);
    e.setTopMm(topMm);
    e.setWidthMm(widthMm);
    if (heightMm > 0)
        e.setHeightMm(heightMm);
    else
        e.setHeight(wysokoscLinii(pt));
}

void linia(k7::report::Shape& s, double leftMm, double topMm, double dlugoscMm, bool pionowa)
{
    s.setShape(pionowa ? k7::report::Shape::Type::VerticalLine : k7::report::Shape::Type::HorizontalLine);
    s.setLeftMm(leftMm);
    s.setTopMm(topMm);
    if (pionowa) {
        // The thickness is in the element's own unit; just the length is in millimetres.
        s.setWidth(1);
        s.setHeightMm(dlugoscMm);
    } else {
        s.setWidthMm(dlugoscMm);
        s.setHeight(1);
    }
}

void ramka(k7::report::Shape& s, double leftMm, double topMm, double widthMm, double heightMm)
{
    s.setShape(k7::report::Shape::Type::Rectangle);
    s.setBrushStyle(Qt::NoBrush);
    s.setLeftMm(leftMm);
    s.setTopMm(topMm);
    s.setWidthMm(widthMm);
    s.setHeightMm(heightMm);
}

QStringList DwieLinie(const std::function<QString(const QString&)>& pole)
{
    return {NazwaStrony(pole(QStringLiteral("Firma")), pole(QStringLiteral("Nazwisko"))),
            pole(QStringLiteral("Ulica")) + QStringLiteral(", ") + pole(QStringLiteral("Kod")) +
                QLatin1Char(' ') + pole(QStringLiteral("Miejscowosc"))};
}

void Podglad(k7::report::Report& raport, TForm_MainFaktury* okno)
{
    // Clearing in a destructor lowers the flag even when preview() throws; a null window is left
    // alone.
    struct Flaga
    {
        TForm_MainFaktury* o;
        ~Flaga()
        {
            if (o) {
                o->podglad_otwarty = false;
                o->podglad_raport = nullptr;
            }
        }
    } flaga{okno};
    if (okno)
        okno->podglad_otwarty = true;
    raport.preview();
}

} // namespace druk
