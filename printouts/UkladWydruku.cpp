#include "printouts/UkladWydruku.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/system/Formats.h"

namespace wydruk {

void Etykieta(k7::report::Label& e, const QString& napis, int left, int top, int pt, bool bold, bool italic,
              const QString& rodzina)
{
    e.setWordWrap(false);
    e.setAutoSize(true);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setFontBold(bold);
    e.setFontItalic(italic);
    e.setLeft(left);
    e.setTop(top);
    e.setHeight(WysokoscLinii(pt));
    e.setCaption(napis);
}

void Pole(k7::report::TextElement& e, int left, int top, int width, int pt, Qt::Alignment a, bool bold,
          const QString& rodzina, bool rosnie)
{
    e.setAutoSize(false);
    e.setWordWrap(rosnie);
    e.setAutoStretch(rosnie);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setFontBold(bold);
    e.setAlignment(a);
    e.setGeometry(left, top, width, WysokoscLinii(pt));
}

QString EtykietaWaluty(const QString& kod)
{
    return kod == QLatin1String("PLN") ? QStringLiteral("zł") : kod;
}

QString DataBezZera(const QDate& d)
{
    QString t = k7::formatDateTime(QStringLiteral("dd'/'mm'/'yyyy"), d);
    if (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

QString KwotaWpisana(const QString& tekst)
{
    if (tekst.isEmpty())
        return QString();
    return k7::floatToStrF(k7::strToFloat(tekst), k7::FloatFormat::Number, 15, 2);
}

QString KwotaDoZaplaty(double suma, const QString& waluta)
{
    if (waluta.isEmpty() || waluta == QLatin1String("PLN") || waluta == QStringLiteral("zł"))
        return k7::currToStrF(suma, k7::FloatFormat::Currency, 2);
    return k7::floatToStrF(suma, k7::FloatFormat::Number, 15, 2) + QLatin1Char(' ') + waluta;
}

bool JestPKWiU(k7::db::DataSet& p)
{
    // Read from the rows, not by walking the cursor: the lines' grid would follow every step.
    const int pkwiu = p.fieldByName(QStringLiteral("PKWIU"))->index();
    bool jest = false;
    for (int r = 0; r < p.rowCount() && !jest; ++r)
        jest = !p.valueAt(r, pkwiu).toString().isEmpty();
    p.first();
    return jest;
}

void BlokKonta(const k7::db::DataSet& t, k7::report::Label& naglowek, k7::report::Label& bank,
               k7::report::Memo& konto, const QString& tytul, const QString& przedrostek)
{
    const auto pole = [&t](const char* n) { return t.fieldByName(QLatin1String(n))->asString(); };
    konto.lines().clear();
    if (pole("Bank").isEmpty()) {
        naglowek.setCaption(QString());
        bank.setCaption(QString());
        return;
    }
    bank.setCaption(pole("ADRES_BANKU").isEmpty()
                        ? pole("Bank")
                        : pole("Bank") + QStringLiteral(", ") + pole("ADRES_BANKU"));
    konto.lines().append(przedrostek + pole("Nr_rku1") + pole("Nr_rku2") + pole("Nr_rku3"));
    if (!pole("SWIFT").isEmpty())
        konto.lines().append(QStringLiteral("SWIFT: ") + pole("SWIFT"));
    naglowek.setCaption(tytul);
}

RamkaTekstu RamkaTekstuKoncowego(int dlugosc, int najwyzszaRamka)
{
    struct Prog
    {
        int od;
        RamkaTekstu r;
    };
    static const Prog progi[] = {{891, {176, 160}}, {781, {160, 144}}, {671, {144, 128}}, {561, {128, 112}},
                                 {461, {112, 96}},  {361, {96, 80}},   {255, {82, 64}},   {186, {64, 48}},
                                 {86, {48, 32}},    {0, {32, 16}}};
    for (const Prog& p : progi)
        if (dlugosc >= p.od && p.r.ramka <= najwyzszaRamka)
            return p.r;
    return progi[std::size(progi) - 1].r;
}

} // namespace wydruk
