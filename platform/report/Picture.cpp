/*
 * Puts pictures on the page: place() turns an element's box and its current picture into an Image
 * item, laid over the frame and background. DBImage takes its picture from a dataset field and
 * decodes it again when the bytes have changed or a setter or refresh() has cleared m_loaded.
 */
#include "platform/report/Picture.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/report/LayoutContext.h"
#include "platform/report/Report.h"

#include <QHash>

namespace k7::report {

void PictureElement::sizeToPicture()
{
    // Without a picture the element keeps the size it had.
    const QSize s = pictureSize();
    if (s.isEmpty())
        return;
    setWidth(s.width());
    setHeight(s.height());
}

void PictureElement::place(LayoutContext& ctx, double bandLeft, double bandTop)
{
    const QRectF box(bandLeft + left(), bandTop + top(), width(), height());
    placeFrameAndBackground(ctx, box);
    // Fetched once and kept, since DBImage reads the field at each call.
    const QImage img = picture();
    if (img.isNull())
        return;
    QRectF target = box;
    if (!m_stretch) {
        // At its own size (one picture pixel a layout pixel), cut to the box.
        QSizeF s = img.size();
        // A 300 x 100 picture in a 200 x 150 box gets a 200 x 100 target; centring then moves it
        // 25 down.
        s = s.boundedTo(box.size());
        target = QRectF(box.topLeft(), s);
        if (m_center)
            target.moveCenter(box.center());
    }
    PageItem& item = ctx.add(PageItem::Kind::Image, name(), target);
    item.pictureSize = img.size();
    // The copy has the target's size, so the cut picture is not squeezed; pictureSize above still
    // holds the full size.
    if (!m_stretch && (target.width() < img.width() || target.height() < img.height()))
        item.image = img.copy(0, 0, int(target.width()), int(target.height()));
    else
        item.image = img;
}

Image::Image(Band* band, const QString& name) : PictureElement(band, name)
{
}

DBImage::DBImage(Band* band, const QString& name) : PictureElement(band, name)
{
}

void DBImage::setDataSet(db::DataSet* ds)
{
    m_dataSet = ds;
    m_loaded = false;
}

void DBImage::setDataSource(db::DataSource* source)
{
    setDataSet(source ? source->dataSet() : nullptr);
}

void DBImage::setDataField(const QString& field)
{
    m_field = field;
    m_loaded = false;
}

void DBImage::refresh()
{
    // Nothing is read here; the next picture() call does it.
    m_loaded = false;
}

QImage DBImage::picture() const
{
    if (!m_dataSet || m_field.isEmpty() || !m_dataSet->isActive() || m_dataSet->recNo() == 0)
        return QImage();
    const QByteArray bytes = m_dataSet->fieldByName(m_field)->asBytes();
    // Rows in a row with equal bytes share one decoding; just the last picture is kept.
    if (m_loaded && bytes == m_bytes)
        return m_image;
    m_bytes = bytes;
    // Set before decoding, so a BLOB that fails is logged once and not at each call with the same
    // bytes.
    m_loaded = true;
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    if (!bytes.isEmpty() && m_image.isNull())
        Report::log(QStringLiteral("%1: the picture in field %2 could not be read (%3 bytes); printed without it")
                        .arg(name(), m_field)
                        .arg(bytes.size()));
    return m_image;
}

} // namespace k7::report
