#pragma once

// The report engine: a report form's bands and elements, laid out into a page model that the
// preview shows, the printer and the PDF writer render, and tests read.
//
// How a report form is written
// ----------------------------
//   class TQR_Przyklad
//   {
//   public:
//       TQR_Przyklad();
//       k7::report::Report QuickRep1{QStringLiteral("QuickRep1")};
//       // Bands in print order, each after its report; elements after their band.
//       k7::report::Band QRBand1{&QuickRep1, QStringLiteral("QRBand1"), k7::report::BandType::Title};
//       k7::report::Label QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
//       k7::report::Band ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), k7::report::BandType::Child};
//       k7::report::Memo QRMemo1{&ChildBand1, QStringLiteral("QRMemo1")};
//       k7::report::Band sb1{&QuickRep1, QStringLiteral("sb1"), k7::report::BandType::SubDetail};
//       k7::report::DBText QRDBText5{&sb1, QStringLiteral("QRDBText5")};
//       k7::report::Band PageFooterBand1{&QuickRep1, QStringLiteral("PageFooterBand1"),
//                                        k7::report::BandType::PageFooter};
//       k7::report::Label QRLabel96{&PageFooterBand1, QStringLiteral("QRLabel96")};
//       int liczba_stron = 0;
//   };
//
//   TQR_Przyklad::TQR_Przyklad()            // the design values of the form file
//   {
//       QuickRep1.page().setPaperSize(k7::report::PaperSize::A4);
//       QuickRep1.page().setMargins(100, 100, 100, 150);              // tenths of a mm
//       QuickRep1.setFont(QFont(QStringLiteral("Tahoma"), 10));
//       QRBand1.setHeight(122);  QRBand1.frame().bottom = true;
//       QRLabel1.setGeometry(475, 26, 120, 23);  QRLabel1.setCaption(QStringLiteral("Faktura VAT"));
//       QRLabel1.setFontSize(14);  QRLabel1.setFontBold(true);
//       ChildBand1.setParentBand(&QRBand1);
//       QRMemo1.setGeometry(2, 90, 310, 14);  QRMemo1.setAutoStretch(true);
//       sb1.setDataSet(&Engine->pozycje);  sb1.setHeaderBand(&QRGroup1);  sb1.setLinkBand(&...);
//       QRDBText5.setDataSet(&Engine->pozycje);  QRDBText5.setDataField(QStringLiteral("Nazwa"));
//       QRLabel96.setAlignment(Qt::AlignRight);
//       // Events: plain lambdas or member functions.
//       QuickRep1.setBeforePrint([this](k7::report::Report&, bool& print) { QuickRep1BeforePrint(print); });
//       QuickRep1.setStartPage([this](k7::report::Report& r) {
//           QRLabel96.setCaption(QStringLiteral("Strona %1/%2").arg(r.pageNumber()).arg(liczba_stron));
//       });
//       sb2.setBeforePrint([this](k7::report::Band&, bool&) { ... });   // data set on the row printed
//   }
//
// Running it
//   int n = QuickRep1.prepare();        // one generation, no output: the page count
//   QuickRep1.preview();                // modal preview window; its Print button generates again
//   QuickRep1.print();                  // one job on the report's printer, document name = title
//   QuickRep1.exportPdf(path);          // one generation into a PDF file
//   k7::report::PdfTarget pdf(path);    // several generations into one PDF file (copies):
//   QuickRep1.setPdfTarget(&pdf); QuickRep1.print(); ...; QuickRep1.setPdfTarget(nullptr); pdf.finish();
//   const k7::report::Document& d = QuickRep1.document();   // the page model of the last generation
//   d.page(1).item("QRLabel96")->text  ==  "Strona 1/2"
//
// Generation order: BeforePrint(report) [may cancel] -> for each page: StartPage, page header,
// column header, repeated group headers, body bands (each: the data set moved to the row, band
// BeforePrint [may skip], layout, AfterPrint), page footer, EndPage -> AfterPrint(report) after a
// print job; AfterPreview when the preview window closes. A report is kept for the whole run and
// can be generated any number of times; exceptions thrown by events leave prepare/print/exportPdf
// to the caller (the preview's own buttons report them through the message service).

