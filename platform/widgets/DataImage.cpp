/*
 * Decodes a field's bytes into a label's pixmap, doing so again each time the link reports a
 * change.
 */
#include "platform/widgets/DataImage.h"

#include <QPixmap>

namespace k7 {

DataImage::DataImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_link.onChange = [this] { showField(); };
}

void DataImage::setStretch(bool on)
{
    m_stretch = on;
    setScaledContents(on);
}

void DataImage::setAutoSize(bool on)
{
    m_autoSize = on;
    showField();
}

void DataImage::showField()
{
    db::Field* f = m_link.field();
    const QByteArray data = f && !f->isNull() ? f->asBytes() : QByteArray();
    m_image = data.isEmpty() ? QImage() : QImage::fromData(data);
    // An empty field and bytes Qt cannot decode both end here; clear removes the picture of the
    // row before.
    if (m_image.isNull()) {
        clear();
        return;
    }
    setPixmap(QPixmap::fromImage(m_image));
    if (m_autoSize)
        resize(m_image.size());
}

} // namespace k7
