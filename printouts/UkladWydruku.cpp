/*
 * Layout helpers that work on what the caller passes in and keep no state between calls. JestPKWiU
 * scans a table's rows and moves its cursor, BlokKonta writes one party's texts into the given
 * report elements, and RamkaTekstuKoncowego only computes from a constant table of tiers.
 */
#include "printouts/UkladWydruku.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/system/Formats.h"

namespace wydruk {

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
    // Cleared before the bank test, so that a row without a bank leaves no account lines of an
    // earlier party.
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
    // The tiers run from longest to shortest and the first that fits wins. Length 700 with a cap
    // of 128 skips 671, whose frame is 144, and takes 561: frame 128, text 112.
    for (const Prog& p : progi)
        if (dlugosc >= p.od && p.r.ramka <= najwyzszaRamka)
            return p.r;
    // Reached for a negative length or a cap under 32; the smallest frame is then returned even if
    // it exceeds the cap.
    return progi[std::size(progi) - 1].r;
}

} // namespace wydruk
