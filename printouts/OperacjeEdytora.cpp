#include "printouts/OperacjeEdytora.h"

#include "shell/MainFaktury.h"

#include <QObject>

namespace {

// The operations of one window, kept as its child so that they go with it.
class OperacjeOkna : public QObject
{
public:
    OperacjeOkna(TForm_MainFaktury& okno, OperacjeEdytora op) : QObject(&okno), operacje(std::move(op)) {}
    OperacjeEdytora operacje;
};

OperacjeOkna* Znalezione(const TForm_MainFaktury& okno)
{
    for (QObject* dziecko : okno.children())
        if (auto* o = dynamic_cast<OperacjeOkna*>(dziecko))
            return o;
    return nullptr;
}

} // namespace

void UstawOperacjeEdytora(TForm_MainFaktury& okno, OperacjeEdytora op)
{
    if (OperacjeOkna* o = Znalezione(okno))
        o->operacje = std::move(op);
    else
        new OperacjeOkna(okno, std::move(op));
}

const OperacjeEdytora& OperacjeEdytoraOkna(const TForm_MainFaktury& okno)
{
    static const OperacjeEdytora brak;
    const OperacjeOkna* o = Znalezione(okno);
    return o ? o->operacje : brak;
}
