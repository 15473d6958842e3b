/*
 * Turns a counter and a date into a document number by walking the pattern token by token, and
 * recovers the counter from such a number by cutting off what precedes it.
 */
#include "common/NumerDokumentu.h"

#include "common/Util.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

QString numer_faktury(int licznik, const QDate& data, const QString& wzor)
{
    try {
        QString wynik;
        const int n = int(wzor.size());
        int i = 0;
        while (i < n) {
            const QChar c = wzor[i];
            if (c != QLatin1Char('#')) {
                wynik += c;
                ++i;
                continue;
            }
            if (i + 1 >= n)
                throw k7::EConvertError(
                    QStringLiteral("Brak znaku po \"#\" na końcu wzoru \"%1\"").arg(wzor));
            const QChar z = wzor[i + 1];
            int koniec = i + 1;
            // The run is compared with case, so "#Nn" is a one-character token followed by a
            // literal "n". The length is a minimum width: counter 123 under "#NN" still prints
            // "123".
            while (koniec < n && wzor[koniec] == z)
                ++koniec;
            const int dlugosc = koniec - (i + 1);
            if (z == QLatin1Char('N') || z == QLatin1Char('n'))
                wynik += QString::asprintf("%0*d", dlugosc, licznik);
            else
                wynik += k7::formatDateTime(QString(dlugosc, z).toLower(), data);
            i = koniec;
        }
        return wynik;
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("UTIL,numer_faktury"), e, true);
        return QStringLiteral("0");
    }
}

int LicznikZNumeru(const QString& numer, const QString& wzor)
{
    const QString maly = wzor.toLower();
    const int p = int(maly.indexOf(QLatin1String("#n"))) + 1; // 1-based, 0 when absent
    if (p == 0)
        return -1;
    // Cuts number and pattern down to where the counter starts and calls itself once more, now
    // with p equal to 1. "FV#N/#YYYY" with "FV7/2014" goes on as "#N/#YYYY" with "7/2014" and
    // gives 7.
    if (p > 1) {
        const int y = int(maly.indexOf(QLatin1String("#yyyy"))) + 1;
        // One date token before the counter is one character shorter in the number than in the pattern.
        const QString ogonNumeru = y < p ? numer.mid(p - 2) : numer.mid(p - 1);
        if (ogonNumeru.isEmpty())
            return -1;
        return LicznikZNumeru(ogonNumeru, wzor.mid(p - 1));
    }
    int wartosc = 0;
    const int ukosnik = int(numer.indexOf(QLatin1Char('/')));
    if (ukosnik >= 0)
        return k7::tryStrToInt(numer.left(ukosnik), wartosc) ? wartosc : -1;
    // With no slash the whole rest has to be the counter, so a letter in it gives -1.
    const QChar sep = k7::formats().decimalSeparator;
    for (QChar c : numer)
        if (!c.isDigit() && c != sep)
            return -1;
    return k7::tryStrToInt(numer, wartosc) ? wartosc : -1;
}