#include "platform/report/Band.h"
#include "platform/report/ChartElement.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Memo.h"
#include "platform/report/PageModel.h"
#include "platform/report/PageSetup.h"
#include "platform/report/Picture.h"
#include "platform/report/Shape.h"
#include "platform/report/SysData.h"
#include "platform/system/Exception.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace k7::db {
class DataSet;
}

namespace k7::report {

class PdfTarget;
class PreviewWindow;

// A print job that could not be made (no such printer, a file that cannot be written).
K7_DECLARE_EXCEPTION(EPrintError, Exception)

enum class ExportFormat { Pdf, Text, Html, Csv };

// What a print job was, as the job hook sees it.
struct PrintedJob
{
    QString printerName; // the queue, or Printers::pdfName() for the PDF entry
    int printerIndex = -1;
    QString documentName; // the report title
    QString pdfFile;      // the file written for the PDF entry
    const Document* document = nullptr;
};

class Report
{
public:
    using BeforePrintHandler = std::function<void(Report& sender, bool& printReport)>;
    using Handler = std::function<void(Report& sender)>;

    explicit Report(const QString& name = QStringLiteral("QuickRep1"));
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString name() const { return m_name; }

    // ---- set-up ----
    PageSetup& page() { return m_page; }
    const PageSetup& page() const { return m_page; }
    QFont font() const { return m_font; }
    void setFont(const QFont& f) { m_font = f; }
    // The print job's document name and the preview's caption.
    QString reportTitle() const { return m_title; }
    void setReportTitle(const QString& t) { m_title = t; }
    // The report's master data set (the detail band's rows).
    void setDataSet(db::DataSet* ds) { m_dataSet = ds; }
    db::DataSet* dataSet() const { return m_dataSet; }
    // Page header on the first page, page footer on the last (both on by default).
    void setFirstPageHeader(bool on) { m_firstPageHeader = on; }
    bool firstPageHeader() const { return m_firstPageHeader; }
    void setLastPageFooter(bool on) { m_lastPageFooter = on; }
    bool lastPageFooter() const { return m_lastPageFooter; }
    // Which export formats the preview's save button offers besides PDF.
    void setExportFormats(const std::vector<ExportFormat>& f) { m_exportFormats = f; }
    const std::vector<ExportFormat>& exportFormats() const { return m_exportFormats; }

    // ---- printer: by index into Printers::names() (-1: none) and by name; the default printer
    // when neither names an installed entry. Kept until changed. ----
    void setPrinterIndex(int index);
    int printerIndex() const { return m_printerIndex; }
    void setPrinterName(const QString& name); // also sets the index (-1 when not in the list)
    QString printerName() const { return m_printerName; }
    QString resolvedPrinterName() const; // the entry print() would use; empty when there is none
    // File written when the report prints on the PDF entry without a PdfTarget.
    void setPdfFileName(const QString& path) { m_pdfFile = path; }
    QString pdfFileName() const { return m_pdfFile; }
    // While set, print() appends its pages to this open PDF file instead of any printer.
    void setPdfTarget(PdfTarget* target) { m_pdfTarget = target; }
    PdfTarget* pdfTarget() const { return m_pdfTarget; }

    // ---- layout resolution: layout pixels per inch, 96 ----
    int layoutDpi() const;
    // Tests: forces what layoutDpi() returns (0, 120, 301 ...); the conversion of millimetres
    // uses it when it lies in 1..1200. nullopt goes back to 96.
    static void overrideLayoutDpi(const std::optional<int>& dpi);
    // The resolution millimetres and font sizes are converted with (layoutDpi() within 1..1200, else 96).
    double conversionDpi() const;
    double pixelsToMm(double px) const;
    int mmToPixels(double mm) const; // rounded

    // Printable area of a page in layout pixels.
    int printableWidth() const;
    int printableHeight() const;

    // ---- bands and elements ----
    const std::vector<Band*>& bands() const { return m_bands; }
    Band* band(const QString& name) const;       // nullptr when none
    Element* element(const QString& name) const; // on any band; nullptr when none

