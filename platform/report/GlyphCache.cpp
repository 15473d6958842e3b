#include "platform/report/GlyphCache.h"

#include <QFontDatabase>
#include <QtEndian>

#include <algorithm>
#include <atomic>

namespace k7::report {

namespace {

// Features a shaper applies by default that replace or join glyphs of plain text. A font with any
// of them is always shaped.
bool substitutesPlainText(const QByteArray& gsub)
{
    if (gsub.isEmpty())
        return false;
    const auto* d = reinterpret_cast<const uchar*>(gsub.constData());
    const qsizetype n = gsub.size();
    if (n < 10)
        return true; // unreadable: shape
    const quint16 list = qFromBigEndian<quint16>(d + 6);
    if (list + 2 > n)
        return true;
    const quint16 count = qFromBigEndian<quint16>(d + list);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = list + 2 + qsizetype(i) * 6;
        if (rec + 6 > n)
            return true;
        const QByteArray tag(reinterpret_cast<const char*>(d + rec), 4);
        static const QByteArray shaped[] = {"liga", "clig", "calt", "rlig", "rclt", "locl"};
        if (std::find(std::begin(shaped), std::end(shaped), tag) == std::end(shaped))
            continue;
        const qsizetype feature = list + qFromBigEndian<quint16>(d + rec + 4);
        if (feature + 4 > n || qFromBigEndian<quint16>(d + feature + 2) > 0)
            return true;
    }
    return false;
}

// Characters drawn one glyph each, left to right, by any shaper: Latin letters, digits and the
// common punctuation. Controls, the soft hyphen, marks and other scripts are left to the shaper.
bool plainCharacter(char16_t c)
{
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad)
        return false;
    if (c < 0x180)
        return true;
    return c == 0x2013 || c == 0x2014 || (c >= 0x2018 && c <= 0x201e) || c == 0x2026 || c == 0x20ac;
}

// Bumped by clear(); each thread drops its entries when it sees a new value.
std::atomic<int> g_generation{0};

// One cache per thread: a PDF file may be written on a second thread while the main thread lays
// out, and a QRawFont (its font engine) belongs to the thread that made it.
QHash<QString, std::shared_ptr<GlyphCache::Font>>& fonts()
{
    thread_local QHash<QString, std::shared_ptr<GlyphCache::Font>> c;
    thread_local int generation = 0;
    const int g = g_generation.load(std::memory_order_acquire);
    if (generation != g) {
        c.clear();
        generation = g;
    }
    return c;
}

// A copy of the font with private data of its own. Copies of a QFont share the data that caches
// its font engine, and the main thread goes on measuring with fonts shared with the page's items.
QFont ownCopy(const QFont& f)
{
    QFont c(f);
    c.setUnderline(!f.underline()); // any change detaches the shared data
    c.setUnderline(f.underline());
    c.setResolveMask(f.resolveMask());
    return c;
}

} // namespace

GlyphCache::Font::Font(const QFont& f)
{
    std::fill(std::begin(m_latin), std::end(m_latin), qint64(-1));
    std::fill(std::begin(m_latinAdvance), std::end(m_latinAdvance), 0.0);
    // Whatever the shaper does beyond one glyph a character, or the painter draws beside the glyphs.
    if (f.kerning() || f.letterSpacing() != 0 || f.wordSpacing() != 0 ||
        f.capitalization() != QFont::MixedCase || f.underline() || f.overline() || f.strikeOut() ||
        (f.stretch() != QFont::AnyStretch && f.stretch() != QFont::Unstretched))
        return;
    m_raw = QRawFont::fromFont(ownCopy(f), QFontDatabase::Latin);
    m_usable = m_raw.isValid() && !substitutesPlainText(m_raw.fontTable("GSUB"));
}

bool GlyphCache::Font::glyph(char16_t c, quint32& index, double& advance)
{
    qint64* slot = nullptr;
    double* adv = nullptr;
    if (c < kLatin) {
        slot = &m_latin[c];
        adv = &m_latinAdvance[c];
    } else {
        auto it = m_other.find(c);
        if (it == m_other.end())
            it = m_other.insert(c, {qint64(-1), 0.0});
        slot = &it->first;
        adv = &it->second;
    }
    if (*slot == -1) {
        *slot = -2;
        if (plainCharacter(c)) {
            const QList<quint32> g = m_raw.glyphIndexesForString(QString(QChar(c)));
            if (g.size() == 1 && g.front() != 0) {
                const QList<QPointF> a = m_raw.advancesForGlyphIndexes(g);
                if (a.size() == 1) {
                    *slot = g.front();
                    *adv = a.front().x();
                }
            }
        }
    }
    if (*slot < 0)
        return false;
    index = quint32(*slot);
    advance = *adv;
    return true;
}

bool GlyphCache::Font::run(const QString& text, QGlyphRun& out)
{
    if (!m_usable || text.isEmpty())
        return false;
    const qsizetype n = text.size();
    m_indexes.resize(n);
    m_positions.resize(n);
    double x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        quint32 g = 0;
        double a = 0;
        if (!glyph(text.at(i).unicode(), g, a))
            return false;
        m_indexes[i] = g;
        m_positions[i] = QPointF(x, 0);
        x += a;
    }
    out.setRawFont(m_raw);
    out.setGlyphIndexes(m_indexes);
    out.setPositions(m_positions);
    return true;
}

GlyphCache::Font& GlyphCache::font(const QFont& f)
{
    // The key leaves out kerning and hinting, which change what a run must hold.
    const QString key = f.key() + QLatin1Char(f.kerning() ? 'k' : '-') + QString::number(f.hintingPreference());
    auto it = fonts().find(key);
    if (it == fonts().end())
        it = fonts().insert(key, std::make_shared<Font>(f));
    return **it;
}

void GlyphCache::clear()
{
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace k7::report
