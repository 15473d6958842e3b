/*
 * Builds the statements behind the register's lists and carries out the work around them: date
 * presets, sorting by column title, deleting documents, recounting the invoice counter and summing
 * advances. The Zapytanie... functions only compose SQL with named parameters; the caller runs it.
 * A clicked title becomes either an ORDER BY text for ZapytanieFaktur or an index for ZapytanieKP
 * and ZapytanieZakupowych. For deleting, the sub-tab gives the tables, the header table gives the
 * document family, and the refusal check is meant to come before the deletion. Nothing is kept
 * here between calls.
 */
#include "register/ListyRejestru.h"

#include "data/DB_Engine_FireBird.h"
#include "data/Numeracja.h"
#include "data/NumerySprzedazy.h"
#include "data/PoleceniaDokumentow.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/Zaleznosci.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"

#include <QSet>

#include <algorithm>

using k7::db::Query;

// Makes a LIKE pattern for "contains this text", in which the user's own wildcards are plain
// characters: 5%_a becomes %5\%\_a%. The statement must declare ESCAPE '\', or the added
// backslashes would be matched as text. An empty text gives %%, which matches any value except
// NULL.
QString WzorzecZawiera(const QString& tekst)
{
    QString t = tekst;
    // The backslash must be doubled first; done later, it would also double the backslashes added
    // for % and _.
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// ---------------------------------------------------------------- basic list

ZapytanieSql ZapytanieFaktur(const FiltrFaktur& f, const QString& porzadek)
{
    ZapytanieSql z;
    z.sql = QStringLiteral("SELECT * FROM Faktury");
    if (f.wlaczony) {
        QStringList w;
        // Only one of two fixed column names goes into the text; the dates themselves are
        // parameters. Both ends of the range are included.
        const QString data = f.wgDatySprzedazy ? QStringLiteral("Data_sp") : QStringLiteral("Data_wyst");
        w << data + QStringLiteral(" >= :OD AND ") + data + QStringLiteral(" <= :DO");
        z.parametry[QStringLiteral("OD")] = f.od;
        z.parametry[QStringLiteral("DO")] = f.do_;
        if (f.tylkoPrzelew) {
            w << QStringLiteral("FORMA_PL = :FORMA");
            z.parametry[QStringLiteral("FORMA")] = QStringLiteral("przelewem");
        }
        // This filter and the overdue one both ask for a nonzero Zaplacona; set together, they
        // merely repeat the condition.
        if (f.niezaplacone)
            w << QStringLiteral("Zaplacona <> 0");
        // Strictly earlier: a payment date equal to :TERAZ is not yet overdue.
        if (f.poTerminie) {
            w << QStringLiteral("Data_pl < :TERAZ AND Zaplacona <> 0");
            z.parametry[QStringLiteral("TERAZ")] = f.teraz;
        }
        // An empty identifier means every seller, and likewise every contractor below, so the
        // condition is left out instead of being compared with an empty text.
        if (!f.sprzedawca.isEmpty()) {
            w << QStringLiteral("id_sprzedawcy = :SPRZEDAWCA");
            z.parametry[QStringLiteral("SPRZEDAWCA")] = f.sprzedawca;
        }
        if (!f.kontrahent.isEmpty()) {
            w << QStringLiteral("id_kontrahenta = :KONTRAHENT");
            z.parametry[QStringLiteral("KONTRAHENT")] = f.kontrahent;
        }
        // Tests whether a kind was chosen, not its value, so a kind of 0 filters as well.
        if (f.rodzaj) {
            w << QStringLiteral("Rodzaj = :RODZAJ");
            z.parametry[QStringLiteral("RODZAJ")] = *f.rodzaj;
        }
        // The date condition is always in the list when the filter is on, so WHERE never stands
        // without a condition.
        z.sql += QStringLiteral(" WHERE ") + w.join(QStringLiteral(" AND "));
    }
    // An order cannot be bound as a parameter, so porzadek enters the statement as SQL. It has to
    // be a ready expression, such as PorzadekTytulu returns, and not text typed by the user.
    if (!porzadek.trimmed().isEmpty())
        z.sql += QStringLiteral(" ORDER BY ") + porzadek;
    return z;
}

// The position in this list is the index OkresZPresetu takes, so the two must change together.
// Position 0, "Inne", has no range of its own.
QStringList PozycjeOkresu()
{
    return {QStringLiteral("Inne"),
            QStringLiteral("Dzisiejszy dzień"),
            QStringLiteral("Bieżący tydzień"),
            QStringLiteral("Bieżący miesiąc"),
            QStringLiteral("Bieżący kwartał"),
            QStringLiteral("Bieżący rok"),
            QStringLiteral("Poprzedni tydzień"),
            QStringLiteral("Poprzedni miesiąc"),
            QStringLiteral("Poprzedni kwartał"),
            QStringLiteral("Poprzedni rok"),
            QStringLiteral("Wszystkie")};
}

// Returns the first and last day of a preset, both included. Index 0 and unknown indexes give no
// value, which leaves the choice of dates to the caller.
std::optional<std::pair<QDate, QDate>> OkresZPresetu(int indeks, const QDate& dzis)
{
    // Weekday counted from Sunday = 1, as the week presets are defined.
    const int w = dzis.dayOfWeek() % 7 + 1;
    const QDate poczatekMiesiaca(dzis.year(), dzis.month(), 1);
    // Integer division finds the quarter's first month: for August (8 - 1) / 3 * 3 + 1 = 7, so the
    // range is 1 July to 30 September. The end is the day before the next quarter, which spares a
    // table of month lengths.
    auto kwartal = [](const QDate& d) {
        const QDate od(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
        return std::make_pair(od, od.addMonths(3).addDays(-1));
    };
    switch (indeks) {
    case 1:
        return std::make_pair(dzis, dzis);
    case 2:
        // On a Wednesday w is 4, so the range runs from 2 days back, Monday, to 4 days ahead,
        // Sunday.
        return std::make_pair(dzis.addDays(-w + 2), dzis.addDays(-w + 8));
    case 6:
        // The same days one week earlier: on a Wednesday, from 9 days back to 3 days back.
        return std::make_pair(dzis.addDays(-w - 5), dzis.addDays(-w + 1));
    case 3:
        // The last day is found as the day before the next month's first, so February and leap
        // years need no special case.
        return std::make_pair(poczatekMiesiaca, poczatekMiesiaca.addMonths(1).addDays(-1));
    case 7:
        return std::make_pair(poczatekMiesiaca.addMonths(-1), poczatekMiesiaca.addDays(-1));
    case 4:
        return kwartal(dzis);
    case 8:
        // Three months back always falls in the previous quarter, also across the year: from
        // February it reaches November, giving October to December. addMonths shortens a day the
        // target month lacks, so 31 May becomes the end of February and not a day in March.
        return kwartal(dzis.addMonths(-3));
    case 5:
        return std::make_pair(QDate(dzis.year(), 1, 1), QDate(dzis.year(), 12, 31));
    case 9:
        return std::make_pair(QDate(dzis.year() - 1, 1, 1), QDate(dzis.year() - 1, 12, 31));
    case 10:
        // Every date: a document of today (or of any later year) is in "all".
        return std::make_pair(QDate(1900, 1, 1), QDate(9999, 12, 31));
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- cash receipts and purchases

std::optional<double> KwotaFiltra(const QString& tekst)
{
    // An empty box counts as the amount 0, while a text that is not a number gives no value, so
    // the caller can tell the two apart.
    if (tekst.trimmed().isEmpty())
        return 0.0;
    double v = 0;
    if (!k7::tryReadTypedNumber(tekst, v))
        return std::nullopt;
    return v;
}

// Builds the cash receipt list. sortowanie is the index from SortowanieKPZTytulu; outside 0 to 4
// the statement gets no ORDER BY.
ZapytanieSql ZapytanieKP(const FiltrKP& f, int sortowanie)
{
    ZapytanieSql z;
    z.sql = QStringLiteral("SELECT * FROM KP");
    if (f.wlaczony) {
        static const char* const znaki[] = {"<", "=", ">"};
        // An index outside the three signs falls back to 2, ">", so the array is never read past
        // its end.
        const int p = f.porownanie >= 0 && f.porownanie <= 2 ? f.porownanie : 2;
        z.sql += QStringLiteral(" WHERE KWOTA ") + QLatin1String(znaki[p]) +
                 QStringLiteral(" :KWOTA AND Data >= :OD AND Data <= :DO AND UPPER(FAKTURA) LIKE :TEKST "
                                "ESCAPE '\\'");
        z.parametry[QStringLiteral("KWOTA")] = f.kwota;
        z.parametry[QStringLiteral("OD")] = f.od;
        z.parametry[QStringLiteral("DO")] = f.do_;
        // Upper case here matches UPPER(FAKTURA) in the statement. An empty text becomes %% and
        // lets through any receipt whose FAKTURA is not NULL.
        z.parametry[QStringLiteral("TEKST")] = WzorzecZawiera(f.tekst.toUpper());
    }
    // The order of entries must match the titles in SortowanieKPZTytulu. Sorting by length and
    // then by text puts "9" before "10", which plain text order would reverse.
    static const char* const porzadki[] = {
        " ORDER BY char_length(trim(ID)), trim(ID)", " ORDER BY FAKTURA", " ORDER BY KWOTA",
        " ORDER BY DATA, char_length(trim(ID)), trim(ID)", " ORDER BY MIEJSCE"};
    if (sortowanie >= 0 && sortowanie < 5)
        z.sql += QLatin1String(porzadki[sortowanie]);
    return z;
}

// Builds the purchase list: the date range applies whenever the filter is on, and an empty seller
// or contractor adds no condition. Outside 0 to 8, sortowanie adds no order.
ZapytanieSql ZapytanieZakupowych(const FiltrZakupowych& f, int sortowanie)
{
    ZapytanieSql z;
    z.sql = QStringLiteral("SELECT * FROM ZAKUPOWE");
    if (f.wlaczony) {
        z.sql += QStringLiteral(" WHERE DATA_WYST >= :OD AND DATA_WYST <= :DO");
        z.parametry[QStringLiteral("OD")] = f.od;
        z.parametry[QStringLiteral("DO")] = f.do_;
        if (!f.sprzedawca.isEmpty()) {
            z.sql += QStringLiteral(" AND ID_SPRZEDAWCY = :SPRZEDAWCA");
            z.parametry[QStringLiteral("SPRZEDAWCA")] = f.sprzedawca;
        }
        if (!f.kontrahent.isEmpty()) {
            z.sql += QStringLiteral(" AND ID_KONTRAHENTA = :KONTRAHENT");
            z.parametry[QStringLiteral("KONTRAHENT")] = f.kontrahent;
        }
    }
    // Parallel to the titles in SortowanieZakupowychZTytulu: entry 2, for example, sorts by
    // ZAMOWIENIE and belongs to the title "numer dokumentu". A new order needs its title at the
    // same position.
    static const char* const porzadki[] = {
        " ORDER BY char_length(trim(nr_faktury)), trim(nr_faktury)",
        " ORDER BY data_wyst,  char_length(trim(nr_faktury)), trim(nr_faktury)",
        " ORDER BY ZAMOWIENIE",
        " ORDER BY id_sprzedawcy",
        " ORDER BY id_kontrahenta",
        " ORDER BY netto",
        " ORDER BY wartoscVat",
        " ORDER BY brutto",
        " ORDER BY data_pl"};
    if (sortowanie >= 0 && sortowanie < 9)
        z.sql += QLatin1String(porzadki[sortowanie]);
    return z;
}

// ---------------------------------------------------------------- title clicks

const char* const PorzadekNumeru = "LPAD(CHAR_LENGTH(TRIM(NR_FAKTURY)), 3, '0') || TRIM(NR_FAKTURY)";
// One text key for date and then number. The day count is padded to six digits, so text order
// equals date order: 1 January 2000 is day 36526 and gives 036526. A missing date counts as 0 and
// sorts with the earliest. The number part puts its length first: 9/2020 gives 0069/2020 and
// 10/2020 gives 00710/2020, so 9 comes before 10.
const char* const PorzadekDatyINumeru =
    "LPAD(COALESCE(DATEDIFF(DAY FROM DATE '1899-12-30' TO DATA_WYST), 0), 6, '0') || "
    "LPAD(CHAR_LENGTH(TRIM(NR_FAKTURY)), 3, '0') || TRIM(NR_FAKTURY)";

// Translates a clicked column title into the ORDER BY text of the given list, from 0 for the basic
// one to 4 for corrections. An unknown list or title gives no value. Only texts from these tables
// are returned, never the title itself.
std::optional<QString> PorzadekTytulu(int lista, const QString& tytul)
{
    using Para = std::pair<const char*, const char*>;
    // The basic list's two natural orders are written as the single keys of their indexes (the same
    // order as "data_wyst, char_length(trim(nr_faktury)), trim(nr_faktury)"), so that the database reads
    // a large list in order instead of sorting it whole.
    static const Para podstawowa[] = {{"Nr faktury", PorzadekNumeru},  {"Data wyst.", PorzadekDatyINumeru},
                                      {"Sprzedawca", "id_sprzedawcy"}, {"Kontrahent", "id_kontrahenta"},
                                      {"Waluta ", "waluta"},           {"Wartość netto", "netto"},
                                      {"Wartość VAT", "wartoscVat"},   {"Wartość brutto", "brutto"},
                                      {"Termin płat.", "data_pl"},     {"Kurs [zł]", "kurs"}};
    // The proforma titles, like the basic ones, are compared exactly, including case and the space
    // at the end of "Waluta ". A changed grid title must be changed here too, or its click finds
    // no order.
    static const Para proforma[] = {{"Nr faktury", " char_length(trim(Nr_f_proforma)), trim(Nr_f_proforma) "},
                                    {"Data wyst.", "data_wyst"},
                                    {"Sprzedawca", "id_sprzedawcy"},
                                    {"Kontrahent", "id_kontrahenta"},
                                    {"Waluta ", "waluta"},
                                    {"Wartość netto", "netto"},
                                    {"Wartość VAT", "wartoscVat"},
                                    {"Wartość brutto", "brutto"},
                                    {"Termin płat.", "data_pl"},
                                    {"Kurs [zł]", "kurs"}};
    // The export and advance lists compare lower-cased titles. Their own titles "Data", "Kontrahent",
    // "Wartość brutto" (export) and "Waluta " (advance) sort by the column they show.
    static const Para eksportowa[] = {{"numer faktury invo.", " nr_f_expo "},
                                      {"data wyst.", " data_wyst "},
                                      {"data", " data_wyst "},
                                      {"sprzedawca", " id_sprzedawcy "},
                                      {"kupujący", " id_kontrahenta "},
                                      {"kontrahent", " id_kontrahenta "},
                                      {"odbiorca", " id_odbiorcy "},
                                      {"waluta", " waluta "},
                                      {"wartość", " brutto "},
                                      {"wartość brutto", " brutto "}};
    // The currency stands here with and without the closing space, because lower-casing the title
    // does not trim it.
    static const Para zaliczkowa[] = {{"numer faktury", " nr_f_zal "},
                                      {"data wyst.", " data_wyst "},
                                      {"sprzedawca", " id_sprzedawcy "},
                                      {"kontrahent", " id_kontrahenta "},
                                      {"waluta", " waluta "},
                                      {"waluta ", " waluta "},
                                      {"wartość netto", " netto "},
                                      {"wartość vat", " wartoscvat "},
                                      {"wartość brutto", " brutto "},
                                      {"termin płat.", " termin_pl "}};
    // Several keys end with a space that is part of the title compared; removing it would stop the
    // match. The reason for the correction is sorted without regard to case.
    static const Para korygujaca[] = {{"nr faktury koryg.", " nr_f_koryg "},
                                      {"data wyst.", " data_wyst "},
                                      {"netto ", " Netto "},
                                      {"wartość vat ", " wartoscvat "},
                                      {"brutto ", " Brutto "},
                                      {"nr faktury", " nr_faktury "},
                                      {"przyczyna korekty", " lower(przycz_kor) "}};
    // The texts are decoded as UTF-8 because titles such as "Wartość" contain Polish letters. The
    // first equal title wins.
    auto szukaj = [](const auto& tabela, const QString& t) -> std::optional<QString> {
        for (const auto& [tyt, porzadek] : tabela)
            if (t == QString::fromUtf8(tyt))
                return QString::fromUtf8(porzadek);
        return std::nullopt;
    };
    switch (lista) {
    case 0:
        return szukaj(podstawowa, tytul);
    case 1:
        return szukaj(proforma, tytul);
    case 2:
        return szukaj(eksportowa, tytul.toLower());
    case 3:
        return szukaj(zaliczkowa, tytul.toLower());
    case 4:
        return szukaj(korygujaca, tytul.toLower());
    default:
        return std::nullopt;
    }
}

// The position of the title is the sortowanie index of ZapytanieKP: "Kwota" is found at 2, which
// there sorts by KWOTA. Case does not matter, and an unknown title gives no value.
std::optional<int> SortowanieKPZTytulu(const QString& tytul)
{
    const QStringList t{QStringLiteral("numer kp"), QStringLiteral("numer faktury"), QStringLiteral("kwota"),
                        QStringLiteral("data"), QStringLiteral("miejsce wystawienia")};
    const int i = int(t.indexOf(tytul.toLower()));
    return i >= 0 ? std::optional<int>(i) : std::nullopt;
}

// Works the same way for ZapytanieZakupowych: "Termin płat." is found at 8 and sorts by data_pl.
std::optional<int> SortowanieZakupowychZTytulu(const QString& tytul)
{
    const QStringList t{
        QStringLiteral("numer faktury"), QStringLiteral("data wyst."),     QStringLiteral("numer dokumentu"),
        QStringLiteral("sprzedawca"),    QStringLiteral("kontrahent"),     QStringLiteral("wartość netto"),
        QStringLiteral("wartość vat"),   QStringLiteral("wartość brutto"), QStringLiteral("termin płat.")};
    const int i = int(t.indexOf(tytul.toLower()));
    return i >= 0 ? std::optional<int>(i) : std::nullopt;
}

// ---------------------------------------------------------------- deleting

QString PytanieUsuniecia(int n)
{
    // Polish changes the noun and the adjective with the count: one has its own sentence without a
    // number, 3 gives "3 wybrane pozycje" and 5 gives "5 wybranych pozycji".
    if (n == 1)
        return QStringLiteral("Czy na pewno usunąć wybraną pozycję ?");
    if (n >= 2 && n <= 4)
        return QStringLiteral("Czy na pewno usunąć %1 wybrane pozycje ?").arg(n);
    return QStringLiteral("Czy na pewno usunąć %1 wybranych pozycji ?").arg(n);
}

// Gives the header table and the item table of a sub-tab, each followed by its number column.
// Index 0 and unknown indexes mean the basic invoices.
RodzinaListy RodzinaPodzakladki(int podzakladka)
{
    switch (podzakladka) {
    case 1:
        return {QStringLiteral("FAKTURY_PROFORMA"), QStringLiteral("NR_F_PROFORMA"),
                QStringLiteral("WYST_POZYCJE_PROFORMA"), QStringLiteral("NR_F_PROFORMA")};
    case 2:
        return {QStringLiteral("FAKTURY_EXPO"), QStringLiteral("NR_F_EXPO"),
                QStringLiteral("WYST_POZYCJE_EXPO"), QStringLiteral("NR_F_EXPO")};
    case 3:
        return {QStringLiteral("FAKTURY_ZAL"), QStringLiteral("NR_F_ZAL"), QStringLiteral("WYST_POZYCJE_ZAL"),
                QStringLiteral("NR_F_ZAL")};
    case 4:
        return {QStringLiteral("FAKTURY_KORYG"), QStringLiteral("NR_F_KORYG"),
                QStringLiteral("WYST_POZYCJE_KORYG"), QStringLiteral("NR_F_KORYG")};
    case 5:
        return {QStringLiteral("ZAKUPOWE"), QStringLiteral("NR_FAKTURY"), QStringLiteral("POZYCJE_ZAK"),
                QStringLiteral("NR_FAKTURY")};
    default:
        return {QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"), QStringLiteral("WYST_POZYCJE"),
                QStringLiteral("NR_FAKTURY")};
    }
}

// The family whose headers the table holds.
static Rodzina RodzinaTabeli(const QString& tabela)
{
    // Compares the name with the header table of each family, case included. The names in
    // RodzinaPodzakladki must therefore equal those of TabeleDokumentu; a name that matches none
    // is treated as a purchase.
    for (const Rodzina r : {Rodzina::Faktura, Rodzina::Proforma, Rodzina::Zaliczkowa, Rodzina::Zakupowa,
                            Rodzina::Eksportowa, Rodzina::Korygujaca})
        if (TabeleDokumentu(r).naglowki == tabela)
            return r;
    return Rodzina::Zakupowa;
}

QString OdmowaUsunieciaZListy(k7::db::Connection& db, const RodzinaListy& r,
                              const QList<NazwanyDokument>& dokumenty)
{
    // A row whose number went to another document is told as such before the question; the deletion's
    // command asks again under its locks.
    const Rodzina rodzina = RodzinaTabeli(r.tabela);
    // The first refusal found is returned at once; an empty text means this check has no objection
    // and the numbers are checked next.
    if (const QString inny = OdmowaUsunieciaInnego(db, rodzina, dokumenty); !inny.isEmpty())
        return inny;
    QStringList numery;
    for (const NazwanyDokument& d : dokumenty)
        numery << d.numer;
    return OdmowaUsuniecia(db, rodzina, numery);
}

// Deletes the documents of one list. The family comes from the same lookup as in
// OdmowaUsunieciaZListy, so the check and the deletion concern the same tables.
void UsunDokumenty(k7::db::Connection& db, const RodzinaListy& r, const QList<NazwanyDokument>& dokumenty)
{
    UsunZapisaneDokumenty(db, RodzinaTabeli(r.tabela), dokumenty);
}

// Sets the invoice counter of the seller's numbering to the next free number after the highest one
// still stored. It gives no value when the seller has no numbering, when lowering the counter is
// not agreed to, or when nothing was written. Exceptions other than ObnizenieLicznika pass to the
// caller.
std::optional<NowyLicznik> PrzeliczLicznikFaktur(TForm_Engine_FireBird& e, const QString& sprzedawca,
                                                 const QDate& data,
                                                 const std::function<bool(const QString&)>& zgodaNaObnizenie)
{
    k7::db::Connection& db = *e.DB;
    const std::optional<QVariantList> numeracja =
        WierszZapytania(db,
                        QStringLiteral("SELECT n.ID_NUMERACJI FROM SPRZEDAWCY s JOIN NUMERACJE n ON "
                                       "n.ID_NUMERACJI = s.ID_NUMERACJI WHERE s.IDENT = ?"),
                        {sprzedawca}, 1);
    if (!numeracja)
        return std::nullopt;
    const QVariant id = numeracja->value(0);
    NowyLicznik nowy;
    // Worked out under the numbering row's lock: no save of another desk numbers from the row meanwhile, so
    // the highest number read is still the highest when the counter is set.
    const auto wylicz = [&](const QVariantMap& teraz) {
        // The pattern is taken from the row handed to the callback, not read beforehand, so the
        // count and the new number use the same one. Each run overwrites nowy, so a repeated
        // attempt leaves nothing of the previous one.
        nowy.wzor = teraz.value(QStringLiteral("FORMAT")).toString();
        // Every stored invoice number counts, whatever the list shows: the ordinary series of this
        // numbering (numbers built from the pattern and this period's date, without a kind suffix).
        int najwyzszy = 0;
        // Selects by numbering and not by seller, because sellers who share a numbering also share
        // its counter.
        for (const QVariantList& w : WierszeZapytania(
                 db,
                 QStringLiteral("SELECT f.NR_FAKTURY FROM FAKTURY f JOIN SPRZEDAWCY s ON s.IDENT = "
                                "f.ID_SPRZEDAWCY WHERE s.ID_NUMERACJI = ?"),
                 {id}, 1)) {
            const QString nr = w.value(0).toString();
            const int c = LicznikZNumeru(nr, nowy.wzor);
            // The number is built again from the counter and must come out identical; one from
            // another period or with a suffix does not, and is passed over. Counters 3, 7 and 5
            // leave 7, so the search below starts at 8; with no match it starts at 1.
            if (c > najwyzszy && numer_faktury(c, data, nowy.wzor) == nr)
                najwyzszy = c;
        }
        // Stepped past a number any stored document holds or names.
        nowy.licznik = WolnyLicznik(db, QStringLiteral("AKTUALNY_NUMER"), najwyzszy + 1, data, nowy.wzor, {});
        return QVariantMap{{QStringLiteral("AKTUALNY_NUMER"), nowy.licznik}};
    };
    QVariantMap zapisany;
    bool zgoda = false;
    // The first attempt runs without consent. If the counter would go down, ObnizenieLicznika
    // brings the question here; after a yes the whole calculation runs again, since the stored
    // numbers may have changed while the user was answering.
    for (;;) {
        try {
            // Another desk's save is waited for no longer than the lock timeout.
            zapisany = ZapiszPolaNumeracji(
                db, id, wylicz,
                QStringLiteral("Dokumenty zostały usunięte, ale licznik numeracji nie został przeliczony; "
                               "następny numer zaproponuje zapis dokumentu."),
                zgoda, data);
            break;
        } catch (const ObnizenieLicznika& o) {
            // Without a callback there is nobody to ask, which counts as a refusal.
            if (!zgodaNaObnizenie || !zgodaNaObnizenie(o.tekst))
                return std::nullopt;
            zgoda = true;
        }
    }
    // An open numbering dataset still holds the row as read earlier, so it is read again; a closed
    // one is left closed.
    if (e.Numeracje->isActive())
        e.Numeracje->refresh();
    if (zapisany.isEmpty())
        return std::nullopt;
    return nowy;
}

// ---------------------------------------------------------------- amounts

double SumaZaliczek(const QString& poprzednia,
                    const std::function<std::optional<std::pair<double, QString>>(const QString&)>& wiersz)
{
    // Follows a chain of documents: wiersz gives the amount of one and the name of the one before
    // it. If A gives 100 and names B, and B gives 50 and names nothing further, the sum is 150.
    // The chain ends where wiersz has no row.
    double suma = 0;
    QSet<QString> odwiedzone;
    QString ogniwo = poprzednia;
    // Each name is visited once. If A names B and B names A again, the loop stops after both,
    // instead of running forever or counting an amount twice.
    while (!odwiedzone.contains(ogniwo)) {
        odwiedzone.insert(ogniwo);
        const auto w = wiersz(ogniwo);
        if (!w)
            break;
        // An empty name is looked up too, but its amount does not count.
        if (!ogniwo.isEmpty())
            suma += w->first;
        ogniwo = w->second;
    }
    return suma;
}
