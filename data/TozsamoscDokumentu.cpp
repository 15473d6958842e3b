/*
 * Guards against a document's number being taken over by another document after a deletion. The
 * identity stored in the header row now is looked up by number and compared with the one the
 * caller read earlier. Saves go through a check that throws OdmowaZapisu, while printouts get a
 * refusal text that is empty when nothing stands in the way. Deletions made at this workstation
 * are marked on the connection, and the refusals read those marks to decide whether to mention
 * another workstation.
 */
#include "data/TozsamoscDokumentu.h"

#include "data/RepozytoriumDokumentow.h"
#include "data/ZapisWTransakcji.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/system/Formats.h"

// OdmowaWydrukuWiersza takes its column names from these pairs and compares nothing for a table
// absent here, so a further table with identities needs its entry.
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
    // A null QVariant would convert to 0, which would then be compared as if it were a real
    // identity.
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

std::optional<qint64> TozsamoscDokumentu(k7::db::Connection& db, Rodzina rodzina, const QString& numer)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    // Table and column come from the family's tables, never from input.
    const std::optional<QVariantList> w = WierszZapytania(
        db, QStringLiteral("SELECT ID_DOKUMENTU FROM %1 WHERE %2 = ?").arg(t.naglowki, t.kolumnaNumeru),
        {numer.trimmed()}, 1);
    // A missing row and a row with a null identity both give none here; CzytajZapisany keeps the
    // two apart.
    return w ? Tozsamosc((*w)[0]) : std::nullopt;
}

std::optional<ZapisanyDokument> CzytajZapisany(k7::db::Connection& db, Rodzina rodzina, const QString& numer)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    // The indices 0 to 4 below follow the order of this column list, so the two change together.
    const std::optional<QVariantList> w = WierszZapytania(
        db,
        QStringLiteral("SELECT ID_DOKUMENTU, ID_KONTRAHENTA, DATA_WYST, BRUTTO, WALUTA FROM %1 WHERE %2 = ?")
            .arg(t.naglowki, t.kolumnaNumeru),
        {numer.trimmed()}, 5);
    if (!w)
        return std::nullopt;
    return ZapisanyDokument{Tozsamosc((*w)[0]), (*w)[1].toString().trimmed(), (*w)[2].toDate(),
                            (*w)[3].toDouble(), (*w)[4].toString().trimmed()};
}

QString PytanieONadpisanie(const std::optional<ZapisanyDokument>& d)
{
    QString tekst = QStringLiteral(
        "Faktura o podanym numerze już istnieje w zbiorze faktur. Czy chcesz nadpisać istniejący dokument ?");
    // One arg call fills all four places in a single pass, so a contractor containing "%2" is not
    // itself taken for a place. An empty currency is shown as złoty.
    if (d)
        tekst += QStringLiteral("\n\nIstniejący dokument: kontrahent %1, data wystawienia %2, brutto %3 %4.")
                     .arg(d->kontrahent, k7::dateToStr(d->data),
                          k7::formatFloat(QStringLiteral("#,##0.00"), d->brutto),
                          d->waluta.isEmpty() ? QStringLiteral("zł") : d->waluta);
    return tekst;
}

namespace {

// The first sentence every refusal over a reused number states; `dalej` is what was not done and the way on.
QString TekstNumeruInnegoDokumentu(const QString& numer, bool naTymStanowisku, const QString& dalej)
{
    return QStringLiteral("Dokument nr %1 został usunięty%2, a jego numer ma teraz inny dokument.\n%3")
        .arg(numer.trimmed(), naTymStanowisku ? QString() : QStringLiteral(" na innym stanowisku"), dalej);
}

} // namespace

QString TekstInnejTozsamosci(const QString& numer, const QString& co, bool naTymStanowisku)
{
    return TekstNumeruInnegoDokumentu(
        numer, naTymStanowisku,
        QStringLiteral("Nie zapisano: %1. Zacznij od nowa od właściwego dokumentu.").arg(co));
}

