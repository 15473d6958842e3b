#include "printouts/PoleDaty.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "printouts/ElementyWydruku.h"

namespace wydruk {

QString PoleDaty::text() const
{
    k7::db::DataSet* ds = dataSet();
    if (rows() || !ds || dataField().isEmpty() || !ds->isActive() || ds->recNo() == 0)
        return DBText::text();
    const k7::db::Field* f = ds->findField(dataField());
    if (!f || (f->dataType() != k7::db::FieldType::Date && f->dataType() != k7::db::FieldType::DateTime))
        return DBText::text();
    return f->isNull() ? QString() : DataWydruku(f->asDate());
}

} // namespace wydruk
