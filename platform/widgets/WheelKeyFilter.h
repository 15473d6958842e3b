#pragma once

#include <QAbstractScrollArea>
#include <QObject>
#include <QPointer>

namespace k7 {

// Application-wide mouse-wheel handling of the main window. While arrow keys are enabled (list tabs
// and search dialogs), each wheel notch becomes an Up (wheel away from the user) or Down key press for
// the widget that has the focus, so the wheel moves a grid's current row and a combo's selection.
// While a preview is open the wheel scrolls the preview instead: 25 pixels down per notch toward the
// user, 30 pixels up per notch away.
class WheelKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit WheelKeyFilter(QObject* parent = nullptr);
    ~WheelKeyFilter() override;

    // Installs the filter on the application (once).
    void install();
    void uninstall();

    void setArrowKeysEnabled(bool on) { m_arrowKeys = on; }
    bool arrowKeysEnabled() const { return m_arrowKeys; }

    // The scroll area of the open preview, or nullptr when no preview is open.
    void setPreviewScrollArea(QAbstractScrollArea* area) { m_preview = area; }
    QAbstractScrollArea* previewScrollArea() const { return m_preview; }

    static constexpr int previewStepTowardUser = 25;
    static constexpr int previewStepAwayFromUser = -30;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_installed = false;
    bool m_arrowKeys = false;
    int m_pending = 0; // parts of a notch from high-resolution wheels
    QPointer<QAbstractScrollArea> m_preview;
};

} // namespace k7
