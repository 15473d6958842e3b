/*
 * Turns the signals of a data source into the single onChange callback and looks the field up
 * afresh on each call, so no field pointer is kept from one row to the next. m_writing mutes the
 * callback while the control itself writes.
 */
#include "platform/widgets/DataLink.h"

namespace k7 {

DataLink::DataLink(QObject* parent) : QObject(parent) {}

void DataLink::setDataSource(db::DataSource* source)
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &db::DataSource::dataSetChanged, this, &DataLink::notify)
                      << connect(source, &db::DataSource::scrolled, this, &DataLink::notify)
                      << connect(source, &db::DataSource::stateChanged, this, &DataLink::notify)
                      << connect(source, &db::DataSource::rowChanged, this,
                                 [this](int row) {
                                     // A change in another row does not concern a control that
                                     // shows the current one.
                                     if (db::DataSet* ds = dataSet(); ds && row == ds->currentRow())
                                         notify();
                                 })
                      << connect(source, &QObject::destroyed, this, &DataLink::notify);
    }
    notify();
}

void DataLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    notify();
}

db::DataSet* DataLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

db::Field* DataLink::field() const
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || m_fieldName.isEmpty())
        return nullptr;
    // During an insert a missing current row is accepted, so the new row's field can be shown and
    // written.
    if (ds->currentRow() < 0 && ds->state() != db::DataSetState::Insert)
        return nullptr;
    return ds->findField(m_fieldName);
}

bool DataLink::isEditing() const
{
    db::DataSet* ds = dataSet();
    return ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert);
}

bool DataLink::edit()
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || !ds->canModify() || (m_source && !m_source->isEnabled()))
        return false;
    // Starting an edit can signal a state change; going through write keeps that from reloading
    // the control over what the user has just entered.
    if (!isEditing())
        write([&] { ds->edit(); });
    return isEditing();
}

void DataLink::notify()
{
    if (!m_writing && onChange)
        onChange();
}

} // namespace k7
