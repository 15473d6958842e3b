#pragma once

#include "platform/report/Element.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <vector>

namespace k7::db {
class DataSet;
class DataSource;
} // namespace k7::db

namespace k7::report {

class MemoryRows;
class Report;

enum class BandType {
    PageHeader,   // top of every page (the first page too unless the report says otherwise)
    Title,        // once, at the start
    ColumnHeader, // every page, under the page header (under the title on page 1)
    Detail,       // once per row of the report's data set (once when it has none)
    SubDetail,    // once per row of its own data set, under its master (the report or a detail band)
    GroupHeader,  // a data band's header (see setHeaderBand)
    GroupFooter,  // a data band's footer (see setFooterBand)
    Summary,      // once, after all data
    PageFooter,   // foot of every page (the last page too unless the report says otherwise)
    Child,        // right after its parent band (see setParentBand)
};

// A horizontal strip of the page holding elements. Bands print in this order: the title, the
// detail band over the report's data set (each row followed by the sub-details whose master it is),
// then the sub-details whose master is the report, in the order in which they were created, then
// the summary. Page header, column header and page footer frame every page. A header or footer
// band prints only as the header or footer of its data band. After every band come its child
// bands, in chain order.
//
// The band registers itself with the report on construction.
class Band
{
public:
    // BeforePrint may change anything of the band and its elements; printBand = false skips it.
    using BeforePrintHandler = std::function<void(Band& sender, bool& printBand)>;
    using AfterPrintHandler = std::function<void(Band& sender, bool bandPrinted)>;

    Band(Report* report, const QString& name, BandType type);
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    QString name() const { return m_name; }
    Report* report() const { return m_report; }
    BandType bandType() const { return m_type; }
    void setBandType(BandType t) { m_type = t; }

    // A disabled band takes no room and runs no events; its child bands still print.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // Height in layout pixels (0 allowed) or millimetres; the width is the page's printable width.
    int height() const { return m_height; }
    void setHeight(int px) { m_height = px < 0 ? 0 : px; }
    double heightMm() const;
    void setHeightMm(double mm);
    int width() const;
    double widthMm() const;

    Frame& frame() { return m_frame; }
    const Frame& frame() const { return m_frame; }
    // Background; transparent unless set.
    QColor color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c; }

    // The report's font until the band is given its own; elements follow the band's.
    QFont font() const;
    void setFont(const QFont& f);
    void setFontSize(int points);
    bool parentFont() const { return m_parentFont; }

    // ---- relations ----
    // A child band prints right after its parent, also when the parent is disabled.
    void setParentBand(Band* parent);
    Band* parentBand() const { return m_parent; }
    std::vector<Band*> childBands() const; // direct children, in creation order

    // Data bands: the rows to print, once per row from the first; without a data set the band
    // prints once.
    void setDataSet(db::DataSet* ds)
    {
        m_dataSet = ds;
        m_rows = nullptr;
    }
    void setDataSource(db::DataSource* source);
    db::DataSet* dataSet() const { return m_dataSet; }
    // Or rows held in memory (MemoryRows.h), printed the same way; each replaces the other.
    void setRows(MemoryRows* rows)
    {
        m_rows = rows;
        m_dataSet = nullptr;
    }
    MemoryRows* rows() const { return m_rows; }
    // A sub-detail's master: nullptr (the report) or a detail band after whose every row it prints.
    void setMaster(Band* master) { m_master = master; }
    Band* master() const { return m_master; }
    // Header and footer of a data band: printed before the first and after the last row, also
    // when the data set is empty (unless printIfEmpty is off).
    void setHeaderBand(Band* b) { m_header = b; }
    Band* headerBand() const { return m_header; }
    void setFooterBand(Band* b) { m_footer = b; }
    Band* footerBand() const { return m_footer; }
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }

    // A header band printed again (with its children) at the top of each further page on which
    // its data band goes on.
    bool reprintOnNewPage() const { return m_reprint; }
    void setReprintOnNewPage(bool on) { m_reprint = on; }
    // Printed again above such a reprinted header (with its children): column headings that an earlier
    // header carries for the rows of this one too.
    Band* reprintAbove() const { return m_reprintAbove; }
    void setReprintAbove(Band* b) { m_reprintAbove = b; }

    // ---- page breaking ----
    // Keep together: this band prints only on a page that also has room for the linked band (and
    // the bands linked from it); otherwise a new page starts first.
    void setLinkBand(Band* b) { m_link = b; }
    Band* linkBand() const { return m_link; }
    // A data band whose header, rows and footer (with the footer's linked bands) print on one page:
    // a new page starts before the header when they do not fit on the rest of this one but would on
    // an empty page (a block of totals that must not lose its first rows to the page before).
    bool keepRowsTogether() const { return m_keepRows; }
    void setKeepRowsTogether(bool on) { m_keepRows = on; }
    // Moved down to the foot of the page's printable area (above the page footer); to the foot of a
    // new page when it does not fit on the rest of this one.
    bool alignToBottom() const { return m_alignToBottom; }
    void setAlignToBottom(bool on) { m_alignToBottom = on; }
    // Starts a new page before the band (not on an empty page).
    bool forceNewPage() const { return m_forceNewPage; }
    void setForceNewPage(bool on) { m_forceNewPage = on; }

    // ---- events ----
    void setBeforePrint(BeforePrintHandler h) { m_beforePrint = std::move(h); }
    void setAfterPrint(AfterPrintHandler h) { m_afterPrint = std::move(h); }
    const BeforePrintHandler& beforePrint() const { return m_beforePrint; }
    const AfterPrintHandler& afterPrint() const { return m_afterPrint; }

    // ---- elements ----
    const std::vector<Element*>& elements() const { return m_elements; }
    Element* element(const QString& name) const; // nullptr when none

private:
    friend class Element;
    void addElement(Element* e) { m_elements.push_back(e); }
    void removeElement(Element* e);

    Report* m_report;
    QString m_name;
    BandType m_type;
    bool m_enabled = true;
    int m_height = 40;
    Frame m_frame;
    QColor m_color = Qt::transparent;
    QFont m_font;
    bool m_parentFont = true;
    Band* m_parent = nullptr;
    db::DataSet* m_dataSet = nullptr;
    MemoryRows* m_rows = nullptr;
    Band* m_master = nullptr;
    Band* m_header = nullptr;
    Band* m_footer = nullptr;
    bool m_printIfEmpty = true;
    bool m_reprint = false;
    Band* m_reprintAbove = nullptr;
    Band* m_link = nullptr;
    bool m_keepRows = false;
    bool m_alignToBottom = false;
    bool m_forceNewPage = false;
    BeforePrintHandler m_beforePrint;
    AfterPrintHandler m_afterPrint;
    std::vector<Element*> m_elements;
};

} // namespace k7::report
