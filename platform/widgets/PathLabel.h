#pragma once

#include <QLabel>

namespace k7 {

// A label that reports a file: a message followed by the file's path. Narrower than the message, it shortens
// the folder in the middle and keeps the message and the file's name whole, so the name of what was written
// can always be read; the tooltip holds the whole path. Other texts are shown as by any label.
class PathLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PathLabel(QWidget* parent = nullptr);

    // Shows message + path (in the system's separators).
    void setPath(const QString& message, const QString& path);
    // The text as it is drawn at the label's present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    QString m_path;
};

} // namespace k7