QString TekstInnejTozsamosci(const k7::db::Connection& db, const QString& numer,
                             std::optional<qint64> tozsamosc, const QString& co)
{
    return TekstInnejTozsamosci(numer, co, UsunietyTutaj(db, tozsamosc));
}

namespace {

// The one key under which a deletion is marked and looked up; were the two to build different
// texts, a marked deletion would not be found.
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
    // Without an identity the answer is false, and the texts then speak of another workstation.
    return tozsamosc && db.sessionMarked(ZnakUsuniecia(*tozsamosc));
}

void SprawdzTozsamosc(k7::db::Connection& db, Rodzina rodzina, const QString& numer,
                      std::optional<qint64> tozsamosc, const QString& co)
{
    if (!tozsamosc || numer.trimmed().isEmpty())
        return;
    const std::optional<qint64> teraz = TozsamoscDokumentu(db, rodzina, numer);
    // With 41 read at the start, 57 stored now throws, while 41 or no identity found passes.
    if (teraz && *teraz != *tozsamosc)
        throw OdmowaZapisu(TekstInnejTozsamosci(db, numer, tozsamosc, co));
}

QString OdmowaWydrukuFaktury(k7::db::Connection& db, const QString& numer, std::optional<qint64> tozsamosc,
                             const QString& co)
{
    const std::optional<qint64> teraz = TozsamoscDokumentu(db, Rodzina::Faktura, numer);
    const bool tutaj = UsunietyTutaj(db, tozsamosc);
    // Tested before the identities are compared, so a vanished invoice is reported even to a
    // caller that read no identity.
    if (!teraz)
        return QStringLiteral(
                   "Faktura %1 już nie istnieje: została w międzyczasie usunięta%2.\nNie wydrukowano: %3.")
            .arg(numer.trimmed(), tutaj ? QString() : QStringLiteral(" na innym stanowisku"), co);
    // An identity is known to be stored at this point, so this compares two values: 41 read and 57
    // stored refuses.
    if (tozsamosc && teraz != tozsamosc)
        return TekstNumeruInnegoDokumentu(
            numer, tutaj,
            QStringLiteral("Nie wydrukowano: %1. Zamknij okno i otwórz je ponownie dla właściwego dokumentu.")
                .arg(co));
    return QString();
}

QString OdmowaWydrukuWiersza(k7::db::Connection& db, const QString& tabela, const QString& numer,
                             std::optional<qint64> tozsamosc, const QString& co)
{
    if (!tozsamosc)
        return QString();
    QString kolumna;
    // The match is exact, including case, and the name reaches the SQL text below only after it is
    // found here.
    for (const auto& [t, k] : TabeleZTozsamoscia())
        if (t == tabela)
            kolumna = k;
    if (kolumna.isEmpty())
        return QString();
    // Table and column come from the fixed list above, never from input.
    const std::optional<QVariantList> w =
        WierszZapytania(db, QStringLiteral("SELECT ID_DOKUMENTU FROM %1 WHERE %2 = ?").arg(tabela, kolumna),
                        {numer.trimmed()}, 1);
    const bool tutaj = UsunietyTutaj(db, tozsamosc);
    if (!w)
        return QStringLiteral("Dokument nr %1 już nie istnieje: został w międzyczasie usunięty%2.\nNie "
                              "wydrukowano: %3. Lista została odczytana ponownie.")
            .arg(numer.trimmed(), tutaj ? QString() : QStringLiteral(" na innym stanowisku"), co);
    // A stored row whose identity is null also differs from the one read, so its printout is
    // refused too.
    if (Tozsamosc((*w)[0]) != tozsamosc)
        return TekstNumeruInnegoDokumentu(
            numer, tutaj,
            QStringLiteral(
                "Nie wydrukowano: %1. Lista została odczytana ponownie: wybierz właściwy dokument.")
                .arg(co));
    return QString();
}
