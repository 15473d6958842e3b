#include "platform/report/ReportFonts.h"

#include "platform/report/GlyphCache.h"
#include "platform/report/LayoutContext.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <fontconfig/fontconfig.h>

namespace k7::report {

namespace {
// Wine's metric-compatible Tahoma lives outside fontconfig's folders. Its bold face has bold widths
// but regular strokes (bold texts would print thin and spaced out), so bold is drawn emboldened
// from the regular face instead: it looks bold and is never wider than the designed boxes.
const char* const kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf"};

struct Substitute
{
    const char* family;
    const char* replacement;
};
const Substitute kSubstitutes[] = {{"Calibri", "Carlito"}, {"Courier New", "Liberation Mono"}};
} // namespace

void installReportFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    for (const char* file : kTahomaFiles)
        if (QFile::exists(QString::fromLatin1(file)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));

    // The aliases shipped with the program go into the process's fontconfig set up, for every
    // lookup that goes through fontconfig (fallbacks, other toolkits' code in the process).
    QFile conf(QStringLiteral(":/k7/fonts/k7-fonts.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        const QByteArray xml = conf.readAll();
        if (FcConfig* config = FcConfigGetCurrent())
            FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue);
    }
    // Qt matches the names through its own substitution table first.
    for (const Substitute& s : kSubstitutes)
        if (!QFontDatabase::hasFamily(QString::fromLatin1(s.family)))
            QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.replacement));
    FontMetricsCache::clear();
    GlyphCache::clear();
}

QString resolvedFontFamily(const QString& family)
{
    return QFontInfo(QFont(family)).family();
}

} // namespace k7::report
