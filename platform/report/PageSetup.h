#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>

#include <optional>

namespace k7::report {

enum class PaperSize { A4, A5, Letter, Custom };
enum class Orientation { Portrait, Landscape };

// The page of a report. Sizes are millimetres; margins are tenths of a millimetre, as the report
// forms store them (149.992 is 15 mm). Width and length describe the sheet as it lies, so a
// landscape A4 page reads back 297 x 210.
class PageSetup
{
public:
    PageSetup();

    // A named size fills in width and length; Custom keeps what setPaperWidthMm/Length gave.
    void setPaperSize(PaperSize size);
    PaperSize paperSize() const { return m_paper; }
    void setPaperWidthMm(double mm);  // switches to Custom
    void setPaperLengthMm(double mm); // switches to Custom
    double paperWidthMm() const;
    double paperLengthMm() const;

    void setOrientation(Orientation o) { m_orientation = o; }
    Orientation orientation() const { return m_orientation; }

    // Tenths of a millimetre.
    void setLeftMargin(double tenths) { m_margins.setLeft(tenths); }
    void setTopMargin(double tenths) { m_margins.setTop(tenths); }
    void setRightMargin(double tenths) { m_margins.setRight(tenths); }
    void setBottomMargin(double tenths) { m_margins.setBottom(tenths); }
    void setMargins(double left, double top, double right, double bottom)
    {
        m_margins = QMarginsF(left, top, right, bottom);
    }
    double leftMargin() const { return m_margins.left(); }
    double topMargin() const { return m_margins.top(); }
    double rightMargin() const { return m_margins.right(); }
    double bottomMargin() const { return m_margins.bottom(); }
    QMarginsF marginsMm() const { return m_margins / 10.0; }

    // The paper bin: automatic, or the first bin (mapped to the printer's first source).
    void setFirstBin(bool on) { m_firstBin = on; }
    bool firstBin() const { return m_firstBin; }

    QPageLayout pageLayout() const; // for printers and PDF writers

    // Tests: the size a printer reports for A4 (the forms check it against a tolerance).
    // nullopt gives the exact 210 x 297.
    static void overrideA4Size(const std::optional<QSizeF>& mm);

private:
    PaperSize m_paper = PaperSize::A4;
    QSizeF m_size{210.0, 297.0}; // portrait width x length
    Orientation m_orientation = Orientation::Portrait;
    QMarginsF m_margins{100.0, 100.0, 100.0, 100.0};
    bool m_firstBin = false;
};

} // namespace k7::report
