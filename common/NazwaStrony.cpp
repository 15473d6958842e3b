/*
 * Picks a party's name, treating a firm of blanks as absent.
 */
#include "common/NazwaStrony.h"

QString NazwaStrony(const QString& firma, const QString& nazwisko)
{
    return firma.trimmed().isEmpty() ? nazwisko.trimmed() : firma;
}
