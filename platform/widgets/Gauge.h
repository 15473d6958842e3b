#pragma once

#include <QColor>
#include <QWidget>

namespace k7 {

// Progress display: a value between a minimum and a maximum, drawn as a bar or as a pie with the
// percentage in its middle.
class Gauge : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { HorizontalBar, VerticalBar, Pie };

    explicit Gauge(QWidget* parent = nullptr);

    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    int progress() const { return m_progress; }
    // 0..100, rounded down; 0 when the range is empty.
    int percentDone() const;

    void setMinValue(int v);
    void setMaxValue(int v);
    // Clamped to the range.
    void setProgress(int v);
    void addProgress(int delta) { setProgress(m_progress + delta); }

    Kind kind() const { return m_kind; }
    void setKind(Kind k);
    void setShowText(bool on);
    void setForeColor(const QColor& c);
    void setBackColor(const QColor& c);

    QSize sizeHint() const override;

signals:
    void progressChanged(int progress);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_progress = 0;
    Kind m_kind = Kind::HorizontalBar;
    bool m_showText = true;
    QColor m_fore = Qt::black;
    QColor m_back = Qt::white;
};

} // namespace k7
