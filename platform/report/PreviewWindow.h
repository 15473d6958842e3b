#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QComboBox;
class QScrollArea;
class QAbstractScrollArea;

namespace k7::report {

class Report;
class PageView;

// The preview of a report's last generation: one page at a time, zoom, page navigation, print
// (generates again on the report's printer), PDF and the other export formats of the report, close
// (also with Esc). Modal over the whole application while open.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewWindow(Report& report, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    Report& report() const { return m_report; }
    int pageCount() const;
    int currentPage() const { return m_page; } // from 1
    void setCurrentPage(int page);             // clamped
    // Zoom in percent of the sheet's real size; 0 fits the page's width into the window.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);

    // The buttons, for tests that press them.
    QPushButton* firstButton() const { return m_first; }
    QPushButton* priorButton() const { return m_prior; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* lastButton() const { return m_last; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* pdfButton() const { return m_pdf; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }

    QScrollArea* scrollArea() const { return m_scroll; }
    // Told of a preview's scroll area when the preview shows and of nullptr when it hides, so the
    // application's wheel handling can scroll it.
    static void setScrollAreaHook(std::function<void(QAbstractScrollArea*)> hook);

    // Generates again and prints; failures are shown through the message service.
    void printReport();
    // Asks for a file name (message service) and writes the PDF or another export format.
    void savePdf();
    void saveExport();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void showPage();
    void updateControls();

    Report& m_report;
    int m_page = 1;
    int m_zoom = 100;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_prior = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace k7::report
