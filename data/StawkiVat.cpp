/*
 * Holds the list of VAT rate texts that both checks and the refusal message draw on, matching
 * input as text rather than as numbers.
 */
#include "data/StawkiVat.h"

const QStringList& StawkiVat()
{
    static const QStringList stawki{QStringLiteral("0"),   QStringLiteral("5"),  QStringLiteral("7"),
                                    QStringLiteral("8"),   QStringLiteral("23"), QStringLiteral("zw."),
                                    QStringLiteral("nd."), QStringLiteral("np.")};
    return stawki;
}

bool ZnanaStawkaVat(const QString& tekst)
{
    // Exact, case-sensitive match after trimming: " 23 " passes, "23%" and "ZW." do not.
    return StawkiVat().contains(tekst.trimmed());
}

bool StawkaWierszaDokumentu(const QString& tekst)
{
    // Kept apart because a rate added to StawkiVat() would also pass ZnanaStawkaVat() and be
    // listed in the refusal.
    static const QStringList dawne{QStringLiteral("22"), QStringLiteral("3")};
    return ZnanaStawkaVat(tekst) || dawne.contains(tekst.trimmed());
}

QString OdmowaStawkiVat(const QString& pole, const QString& tekst)
{
    // One arg call fills all three places, so a "%3" typed into the field stays as typed.
    return QStringLiteral("Pole \"%1\": \"%2\" nie jest stawką VAT.\nProszę wybrać jedną ze stawek: %3")
        .arg(pole, tekst.trimmed(), StawkiVat().join(QStringLiteral(", ")));
}
