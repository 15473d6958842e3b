#include "data/RozliczenieZaliczek.h"

#include "common/Util.h"
#include "platform/settings/IniFile.h"

QString PlikRozliczenZaliczek()
{
    return KatalogProgramu() + QStringLiteral("Kalvento7.zal");
}

namespace {

const QString sekcjaLicznikow = QStringLiteral("AAA");
const QString sekcjaNumerow = QStringLiteral("NUMERY");

// A number can be a key of its own when the INI syntax leaves it intact.
bool NumerJakoKlucz(const QString& numer)
{
    return !numer.isEmpty() && numer.trimmed() == numer && !numer.contains(QLatin1Char('=')) &&
           !numer.startsWith(QLatin1Char('[')) && !numer.startsWith(QLatin1Char(';'));
}

} // namespace

void ZapiszRozliczenieZaliczki(const QString& numer, int numerFakt, bool koncowa)
{
    k7::IniFile plik(PlikRozliczenZaliczek());
    const QString wartosc = koncowa ? QStringLiteral("1") : QStringLiteral("0");
    plik.writeString(sekcjaLicznikow, QString::number(numerFakt), wartosc);
    if (NumerJakoKlucz(numer))
        plik.writeString(sekcjaNumerow, numer, wartosc);
}

bool CzytajRozliczenieZaliczki(const QString& numer, int numerFakt)
{
    const k7::IniFile plik(PlikRozliczenZaliczek());
    if (NumerJakoKlucz(numer) && plik.valueExists(sekcjaNumerow, numer))
        return plik.readString(sekcjaNumerow, numer, QStringLiteral("0")) == QLatin1String("1");
    return plik.readString(sekcjaLicznikow, QString::number(numerFakt), QStringLiteral("0")) ==
           QLatin1String("1");
}
