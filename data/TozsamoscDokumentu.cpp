#include "data/TozsamoscDokumentu.h"

#include "data/ZapisWTransakcji.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

QList<std::pair<QString, QString>> TabeleZTozsamoscia()
{
    const auto p = [](const char* t, const char* n) {
        return std::pair{QString::fromLatin1(t), QString::fromLatin1(n)};
    };
    return {p("FAKTURY", "NR_FAKTURY"),
            p("FAKTURY_PROFORMA", "NR_F_PROFORMA"),
            p("FAKTURY_ZAL", "NR_F_ZAL"),
            p("FAKTURY_EXPO", "NR_F_EXPO"),
            p("FAKTURY_KORYG", "NR_F_KORYG"),
            p("KP", "ID"),
            p("FAKTURY_NOTY", "NR_NOTY"),
            p("ZAKUPOWE", "NR_FAKTURY"),
            p("NOTYKSG", "NR_NK")};
}

std::optional<qint64> Tozsamosc(const QVariant& wartosc)
{
    if (!wartosc.isValid() || wartosc.isNull())
        return std::nullopt;
    return wartosc.toLongLong();
}

std::optional<qint64> TozsamoscWiersza(const k7::db::DataSet& ds)
{
    if (!ds.isActive() || ds.isEmpty())
        return std::nullopt;
    const k7::db::Field* f = ds.findField(QString::fromLatin1(KolumnaTozsamosci));
    return f ? Tozsamosc(f->value()) : std::nullopt;
}

std::optional<qint64> TozsamoscSprzedazy(k7::db::Connection& db, const QString& numer)
{
    static const QString sql =
        QStringLiteral("SELECT ID_DOKUMENTU FROM FAKTURY WHERE NR_FAKTURY = ? UNION ALL "
                       "SELECT ID_DOKUMENTU FROM FAKTURY_ZAL WHERE NR_F_ZAL = ? UNION ALL "
                       "SELECT ID_DOKUMENTU FROM FAKTURY_EXPO WHERE NR_F_EXPO = ? UNION ALL "
                       "SELECT ID_DOKUMENTU FROM FAKTURY_PROFORMA WHERE NR_F_PROFORMA = ?");
    const QString nr = numer.trimmed();
    const std::optional<QVariantList> w = WierszZapytania(db, sql, {nr, nr, nr, nr}, 1);
    return w ? Tozsamosc((*w)[0]) : std::nullopt;
}

QString TekstInnejTozsamosci(const QString& numer, const QString& co, bool naTymStanowisku)
{
    return QStringLiteral("Dokument nr %1 został usunięty%2, a jego numer ma teraz inny dokument.\nNie "
                          "zapisano: %3. Zacznij od nowa od właściwego dokumentu.")
        .arg(numer.trimmed(), naTymStanowisku ? QString() : QStringLiteral(" na innym stanowisku"), co);
}

QString TekstInnejTozsamosci(const k7::db::Connection& db, const QString& numer, std::optional<qint64> tozsamosc,
                             const QString& co)
{
    return TekstInnejTozsamosci(numer, co, UsunietyTutaj(db, tozsamosc));
}

namespace {

QString ZnakUsuniecia(qint64 tozsamosc)
{
    return QStringLiteral("usunięty dokument %1").arg(tozsamosc);
}

} // namespace

void ZapamietajUsuniecie(k7::db::Connection& db, std::optional<qint64> tozsamosc)
{
    if (tozsamosc)
        db.markSession(ZnakUsuniecia(*tozsamosc));
}

bool UsunietyTutaj(const k7::db::Connection& db, std::optional<qint64> tozsamosc)
{
    return tozsamosc && db.sessionMarked(ZnakUsuniecia(*tozsamosc));
}

void SprawdzTozsamosc(k7::db::Connection& db, const QString& numer, std::optional<qint64> tozsamosc,
                      const QString& co)
{
    if (!tozsamosc || numer.trimmed().isEmpty())
        return;
    const std::optional<qint64> teraz = TozsamoscSprzedazy(db, numer);
    if (teraz && *teraz != *tozsamosc)
        throw OdmowaZapisu(TekstInnejTozsamosci(db, numer, tozsamosc, co));
}

QString OdmowaWydrukuFaktury(k7::db::Connection& db, const QString& numer, std::optional<qint64> tozsamosc,
                             const QString& co)
{
    const std::optional<QVariantList> w = WierszZapytania(
        db, QStringLiteral("SELECT ID_DOKUMENTU FROM FAKTURY WHERE NR_FAKTURY = ?"), {numer}, 1);
    const QString gdzie = UsunietyTutaj(db, tozsamosc) ? QString() : QStringLiteral(" na innym stanowisku");
    if (!w)
        return QStringLiteral(
                   "Faktura %1 już nie istnieje: została w międzyczasie usunięta%2.\nNie wydrukowano: %3.")
            .arg(numer.trimmed(), gdzie, co);
    if (tozsamosc && Tozsamosc((*w)[0]) != tozsamosc)
        return QStringLiteral("Dokument nr %1 został usunięty%2, a jego numer ma teraz inny dokument.\nNie "
                              "wydrukowano: %3. Zamknij okno i otwórz je ponownie dla właściwego dokumentu.")
            .arg(numer.trimmed(), gdzie, co);
    return QString();
}
