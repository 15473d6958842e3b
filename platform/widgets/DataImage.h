#pragma once

#include "platform/widgets/DataLink.h"

#include <QImage>
#include <QLabel>

namespace k7 {

// Shows the picture held in a BLOB field of the current row (any format Qt reads; an unreadable or
// empty BLOB shows nothing). Stretch scales the picture to the control; size-to-picture resizes the
// control to the picture.
class DataImage : public QLabel
{
    Q_OBJECT
public:
    explicit DataImage(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { m_link.setDataSource(source); }
    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }

    void setStretch(bool on);
    bool stretch() const { return m_stretch; }
    void setAutoSize(bool on);
    const QImage& image() const { return m_image; }

private:
    void showField();

    DataLink m_link;
    QImage m_image;
    bool m_stretch = false;
    bool m_autoSize = false;
};

} // namespace k7
