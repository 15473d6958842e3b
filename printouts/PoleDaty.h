#pragma once

#include "platform/report/DBText.h"

namespace wydruk {

// A data text that prints a date column as every printout prints a date (DataWydruku), not in the
// program's short date the data set shows in the lists. Any other column prints as a data text does, so a
// list whose columns are chosen at run time may use it for all of them.
class PoleDaty : public k7::report::DBText
{
public:
    using DBText::DBText;

    QString text() const override;
};

} // namespace wydruk
