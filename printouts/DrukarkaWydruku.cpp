#include "printouts/DrukarkaWydruku.h"

#include "platform/system/Printers.h"

#include <QComboBox>

QString DrukarkaTrybu(const QComboBox* lista)
{
    if (!lista || lista->currentIndex() < 0)
        return QString();
    return DrukarkaTrybu(lista->currentText());
}

QString DrukarkaTrybu(const QString& nazwa)
{
    if (nazwa.isEmpty())
        return QString();
    for (const QString& n : k7::Printers::names())
        if (n.compare(nazwa, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}
