/*
 * Works with two links: m_list fills the items, each holding a shown text and its key, and m_link
 * selects the item whose key equals the data field. A pick runs back through userPicked into that
 * field. m_showing marks index changes made by the code itself.
 */
#include "platform/widgets/DataLookupComboBox.h"

namespace k7 {

DataLookupComboBox::DataLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    m_link.onChange = [this] { showField(); };
    m_list.onChange = [this] { fillList(); };
    connect(this, &QComboBox::activated, this, &DataLookupComboBox::userPicked);
}

void DataLookupComboBox::setListSource(db::DataSource* source)
{
    m_list.setDataSource(source);
}

void DataLookupComboBox::setKeyField(const QString& name)
{
    m_keyField = name;
    fillList();
}

void DataLookupComboBox::setListField(const QString& name)
{
    m_listField = name;
    fillList();
}

void DataLookupComboBox::fillList()
{
    // Clearing the items loses the selection, so the key is read first. It is put back only
    // without a data source; otherwise the field decides.
    const QVariant kept = keyValue();
    m_showing = true;
    clear();
    db::DataSet* ds = m_list.dataSet();
    if (ds && ds->isActive() && !m_keyField.isEmpty()) {
        db::Field* key = ds->findField(m_keyField);
        // Without a list field the key itself is shown. If either field is missing the list stays
        // empty.
        db::Field* shown = ds->findField(m_listField.isEmpty() ? m_keyField : m_listField);
        if (key && shown) {
            // Read the rows without moving the list's cursor.
            const int n = ds->rowCount();
            for (int row = 0; row < n; ++row)
                addItem(ds->displayTextAt(row, shown->index()), ds->valueAt(row, key->index()));
        }
    }
    m_showing = false;
    if (m_link.dataSource())
        showField();
    else
        setKeyValue(kept);
}

void DataLookupComboBox::showField()
{
    db::Field* f = m_link.field();
    int index = -1;
    if (f && !f->isNull()) {
        const QString key = f->asString();
        // Keys are compared as text, so a number 7 matches a field reading "7". The first of
        // several equal keys wins, and no match leaves -1, nothing selected.
        for (int i = 0; i < count(); ++i)
            if (itemData(i).toString() == key) {
                index = i;
                break;
            }
    }
    m_showing = true;
    setCurrentIndex(index);
    m_showing = false;
}

QVariant DataLookupComboBox::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void DataLookupComboBox::setKeyValue(const QVariant& key)
{
    int index = -1;
    if (!key.isNull())
        for (int i = 0; i < count(); ++i)
            if (itemData(i).toString() == key.toString()) {
                index = i;
                break;
            }
    m_showing = true;
    setCurrentIndex(index);
    m_showing = false;
}

void DataLookupComboBox::userPicked(int index)
{
    if (m_showing || !m_link.dataSource())
        return;
    db::Field* f = m_link.field();
    // The box already shows the new pick, so a refused one is undone by showing the field again.
    if (m_readOnly || !f || f->isReadOnly() || !m_link.edit()) {
        showField();
        return;
    }
    // Starting the edit can change the data set, so the field is looked up again before writing.
    f = m_link.field();
    m_link.write([&] { f->setValue(itemData(index)); });
}

} // namespace k7
