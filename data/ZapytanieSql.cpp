#include "data/ZapytanieSql.h"

#include "platform/dataset/Param.h"
#include "platform/dataset/Query.h"

void UstawZapytanie(k7::db::Query& q, const ZapytanieSql& z)
{
    q.close();
    q.setSql(z.sql);
    for (auto it = z.parametry.cbegin(); it != z.parametry.cend(); ++it)
        q.paramByName(it.key())->setValue(it.value());
}
