#pragma once

#include <QWidget>

class QToolButton;

namespace k7 {

// A pair of small arrow buttons, one above the other, that report clicks (repeating while held).
class SpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClicked();
    void downClicked();

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace k7
