#include "platform/report/Band.h"

#include "platform/dataset/DataSource.h"
#include "platform/report/Report.h"

#include <algorithm>

namespace k7::report {

Band::Band(Report* report, const QString& name, BandType type) : m_report(report), m_name(name), m_type(type)
{
    Q_ASSERT(report);
    m_report->addBand(this);
}

Band::~Band()
{
    m_report->removeBand(this);
}

double Band::heightMm() const
{
    return m_report->pixelsToMm(m_height);
}

void Band::setHeightMm(double mm)
{
    setHeight(m_report->mmToPixels(mm));
}

int Band::width() const
{
    return m_report->printableWidth();
}

double Band::widthMm() const
{
    return m_report->pixelsToMm(width());
}

QFont Band::font() const
{
    return m_parentFont ? m_report->font() : m_font;
}

void Band::setFont(const QFont& f)
{
    m_font = f;
    m_parentFont = false;
}

void Band::setFontSize(int points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
}

void Band::setParentBand(Band* parent)
{
    m_parent = parent;
    if (parent)
        m_type = BandType::Child;
}

std::vector<Band*> Band::childBands() const
{
    std::vector<Band*> out;
    for (Band* b : m_report->bands())
        if (b->m_parent == this)
            out.push_back(b);
    return out;
}

void Band::setDataSource(db::DataSource* source)
{
    m_dataSet = source ? source->dataSet() : nullptr;
}

Element* Band::element(const QString& name) const
{
    for (Element* e : m_elements)
        if (e->name() == name)
            return e;
    return nullptr;
}

void Band::removeElement(Element* e)
{
    m_elements.erase(std::remove(m_elements.begin(), m_elements.end(), e), m_elements.end());
}

} // namespace k7::report
