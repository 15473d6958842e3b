/*
 * Keeps the document kinds once, in stored order, and derives the visible list from it through a
 * table of places, so the texts are not repeated. Two predicates classify kind and payment texts.
 */
#include "common/RodzajeDokumentow.h"

QStringList RodzajeWKolejnosciZapisu()
{
    // The position is the stored code: inserting or moving a text would change the meaning of
    // saved documents.
    return {QStringLiteral("faktura VAT"),
            QStringLiteral("VAT MP"),
            QStringLiteral("VAT marża"),
            QStringLiteral("VAT wew."),
            QStringLiteral("rachunek"),
            QStringLiteral("VAT RR"),
            QStringLiteral("faktura zaliczkowa"),
            QStringLiteral("paragon"),
            QStringLiteral("faktura unijna"),
            QStringLiteral("VAT RR fundusz"),
            QStringLiteral("faktura VAT z przelewem"),
            QStringLiteral("faktura zakupowa")};
}

QStringList RodzajeWKolejnosciWidocznej()
{
    // Place in the visible list of each stored kind, 1-based.
    static constexpr int miejsce[12] = {1, 3, 4, 5, 6, 7, 9, 10, 11, 8, 2, 12};
    const QStringList zapis = RodzajeWKolejnosciZapisu();
    QStringList widoczne(12);
    // The places must be 1 to 12, each once, or an entry stays empty. Stored index 10 has place 2
    // and lands in widoczne[1].
    for (int i = 0; i < 12; ++i)
        widoczne[miejsce[i] - 1] = zapis[i];
    return widoczne;
}

bool JestRodzajemRR(const QString& rodzaj)
{
    const QString r = rodzaj.toLower();
    return r == QLatin1String("vat rr") || r == QLatin1String("vat rr fundusz");
}

bool FormaZaplacona(const QString& forma)
{
    // Compared with case, unlike JestRodzajemRR.
    return forma == QStringLiteral("zapłacono gotówką") || forma == QStringLiteral("zapłacono przelewem");
}