    // ---- events ----
    void setBeforePrint(BeforePrintHandler h) { m_beforePrint = std::move(h); }
    void setStartPage(Handler h) { m_startPage = std::move(h); }
    void setEndPage(Handler h) { m_endPage = std::move(h); }
    void setAfterPrint(Handler h) { m_afterPrint = std::move(h); }
    void setAfterPreview(Handler h) { m_afterPreview = std::move(h); }
    // Around each output the preview's buttons make (print, PDF, another format): `before` runs first and
    // may refuse it (false: nothing goes out, the refusal told by `before`); `after` is told whether the
    // output went out. Kept until changed; empty functions let every output go.
    void setPreviewOutput(std::function<bool()> before, std::function<void(bool written)> after)
    {
        m_outputBefore = std::move(before);
        m_outputAfter = std::move(after);
    }
    bool previewOutputBegins() const { return !m_outputBefore || m_outputBefore(); }
    void previewOutputEnded(bool written) const
    {
        if (m_outputAfter)
            m_outputAfter(written);
    }

    // ---- generation ----
    // One generation without output; returns the page count (0 when BeforePrint cancelled).
    int prepare();
    // The page model of the last generation.
    const Document& document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    // During a generation: the page being laid out, from 1.
    int pageNumber() const { return m_pageNumber; }
    bool isGenerating() const { return m_generating; }

    // Modal preview (blocks the other windows while open); AfterPreview when it closes.
    void preview();
    // One job on the report's printer (or the PDF target / file); AfterPrint after it.
    // Returns false when BeforePrint cancelled; throws EPrintError when the job cannot be made.
    bool print();
    // The job print() would send, made from the document the last generation left, without laying it out
    // again: for a caller whose second generation would differ only in texts it puts right with
    // replaceTexts (the page count a prepare() was run to learn). AfterPrint after it.
    void printPrepared();
    // Gives every text the element placed in the last generation a new text (by page, from 1), laid
    // out again in the element's own box, font and alignment. False, and nothing changed, for an element
    // that is not a fixed single line (its box would depend on the text).
    bool replaceTexts(const TextElement& element, const std::function<QString(int page)>& text);
    // One generation written to a PDF file; throws EPrintError when the file cannot be written.
    // Returns false when BeforePrint cancelled. A long report's pages are written on a second thread
    // while the next ones are laid out (so are print()'s on the PDF entry without a PdfTarget).
    bool exportPdf(const QString& path);
    // The last generation's texts to a text, HTML or CSV file (generates first when none was made).
    void exportTo(ExportFormat format, const QString& path);

    // ---- hooks for tests and the program ----
    // Called for every print job; returning true takes the job (nothing goes to a printer).
    using JobHook = std::function<bool(const PrintedJob&)>;
    static void setJobHook(JobHook hook);
    // Called with the preview window once its first page is on screen, in place of waiting for the
    // user; the window closes when the hook returns.
    using PreviewHook = std::function<void(PreviewWindow&)>;
    static void setPreviewHook(PreviewHook hook);
    // Where the engine writes notes (a picture that does not decode); qWarning when not set.
    static void setLog(std::function<void(const QString&)> log);
    static void log(const QString& text);

private:
    friend class Band;
    friend class Generator;
    void addBand(Band* b) { m_bands.push_back(b); }
    void removeBand(Band* b);
    // False when BeforePrint cancelled. pdfFile, asked after BeforePrint, may name a PDF file the
    // pages are written to as they are laid out (EPrintError when it cannot be written).
    bool generate(const std::function<QString()>& pdfFile = {});
    void sendToPrinter();

    QString m_name;
    PageSetup m_page;
    QFont m_font;
    QString m_title;
    db::DataSet* m_dataSet = nullptr;
    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;
    std::vector<ExportFormat> m_exportFormats;
    int m_printerIndex = -1;
    QString m_printerName;
    QString m_pdfFile;
    PdfTarget* m_pdfTarget = nullptr;
    std::vector<Band*> m_bands;
    BeforePrintHandler m_beforePrint;
    Handler m_startPage, m_endPage, m_afterPrint, m_afterPreview;
    std::function<bool()> m_outputBefore;
    std::function<void(bool)> m_outputAfter;
    Document m_document;
    int m_pageNumber = 0;
    bool m_generating = false;
};

// Short names a form declares its elements with (`L QRLabel1;`); a form class inherits them.
struct ElementTypes
{
    using R = Report;
    using B = Band;
    using L = Label;
    using D = DBText;
    using M = Memo;
    using Sh = Shape;
    using I = DBImage;
    using T = BandType;
};

} // namespace k7::report
