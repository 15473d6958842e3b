#include "platform/report/LayoutContext.h"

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

double FontMetricsCache::Entry::width(const QString& text)
{
    auto it = widths.constFind(text);
    if (it != widths.constEnd())
        return *it;
    const double w = metrics.horizontalAdvance(text);
    if (widths.size() < 200000)
        widths.insert(text, w);
    return w;
}

QFont FontMetricsCache::layoutFont(const QFont& f, double dpi)
{
    QFont lf = f;
    if (f.pointSizeF() > 0)
        lf.setPixelSize(std::max(1, qRound(f.pointSizeF() * dpi / 72.0)));
    // Unhinted outlines measure the same at every resolution, so the layout holds on paper.
    lf.setHintingPreference(QFont::PreferNoHinting);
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
    cache().clear();
}

} // namespace k7::report
