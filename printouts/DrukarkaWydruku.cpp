#include "printouts/DrukarkaWydruku.h"

#include "platform/system/Printers.h"

#include <QComboBox>

QString DrukarkaTrybu(const QComboBox* lista)
{
    return DrukarkaTrybu(lista && lista->currentIndex() >= 0 ? lista->currentText() : QString());
}

QString DrukarkaTrybu(const QString& wybrana)
{
    if (wybrana.isEmpty())
        return QString();
    for (const QString& n : k7::Printers::names())
        if (n.compare(wybrana, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}
