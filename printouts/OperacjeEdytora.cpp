#include "printouts/OperacjeEdytora.h"

#include "shell/MainFaktury.h"

#include <QHash>

namespace {
QHash<const TForm_MainFaktury*, OperacjeEdytora>& operacje()
{
    static QHash<const TForm_MainFaktury*, OperacjeEdytora> h;
    return h;
}
} // namespace

void UstawOperacjeEdytora(TForm_MainFaktury& okno, OperacjeEdytora op)
{
    const bool nowe = !operacje().contains(&okno);
    operacje()[&okno] = std::move(op);
    if (nowe)
        QObject::connect(&okno, &QObject::destroyed, [w = &okno] { operacje().remove(w); });
}

const OperacjeEdytora& OperacjeEdytoraOkna(const TForm_MainFaktury& okno)
{
    static const OperacjeEdytora brak;
    const auto it = operacje().constFind(&okno);
    return it == operacje().constEnd() ? brak : *it;
}
