#include "platform/report/LayoutContext.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace k7::report {

namespace {
QHash<QString, std::shared_ptr<FontMetricsCache::Entry>>& cache()
{
    static QHash<QString, std::shared_ptr<FontMetricsCache::Entry>> c;
    return c;
}
} // namespace

FontMetricsCache::Entry::Entry(const QFont& f) : metrics(f)
{
    std::fill(std::begin(m_latin), std::end(m_latin), -1.0);
}

double FontMetricsCache::Entry::advance(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x250) {
        double& a = m_latin[u];
        if (a < 0)
            a = metrics.horizontalAdvance(c);
        return a;
    }
    auto it = m_other.constFind(u);
    if (it != m_other.constEnd())
        return *it;
    const double a = metrics.horizontalAdvance(c);
    m_other.insert(u, a);
    return a;
}

double FontMetricsCache::Entry::width(const QString& text)
{
    double w = 0;
    for (QChar c : text) {
        if (c.isSurrogate() || c.isMark())
            return metrics.horizontalAdvance(text);
        w += advance(c);
    }
    return w;
}

QFont FontMetricsCache::layoutFont(const QFont& f, double dpi)
{
    QFont lf = f;
    if (f.pointSizeF() > 0)
        lf.setPixelSize(std::max(1, qRound(f.pointSizeF() * dpi / 72.0)));
    // Unhinted outlines measure the same at every resolution, so the layout holds on paper; without
    // kerning a line is exactly as wide as the layout summed it.
    lf.setHintingPreference(QFont::PreferNoHinting);
    lf.setKerning(false);
    return lf;
}

FontMetricsCache::Entry& FontMetricsCache::entry(const QFont& layoutFont)
{
    const QString key = layoutFont.key();
    auto it = cache().find(key);
    if (it == cache().end())
        it = cache().insert(key, std::make_shared<Entry>(layoutFont));
    return **it;
}

void FontMetricsCache::clear()
{
    // Elements keep pointers to their entries: retired entries stay alive, only new lookups measure anew.
    static std::vector<std::shared_ptr<Entry>> retired;
    for (const auto& e : std::as_const(cache()))
        retired.push_back(e);
    cache().clear();
}

} // namespace k7::report
