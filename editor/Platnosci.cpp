#include "editor/Platnosci.h"

#include "common/Util.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Formats.h"
#include "shell/MainFaktury.h"

#include <QFileInfo>

#include <cmath>

TerminPlatnosci WyliczTerminPlatnosci(const QString& termin, const QDate& dzis, const QDate& wystawienie)
{
    using S = TerminPlatnosci::Skutek;
    if (termin == QLatin1String("Inne"))
        return {S::DataWybierana, {}};
    if (termin == QLatin1String("Dzisiaj"))
        return {S::NowaData, dzis};
    if (termin == QLatin1String("W dniu wystawienia") || termin == QStringLiteral("Zgodnie z umową") ||
        termin == QLatin1String("W dniu dostawy"))
        return {S::NowaData, wystawienie};
    int dni = 0;
    if (termin.contains(QLatin1String("dni"))) {
        QString reszta = termin;
        reszta.remove(QLatin1Char(' '));
        reszta.remove(reszta.indexOf(QLatin1String("dni")), 3);
        if (reszta.isEmpty())
            reszta = QStringLiteral("0");
        if (!k7::tryStrToInt(reszta, dni))
            return {S::BezZmian, {}};
        return {S::NowaData, wystawienie.addDays(dni)};
    }
    if (termin.isEmpty())
        return {S::BezZmian, {}};
    if (k7::tryStrToInt(termin, dni))
        return {S::NowaData, wystawienie.addDays(dni)};
    const qsizetype poz = termin.indexOf(QStringLiteral(" dzień"));
    if (poz >= 0 && k7::tryStrToInt(termin.left(poz), dni))
        return {S::NowaData, wystawienie.addDays(dni)};
    return {S::Blad, {}};
}

double KwotaZTekstu(const QString& tekst)
{
    double v = 0;
    return k7::tryReadTypedNumber(tekst, v) ? Zaokraglij(v, 4) : 0.0;
}

bool KwotaZerowa(double kwota)
{
    return std::fabs(kwota) < 0.005;
}

bool KwotaWieksza(double a, double b)
{
    return a - b >= 0.005;
}

double Pozostalo(double sumaBrutto, double doZaplaty, double sumaZaliczek)
{
    if (KwotaWieksza(doZaplaty, sumaBrutto))
        return 0.0;
    const double reszta = Zaokraglij(sumaBrutto - doZaplaty - sumaZaliczek, 4);
    return KwotaZerowa(reszta) ? 0.0 : reszta;
}

std::optional<TabelaWalut> WczytajPlikWalut(const QString& plik)
{
    if (!QFileInfo::exists(plik))
        return std::nullopt;
    const k7::IniFile ini(plik);
    TabelaWalut t;
    const int ilosc = ini.readInteger(QStringLiteral("Ogolne"), QStringLiteral("Ilosc"), 0);
    t.data = ini.readString(QStringLiteral("Ogolne"), QStringLiteral("Data"), QString());
    // The sections that exist bound the count: a count beyond them (garbage, or a huge number) is ignored.
    for (int i = 0; i <= ilosc; ++i) {
        const QString sekcja = QString::number(i);
        if (i > 0 && !ini.sectionExists(sekcja))
            break;
        _kurs_waluty k;
        k.kod = ini.readString(sekcja, QStringLiteral("Kod"), QStringLiteral("PLN"));
        k.przelicznik = ini.readInteger(sekcja, QStringLiteral("Przelicznik"), 1);
        k.kurs = ini.readFloat(sekcja, QStringLiteral("Kurs"), 0.0);
        t.kursy.push_back(k);
    }
    return t;
}

TabelaWalut WalutyBezKursow(const QString& plik)
{
    TabelaWalut t;
    t.kursy.push_back({QStringLiteral("PLN"), 1, 1.0});
    QStringList kody;
    if (QFileInfo::exists(plik)) {
        // Sections above Ilosc outlive a download that found no currency: the last good table's codes.
        const k7::IniFile ini(plik);
        for (int i = 1;; ++i) {
            const QString kod =
                ini.readString(QString::number(i), QStringLiteral("Kod"), QString()).trimmed();
            if (kod.isEmpty() || kod == QLatin1String("PLN") || kody.contains(kod))
                break;
            kody << kod;
        }
    }
    if (kody.isEmpty())
        kody = QStringList{QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP"),
                           QStringLiteral("CHF")};
    for (const QString& kod : kody)
        t.kursy.push_back({kod, 1, 0.0});
    return t;
}

bool ZapiszKursWaluty(const QString& plik, int indeks, const QString& kurs)
{
    if (indeks <= 0 || !QFileInfo::exists(plik))
        return false;
    double wartosc = 0;
    if (!k7::tryReadTypedNumber(kurs, wartosc))
        return false;
    k7::IniFile(plik).writeFloat(QString::number(indeks), QStringLiteral("Kurs"), wartosc);
    return true;
}

QString TekstKursu(double kurs)
{
    return k7::floatToStrF(Zaokraglij(kurs, 4), k7::FloatFormat::General, 15, 0);
}

QString PrzecinekNaKropke(const QString& tekst)
{
    QString s = tekst;
    return s.replace(QLatin1Char(','), QLatin1Char('.'));
}
