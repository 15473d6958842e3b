#pragma once

#include "platform/report/Element.h"

#include <QImage>
#include <QSize>

namespace k7::db {
class DataSet;
class DataSource;
} // namespace k7::db

namespace k7::report {

// What the two picture elements share. With stretch the picture fills the element's box; without,
// it prints at its own size from the top-left corner (centred when center is on), cut to the box.
class PictureElement : public Element
{
public:
    using Element::Element;

    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    bool center() const { return m_center; }
    void setCenter(bool on) { m_center = on; }

    // The picture as it prints now; null when there is none (or it did not decode).
    virtual QImage picture() const = 0;
    // The picture's own size in pixels; empty when there is none.
    QSize pictureSize() const { return picture().size(); }
    // Gives the element the picture's own size (as the forms' measuring control does).
    void sizeToPicture();

    void place(LayoutContext& ctx, double bandLeft, double bandTop) override;

private:
    bool m_stretch = false;
    bool m_center = false;
};

// A picture set in code.
class Image : public PictureElement
{
public:
    Image(Band* band, const QString& name);
    void setPicture(const QImage& img) { m_image = img; }
    QImage picture() const override { return m_image; }

private:
    QImage m_image;
};

// A picture read from a BLOB field of the current row (JPEG, BMP, PNG ... whatever Qt decodes).
// A BLOB that does not decode prints nothing and is logged through Report::log; it never fails the
// generation. Decoded pictures are cached by the BLOB's contents.
class DBImage : public PictureElement
{
public:
    DBImage(Band* band, const QString& name);

    void setDataSet(db::DataSet* ds);
    void setDataSource(db::DataSource* source);
    db::DataSet* dataSet() const { return m_dataSet; }
    void setDataField(const QString& field);
    QString dataField() const { return m_field; }

    // Reads the field of the current row again (the framework's refresh after a move).
    void refresh();
    QImage picture() const override;

private:
    db::DataSet* m_dataSet = nullptr;
    QString m_field;
    mutable QByteArray m_bytes;
    mutable QImage m_image;
    mutable bool m_loaded = false;
};

} // namespace k7::report
