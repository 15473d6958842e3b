#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <memory>

namespace k7::report {

// Lines of plain Latin text turned into glyph runs from glyphs looked up once per font and
// character, for the PDF writer. Shaping every line anew was a third of the time of writing a long
// report; for the fonts and characters taken here a run draws exactly what drawText draws (no
// ligatures, kerning off, one glyph per character, advances summed). Anything else says no and is
// drawn by the shaper.
class GlyphCache
{
public:
    class Font
    {
    public:
        explicit Font(const QFont& f);
        // The line as glyphs from the origin of its baseline; false when it must be shaped.
        bool run(const QString& text, QGlyphRun& out);

    private:
        bool glyph(char16_t c, quint32& index, double& advance);

        QRawFont m_raw;
        bool m_usable = false;
        static constexpr int kLatin = 0x180;
        qint64 m_latin[kLatin]; // glyph index, or -1 not looked up yet, -2 not drawable this way
        double m_latinAdvance[kLatin];
        QHash<char16_t, std::pair<qint64, double>> m_other;
        QList<quint32> m_indexes;
        QList<QPointF> m_positions;
    };

    // The calling thread's entry of a font (fonts compare by their key); never null. Entries are
    // per thread: one made in a thread is used only there.
    static Font& font(const QFont& f);
    // Forgets every font in every thread: called when the fonts the program resolves change.
    static void clear();
};

} // namespace k7::report
