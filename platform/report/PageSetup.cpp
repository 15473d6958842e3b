/*
 * Keeps the sheet as a portrait width and length and swaps the two on reading or writing when the
 * orientation is landscape. Named sizes overwrite the stored pair, custom ones edit one side at a
 * time, and pageLayout() turns the result into Qt's page description.
 */
#include "platform/report/PageSetup.h"

#include <QPageSize>

namespace k7::report {

namespace {
std::optional<QSizeF> g_a4Override;

QSizeF namedSize(PaperSize p)
{
    switch (p) {
    case PaperSize::A4:
        return g_a4Override.value_or(QSizeF(210.0, 297.0));
    case PaperSize::A5:
        return {148.0, 210.0};
    case PaperSize::Letter:
        return {215.9, 279.4};
    case PaperSize::Custom:
        break;
    }
    return {210.0, 297.0};
}
} // namespace

PageSetup::PageSetup() = default;

void PageSetup::setPaperSize(PaperSize size)
{
    m_paper = size;
    // The size is copied here, so a later overrideA4Size() does not alter the stored size until A4
    // is set again.
    if (size != PaperSize::Custom)
        m_size = namedSize(size);
}

void PageSetup::setPaperWidthMm(double mm)
{
    m_paper = PaperSize::Custom;
    // The orientation at the time of the call picks the side: landscape width 297 is stored as
    // height. Changing orientation afterwards swaps what the readers return.
    if (m_orientation == Orientation::Landscape)
        m_size.setHeight(mm);
    else
        m_size.setWidth(mm);
}

void PageSetup::setPaperLengthMm(double mm)
{
    m_paper = PaperSize::Custom;
    if (m_orientation == Orientation::Landscape)
        m_size.setWidth(mm);
    else
        m_size.setHeight(mm);
}

double PageSetup::paperWidthMm() const
{
    return m_orientation == Orientation::Landscape ? m_size.height() : m_size.width();
}

double PageSetup::paperLengthMm() const
{
    return m_orientation == Orientation::Landscape ? m_size.width() : m_size.height();
}

QPageLayout PageSetup::pageLayout() const
{
    QPageSize size;
    switch (m_paper) {
    case PaperSize::A4:
        size = g_a4Override ? QPageSize(m_size, QPageSize::Millimeter) : QPageSize(QPageSize::A4);
        break;
    case PaperSize::A5:
        size = QPageSize(QPageSize::A5);
        break;
    case PaperSize::Letter:
        size = QPageSize(QPageSize::Letter);
        break;
    case PaperSize::Custom:
        // ExactMatch keeps Qt from replacing a custom size with a standard one that is merely
        // close.
        size = QPageSize(m_size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        break;
    }
    // The size goes in as portrait and Qt turns it by the orientation; the report's own margins
    // are not passed on.
    return QPageLayout(size,
                       m_orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PageSetup::overrideA4Size(const std::optional<QSizeF>& mm)
{
    g_a4Override = mm;
}

} // namespace k7::report
