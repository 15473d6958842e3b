#include "platform/report/ReportExport.h"

#include "platform/report/Report.h"

#include <QFile>
#include <QFontMetricsF>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace k7::report {

namespace {

struct Piece
{
    double y;
    double x;
    QString text;
};

void writeFile(const QString& path, const QString& content)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw EPrintError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(path));
    f.write(content.toUtf8());
    if (!f.commit())
        throw EPrintError(QStringLiteral("Nie można zapisać pliku „%1”.").arg(path));
}

QString csvField(const QString& t, QChar sep)
{
    if (!t.contains(sep) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n')))
        return t;
    QString q = t;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The text lines of a page with their positions, top to bottom, left to right.
std::vector<Piece> pieces(const Page& page)
{
    std::vector<Piece> out;
    for (const PageItem& i : page.items)
        if (i.kind == PageItem::Kind::Text)
            for (const TextLine& l : i.lines)
                if (!l.text.trimmed().isEmpty())
                    out.push_back({l.origin.y(), l.origin.x(), l.text});
    std::stable_sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.y < b.y; });
    return out;
}

// A page's texts in rows, each from left to right: texts whose baselines lie within a few pixels
// share a row.
std::vector<std::vector<Piece>> pieceRows(const Page& page)
{
    const std::vector<Piece> all = pieces(page);
    std::vector<std::vector<Piece>> out;
    size_t i = 0;
    while (i < all.size()) {
        const double y0 = all[i].y;
        std::vector<Piece> row;
        while (i < all.size() && all[i].y - y0 <= 4.0)
            row.push_back(all[i++]);
        std::stable_sort(row.begin(), row.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace

QList<QStringList> ReportExport::rows(const Page& page)
{
    QList<QStringList> out;
    for (const std::vector<Piece>& row : pieceRows(page)) {
        QStringList texts;
        for (const Piece& p : row)
            texts << p.text;
        out << texts;
    }
    return out;
}

void ReportExport::toText(const Document& document, const QString& path)
{
    QString out;
    for (const Page& page : document.pages) {
        if (&page != &document.pages.front())
            out += QLatin1Char('\f');
        for (const std::vector<Piece>& row : pieceRows(page)) {
            // Columns of about one average character (7 layout pixels) keep the page's shape.
            QString line;
            for (const Piece& p : row) {
                const int col = int(std::lround(p.x / 7.0));
                const int pad = line.isEmpty() ? col : std::max(1, col - int(line.size()));
                line += QString(pad, QLatin1Char(' ')) + p.text;
            }
            out += line + QLatin1Char('\n');
        }
    }
    writeFile(path, out);
}

void ReportExport::toHtml(const Document& document, const QString& path)
{
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                          "<style>body{background:#888}.p{position:relative;background:#fff;margin:8px auto}"
                          ".p div{position:absolute;white-space:pre}</style></head><body>\n")
               .arg(document.title.toHtmlEscaped());
    for (const Page& page : document.pages) {
        out += QStringLiteral("<div class=\"p\" style=\"width:%1px;height:%2px\">\n")
                   .arg(std::lround(page.sizePx.width()))
                   .arg(std::lround(page.sizePx.height()));
        for (const PageItem& i : page.items) {
            if (i.kind != PageItem::Kind::Text)
                continue;
            const QFontMetricsF fm(i.font);
            for (const TextLine& l : i.lines) {
                if (l.text.isEmpty())
                    continue;
                out += QStringLiteral("<div style=\"left:%1px;top:%2px;font:%3%4%5px '%6'\">%7</div>\n")
                           .arg(std::lround(l.origin.x()))
                           .arg(std::lround(l.origin.y() - fm.ascent()))
                           .arg(i.font.italic() ? QStringLiteral("italic ") : QString())
                           .arg(i.font.bold() ? QStringLiteral("bold ") : QString())
                           .arg(i.font.pixelSize())
                           .arg(i.font.family().toHtmlEscaped())
                           .arg(l.text.toHtmlEscaped());
            }
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    writeFile(path, out);
}

void ReportExport::toCsv(const Document& document, const QString& path, QChar separator)
{
    QString out;
    for (const Page& page : document.pages)
        for (const QStringList& row : rows(page)) {
            QStringList fields;
            for (const QString& t : row)
                fields << csvField(t, separator);
            out += fields.join(separator) + QStringLiteral("\r\n");
        }
    writeFile(path, out);
}

QString ReportExport::fileNameFromTitle(const QString& title)
{
    QString out;
    out.reserve(title.size());
    for (QChar c : title) {
        if (c.unicode() < 32 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|') ||
            c.category() == QChar::Other_Control)
            out += QLatin1Char('-');
        else
            out += c;
    }
    out = out.trimmed();
    // "." and ".." name folders, and a leading dot hides the file.
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("Wydruk") : out;
}

} // namespace k7::report
