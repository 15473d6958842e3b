/*
 * Relays a data set's events as Qt signals while enabled, and keeps the registration in step with
 * the pointer: a swap detaches from the old data set before attaching to the new one, and
 * destruction detaches from the current one.
 */
#include "platform/dataset/DataSource.h"

namespace k7::db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(DataSet* dataSet, QObject* parent) : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->detachSource(this);
}

void DataSource::setDataSet(DataSet* ds)
{
    if (ds == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detachSource(this);
    m_dataSet = ds;
    if (m_dataSet)
        m_dataSet->attachSource(this);
    if (m_enabled) {
        emit dataSetChanged();
        emit scrolled(m_dataSet ? m_dataSet->currentRow() : -1);
    }
}

void DataSource::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    // Events that came while disabled were dropped, not stored, so views are told to reload
    // everything and then given the current row.
    if (m_enabled) {
        emit dataSetChanged();
        emit scrolled(m_dataSet ? m_dataSet->currentRow() : -1);
    }
}

void DataSource::dataEvent(DataEvent e, int row)
{
    if (!m_enabled)
        return;
    switch (e) {
    case DataEvent::Reset:
        emit dataSetChanged();
        break;
    case DataEvent::RowChanged:
        emit rowChanged(row);
        break;
    case DataEvent::RowsFetched:
        emit rowsFetched();
        break;
    case DataEvent::Scrolled:
        emit scrolled(row);
        break;
    case DataEvent::StateChanged:
        emit stateChanged();
        break;
    }
}

void DataSource::dataSetDestroyed()
{
    // Cleared before the signal, so that views reloading from it find no data set instead of a
    // dying one.
    m_dataSet = nullptr;
    if (m_enabled)
        emit dataSetChanged();
}

} // namespace k7::db
