#pragma once

// What the printouts of the supplementary documents share: placing elements in millimetres, the
// party lines of a company row, and the preview bracketed by the main window's preview flag.

#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

#include <functional>

class TForm_MainFaktury;

namespace druk {

// A one-line label at the position in millimetres from the band's corner, sized to its caption.
void napis(k7::report::TextElement& e, double leftMm, double topMm, int pt, bool bold = false,
           const QString& rodzina = QStringLiteral("Tahoma"));
void napis(k7::report::Label& e, const QString& tekst, double leftMm, double topMm, int pt, bool bold = false,
           const QString& rodzina = QStringLiteral("Tahoma"));
// A text of fixed width in millimetres (one line cut to it, or word-wrapped when rosnie).
void pole(k7::report::TextElement& e, double leftMm, double topMm, double widthMm, double heightMm, int pt,
          Qt::Alignment a = Qt::AlignLeft, bool bold = false,
          const QString& rodzina = QStringLiteral("Tahoma"), bool rosnie = false);
// A horizontal or vertical rule, or a rectangle, in millimetres.
void linia(k7::report::Shape& s, double leftMm, double topMm, double dlugoscMm, bool pionowa = false);
void ramka(k7::report::Shape& s, double leftMm, double topMm, double widthMm, double heightMm);

// The two party lines of a company row: its company name (the surname when it has none), then
// street + ", " + postal code + " " + town.
QStringList DwieLinie(const std::function<QString(const QString&)>& pole);

// The report's preview with the main window's preview flag set around it (window may be null).
void Podglad(k7::report::Report& raport, TForm_MainFaktury* okno);

} // namespace druk
