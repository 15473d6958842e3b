/*
 * Checks and converts the values that reference data and the text-file import need, in free
 * functions that keep no state between calls. PoprawnyNIP and PoprawnyPESEL take their digits from
 * Cyfry and recompute the check digit; both price functions get the rate from StawkaVat and then
 * round. OtworzLink hands the desktop only an address that Link has built and accepted.
 * PrzepnijGrupe and ZapytanieZrodlaKontrahentow are the two that use a database connection: the
 * first changes rows, the second reads the column catalogue and returns SQL for the caller to run.
 */
#include "reference/Kartoteki.h"

#include "common/Util.h"
#include "data/StawkiVat.h"
#include "platform/dataset/Connection.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/system/Launcher.h"

#include <QRegularExpression>

namespace kartoteki {

namespace {

// Skips whatever is not an ASCII digit, so "12-3a" gives 1, 2, 3. It reports no error; callers
// must check the number of digits themselves.
QList<int> Cyfry(const QString& tekst)
{
    QList<int> c;
    for (const QChar z : tekst.trimmed())
        if (z >= QLatin1Char('0') && z <= QLatin1Char('9'))
            c << z.digitValue();
    return c;
}

} // namespace

bool KrajPolska(const QString& kraj)
{
    // A blank country counts as Poland, so PoprawnyNIP called without kraj applies the Polish
    // rules to a number without a prefix.
    const QString k = kraj.trimmed();
    return k.isEmpty() || k.compare(QStringLiteral("Polska"), Qt::CaseInsensitive) == 0 ||
           k.compare(QStringLiteral("PL"), Qt::CaseInsensitive) == 0 ||
           k.compare(QStringLiteral("Poland"), Qt::CaseInsensitive) == 0;
}

bool PoprawnyNIP(const QString& tekst, const QString& kraj)
{
    QString z = tekst.toUpper();
    // Blanks and dashes go before the prefix is read, so a text of nothing else also counts as
    // empty and passes.
    z.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    if (z.isEmpty())
        return true;
    const auto litera = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    const bool przedrostek = z.size() >= 2 && litera(z[0]) && litera(z[1]);
    // An EU buyer's VAT number: its own country's rules, of which only the form is checked here.
    if (przedrostek && !z.startsWith(QLatin1String("PL")))
        return QRegularExpression(QStringLiteral("^[A-Z]{2}[A-Z0-9]{2,13}$")).match(z).hasMatch();
    // A number without a prefix on a party abroad follows rules of a country the program does not know.
    if (!przedrostek && !KrajPolska(kraj))
        return true;
    const QList<int> d = Cyfry(tekst);
    if (d.size() != 10)
        return false;
    // Nine ones sum to 45, and 45 % 11 = 1, so 1111111111 is valid. The digits 123456789 sum to
    // 230 with remainder 10, so no tenth digit can complete them.
    static const int wagi[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int suma = 0;
    for (int i = 0; i < 9; ++i)
        suma += wagi[i] * d[i];
    const int reszta = suma % 11;
    return reszta != 10 && reszta == d[9];
}

bool PoprawnyPESEL(const QString& tekst)
{
    if (tekst.trimmed().isEmpty())
        return true;
    const QList<int> d = Cyfry(tekst);
    if (d.size() != 11)
        return false;
    // For 1234567890 the sum is 217, so the check digit is 10 - 7 = 3. The outer % 10 below turns
    // the 10 of a sum ending in 0 into 0.
    static const int wagi[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += wagi[i] * d[i];
    return (10 - suma % 10) % 10 == d[10];
}

double StawkaVat(const QString& kod)
{
    // The result is in percent, 23 for "23", which is why the price functions multiply it by 0.01.
    // The exempt codes are compared with their exact case and full stop.
    const QString k = kod.trimmed();
    if (k.isEmpty() || k == QLatin1String("zw.") || k == QLatin1String("nd.") || k == QLatin1String("np."))
        return 0;
    double r = 0;
    return k7::tryStrToFloat(k, r) ? r : 0;
}

double BruttoZNetto(double netto, const QString& kodVat, int precyzja)
{
    // At "23", 100 net gives 123 gross; "zw." leaves the amount as it is. precyzja must not be
    // negative, because it is cast to unsigned.
    return Zaokraglij(netto * (1.0 + StawkaVat(kodVat) * 0.01), unsigned(precyzja));
}

double NettoZBrutto(double brutto, const QString& kodVat, int precyzja)
{
    // Each direction rounds on its own, so a round trip may not return the starting amount: at 23%
    // and two decimals, 0.03 gross gives 0.02 net, which gives 0.02 gross.
    return Zaokraglij(brutto / (1.0 + StawkaVat(kodVat) * 0.01), unsigned(precyzja));
}

std::optional<QUrl> Link(RodzajLinku rodzaj, const QString& pole)
{
    if (pole.isEmpty())
        return std::nullopt;
    // Looks at the raw field, before percent-encoding would turn such characters into
    // ordinary-looking text.
    for (const QChar z : pole)
        if (z.category() == QChar::Other_Control || z.category() == QChar::Other_Format)
            return std::nullopt;
    QUrl url;
    switch (rodzaj) {
    case RodzajLinku::Email:
        // An address carries no query: '?' and '&' would add headers or recipients.
        if (pole.contains(QLatin1Char('?')) || pole.contains(QLatin1Char('&')))
            return std::nullopt;
        url = QUrl(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(pole, "@+")),
                   QUrl::StrictMode);
        break;
    case RodzajLinku::GG:
        url = QUrl(QStringLiteral("gg:") + QString::fromLatin1(QUrl::toPercentEncoding(pole)),
                   QUrl::StrictMode);
        break;
    case RodzajLinku::Skype:
        url = QUrl(QStringLiteral("skype:") + QString::fromLatin1(QUrl::toPercentEncoding(pole, "._-")),
                   QUrl::StrictMode);
        break;
    case RodzajLinku::WWW: {
        QString adres = pole.trimmed();
        // The field holds the address without its scheme; one typed with it keeps it.
        if (adres.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            adres = adres.mid(7);
        url = QUrl(QStringLiteral("http://") +
                       QString::fromLatin1(QUrl::toPercentEncoding(adres, "/:.-_~?=&#%+,;@!$'()*")),
                   QUrl::StrictMode);
        if (url.host().isEmpty())
            return std::nullopt;
        break;
    }
    }
    if (!url.isValid())
        return std::nullopt;
    // The branches above produce just these four schemes; a kind added to the switch must have its
    // scheme added here too, or its links are refused.
    static const QStringList dozwolone = {QStringLiteral("mailto"), QStringLiteral("gg"),
                                          QStringLiteral("http"), QStringLiteral("skype")};
    if (!dozwolone.contains(url.scheme()))
        return std::nullopt;
    return url;
}

bool OtworzLink(RodzajLinku rodzaj, const QString& pole)
{
    const auto url = Link(rodzaj, pole);
    // The launcher is called only when a link exists; its own result decides the rest.
    return url && k7::Launcher::instance().openUrl(*url);
}

void PrzepnijGrupe(k7::db::Connection& db, bool towary, const QString& nowy, const QString& stary)
{
    // Membership rows refer to a group by its identifier, so a rename must move all rows that hold
    // the old one. ID0 is the new identifier, ID1 the old.
    db.execSql(towary ? QStringLiteral("UPDATE GRUPY_TOWARY SET ID_GRUPY = :ID0 WHERE ID_GRUPY = :ID1")
                      : QStringLiteral("UPDATE GRUPY_KONTR SET ID_GRUPY = :ID0 WHERE ID_GRUPY = :ID1"),
               {{QStringLiteral("ID0"), nowy}, {QStringLiteral("ID1"), stary}});
}

QString ZapytanieZrodlaKontrahentow(k7::db::Connection& zrodlo, const QStringList& kopiowane)
{
    QStringList pola;
    for (const k7::db::ColumnInfo& c : zrodlo.columns(QStringLiteral("KONTRAHENCI"))) {
        // NR is kept even when the caller does not copy it, because the query sorts by it.
        if (c.name != QLatin1String("NR") && !kopiowane.contains(c.name))
            continue;
        // The name comes from the file's catalogue: quoted, never taken as SQL.
        QString nazwa = c.name;
        nazwa = QLatin1Char('"') + nazwa.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        // A 60-character FIRMA becomes CAST("FIRMA" AS VARCHAR(60) CHARACTER SET WIN1250) AS
        // "FIRMA"; the alias lets the reader still find the column by its name.
        if (c.type == k7::db::FieldType::String && c.length > 0)
            pola << QStringLiteral("CAST(%1 AS %2(%3) CHARACTER SET WIN1250) AS %1")
                        .arg(nazwa, c.fixedChar ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
                        .arg(c.length);
        else
            pola << nazwa;
    }
    return QStringLiteral("SELECT %1 FROM KONTRAHENCI ORDER BY NR")
        .arg(pola.isEmpty() ? QStringLiteral("*") : pola.join(QStringLiteral(", ")));
}

bool LiczbaPliku(const QString& tekst, double& wartosc)
{
    // With a comma as separator "12,5" passes, while "1 200,5" stops at the inner blank. An empty
    // text passes the loop and is left to the conversion.
    for (const QChar z : tekst.trimmed())
        if (!(z >= QLatin1Char('0') && z <= QLatin1Char('9')) && z != QLatin1Char('-') &&
            z != QLatin1Char('+') && z != QLatin1Char('e') && z != QLatin1Char('E') &&
            z != k7::formats().decimalSeparator)
            return false;
    return k7::tryStrToFloat(tekst, wartosc);
}

double LiczbaPliku(const QString& tekst)
{
    double v = 0;
    if (!LiczbaPliku(tekst, v))
        throw k7::EConvertError(QStringLiteral("„%1” nie jest poprawną liczbą.").arg(tekst));
    return v;
}

QString BladStawkiVat(const QString& pozycja, const QString& kod, int dlugoscKolumny)
{
    // The length is tested before the list of rates, so a code failing both is reported as too
    // long.
    if (dlugoscKolumny > 0 && kod.size() > dlugoscKolumny)
        return QStringLiteral("Pozycja „%1”: stawka VAT \"%2\" jest za długa dla pola stawki (długość pola: %3).")
            .arg(pozycja, kod)
            .arg(dlugoscKolumny);
    if (!ZnanaStawkaVat(kod))
        return QStringLiteral("Pozycja „%1”: \"%2\" nie jest stawką VAT programu (stawki: %3).")
            .arg(pozycja, kod, StawkiVat().join(QStringLiteral(", ")));
    return QString();
}

QStringList PolaLinii(const QString& linia)
{
    QStringList pola;
    QString biezace;
    QChar cudzyslow;
    bool poczatek = true; // no character of the field yet: blanks are dropped
    // For a#"b#c"##d the result is a, "b#c" and d: the quoted '#' is kept and the empty field
    // vanishes, so later fields move up one place. Trailing blanks of a field stay.
    for (const QChar z : linia) {
        // Only the mark that opened the quotation closes it, so the other kind may stand inside.
        // Without a closing mark the rest of the line belongs to this field.
        if (!cudzyslow.isNull()) {
            biezace += z;
            if (z == cudzyslow)
                cudzyslow = QChar();
            continue;
        }
        if (z == QLatin1Char('#')) {
            if (!biezace.isEmpty())
                pola << biezace;
            biezace.clear();
            poczatek = true;
            continue;
        }
        if (poczatek && z == QLatin1Char(' '))
            continue;
        poczatek = false;
        if (z == QLatin1Char('"') || z == QLatin1Char('\''))
            cudzyslow = z;
        biezace += z;
    }
    // The last field has no '#' after it and is stored here.
    if (!biezace.isEmpty())
        pola << biezace;
    return pola;
}

QString PytanieUsun(int n)
{
    // Polish changes the noun with the number: 1, then 2 to 4, then a third form, as for 5.
    if (n == 1)
        return QStringLiteral("Czy na pewno usunąć wybraną pozycję ?");
    if (n >= 2 && n <= 4)
        return QStringLiteral("Czy na pewno usunąć %1 wybrane pozycje ?").arg(n);
    return QStringLiteral("Czy na pewno usunąć %1 wybranych pozycji ?").arg(n);
}

} // namespace kartoteki
