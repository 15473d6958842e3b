#include "reports/OkresKsiegi.h"

namespace {

QDate PoczatekKwartalu(const QDate& d)
{
    return QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
}

} // namespace

std::optional<std::pair<QDate, QDate>> OkresPKPiR(OkresKsiegi okres, const QDate& T)
{
    const QDate poniedzialek = T.addDays(1 - T.dayOfWeek());
    const QDate miesiac(T.year(), T.month(), 1);
    const QDate kwartal = PoczatekKwartalu(T);
    const QDate rok(T.year(), 1, 1);
    switch (okres) {
    case OkresKsiegi::Inne:
        return std::nullopt;
    case OkresKsiegi::DzisiejszyDzien:
    case OkresKsiegi::Pusty:
        return std::pair{T, T};
    case OkresKsiegi::BiezacyTydzien:
        return std::pair{poniedzialek, poniedzialek.addDays(6)};
    case OkresKsiegi::PoprzedniTydzien:
        return std::pair{poniedzialek.addDays(-7), poniedzialek.addDays(-1)};
    case OkresKsiegi::BiezacyMiesiac:
        return std::pair{miesiac, miesiac.addMonths(1).addDays(-1)};
    case OkresKsiegi::PoprzedniMiesiac:
        return std::pair{miesiac.addMonths(-1), miesiac.addDays(-1)};
    case OkresKsiegi::BiezacyKwartal:
        return std::pair{kwartal, kwartal.addMonths(3).addDays(-1)};
    case OkresKsiegi::PoprzedniKwartal:
        return std::pair{kwartal.addMonths(-3), kwartal.addDays(-1)};
    case OkresKsiegi::BiezacyRok:
        return std::pair{rok, rok.addYears(1).addDays(-1)};
    case OkresKsiegi::PoprzedniRok:
        return std::pair{rok.addYears(-1), rok.addDays(-1)};
    }
    return std::nullopt;
}

QString OpisOkresu(const QDate& od, const QDate& do_)
{
    if (od.isValid() && do_.isValid() && od.day() == 1 && do_ == od.addMonths(1).addDays(-1))
        return od.toString(QStringLiteral("yyyy-MM"));
    if (od.isValid() && do_.isValid() && od.dayOfYear() == 1 && do_ == od.addYears(1).addDays(-1))
        return QString::number(od.year());
    return od.toString(Qt::ISODate) + QStringLiteral(" – ") + do_.toString(Qt::ISODate);
}
