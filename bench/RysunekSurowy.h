/*
 * Walks the pages of a finished document in order and replays each item from the geometry, font,
 * pen and brush stored in it, scaled from the document's resolution to that of the PDF. Nothing is
 * laid out or measured here.
 */
#pragma once

// The baseline the printing benches compare with: the page items of a generated report drawn straight
// with QPainter into a QPdfWriter, without the engine.

#include "platform/report/PageModel.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace bench {

inline void rysujSurowo(const k7::report::Document& d, const QString& plik, const QPageLayout& uklad)
{
    QPdfWriter w(plik);
    w.setResolution(1200);
    w.setPageLayout(uklad);
    QPainter p(&w);
    // Converts document units to writer dots: with d.dpi at 96 the factor is 12.5, so x = 96 lands
    // on dot 1200, one inch from the origin. A dpi of zero has no usable factor.
    const double skala = 1200.0 / d.dpi;
    bool pierwsza = true;
    for (const k7::report::Page& s : d.pages) {
        // The writer opens with its first page ready, so a new one is started only between pages:
        // three pages make two calls.
        if (!pierwsza)
            w.newPage();
        pierwsza = false;
        // Paired with the restore below; without it each page would multiply the scale of the one
        // before.
        p.save();
        p.scale(skala, skala);
        for (const k7::report::PageItem& i : s.items) {
            switch (i.kind) {
            case k7::report::PageItem::Kind::Text:
                p.setFont(i.font);
                p.setPen(i.color);
                for (const k7::report::TextLine& l : i.lines)
                    p.drawText(l.origin, l.text);
                break;
            case k7::report::PageItem::Kind::Line:
                p.setPen(i.pen);
                p.drawLine(i.line);
                break;
            case k7::report::PageItem::Kind::Rect:
                p.setPen(i.pen);
                p.setBrush(i.brush);
                p.drawRect(i.rect);
                break;
            case k7::report::PageItem::Kind::Ellipse:
                p.setPen(i.pen);
                p.setBrush(i.brush);
                p.drawEllipse(i.rect);
                break;
            case k7::report::PageItem::Kind::Image:
                p.drawImage(i.rect, i.image);
                break;
            case k7::report::PageItem::Kind::Drawing:
                break;
            }
        }
        p.restore();
    }
    p.end();
}

} // namespace bench
