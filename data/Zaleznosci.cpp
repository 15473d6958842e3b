/*
 * Works out which stored documents build on a given one, and refuses a save or a deletion that
 * would change what they were counted from. CzytajZaleznosci gathers them by number and turns them
 * into flags for the frozen parts and a reason for the user; OdmowaUsuniecia and
 * SprawdzZmianeZapisanego both decide from its result. A refused save is thrown as OdmowaZapisu,
 * while a refused deletion comes back as text. The look-ups by number run over one table,
 * wskazania, which also feeds the check of a new number and the search for references that name no
 * document. Within a transaction, SprawdzZmianeZapisanego locks the header rows before it reads
 * the dependencies, so that its answer still holds when the save goes on.
 */
#include "data/Zaleznosci.h"

#include "data/Blokady.h"
#include "data/Korekty.h"
#include "data/OdnowaLancucha.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisWTransakcji.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"

#include <QLocale>

#include <cmath>
#include <map>
#include <set>

namespace {

using k7::db::Connection;

// Amounts count as equal when they differ by less than half a grosz, since doubles that stand for
// the same sum may differ in their last bits: 10.00 and 10.004 are the same, 10.00 and 10.01 are
// not.
bool rozne(double a, double b)
{
    return std::abs(a - b) >= 0.005;
}

// The tables whose column names another document's number, each only where the database has it (a file
// of an older release may lack the receipts' table).
struct Wskazanie
{
    const char* tabela;
    const char* kolumna; // the number it names
    const char* numer;   // its own number
    const char* rodzaj;  // what the user calls it
};
// CzytajZaleznosci picks these rows by index (0 corrections, 1 receipts, 2 advances, 3 notes), so
// their order must stay. The functions that loop over the table take up a new row by themselves,
// but CzytajZaleznosci needs a look-up of its own for it.
constexpr Wskazanie wskazania[] = {
    {"FAKTURY_KORYG", "NR_FAKTURY", "NR_F_KORYG", "korekta"},
    {"KP", "FAKTURA", "ID", "wpłata KP"},
    {"FAKTURY_ZAL", "NR_POD", "NR_F_ZAL", "faktura zaliczkowa"},
    {"FAKTURY_NOTY", "NR_FAKTURY", "NR_NOTY", "nota"},
};

// Asked before a table is named in SQL, because a statement that names a missing table fails as a
// whole.
bool jestTabela(Connection& db, const char* tabela)
{
    return db.tableInfo(QLatin1String(tabela)).exists;
}

// The query must take one parameter and return one column. Blank numbers and repeats are dropped
// and the query's order is kept, so callers can take first() or last() once the list is known not
// to be empty.
QStringList numery(Connection& db, const QString& sql, const QString& numer)
{
    QStringList wynik;
    for (const QVariantList& w : WierszeZapytania(db, sql, {numer}, 1))
        if (const QString nr = w[0].toString().trimmed(); !nr.isEmpty() && !wynik.contains(nr))
            wynik << nr;
    return wynik;
}

// A missing table gives the same empty list as a table with no matching row. The result is sorted
// by number, not by order of issue, which is enough for listing; where the order of corrections
// matters, CzytajZaleznosci takes it from KorektyDokumentu.
QStringList wskazujace(Connection& db, const Wskazanie& w, const QString& numer)
{
    if (!jestTabela(db, w.tabela))
        return {};
    // Table and columns come from the table above, never from input.
    return numery(db,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                      .arg(QLatin1String(w.numer), QLatin1String(w.tabela), QLatin1String(w.kolumna)),
                  numer);
}

// "korekta 1/KOR" or "korekty 1/KOR, 2/KOR".
QString wymien(const QString& jedna, const QString& wiele, const QStringList& numery)
{
    // An empty list would give the plural word with nothing after it, so callers test for that
    // first.
    return (numery.size() == 1 ? jedna : wiele) + QLatin1Char(' ') + numery.join(QStringLiteral(", "));
}

// What builds on it, as the user reads it: "korekta 1/KOR, wpłata KP 3 i nota 2/N".
QString opisZaleznych(const ZaleznosciDokumentu& z)
{
    QStringList czesci;
    if (!z.korekty.isEmpty())
        czesci << wymien(QStringLiteral("korekta"), QStringLiteral("korekty"), z.korekty);
    if (!z.wplaty.isEmpty())
        czesci << wymien(QStringLiteral("wpłata KP"), QStringLiteral("wpłaty KP"), z.wplaty);
    if (!z.zaliczki.isEmpty())
        czesci << wymien(QStringLiteral("faktura"), QStringLiteral("faktury"), z.zaliczki) +
                      QStringLiteral(" wystawiona po niej w łańcuchu zaliczek");
    // The final settlement may be the very next member of the chain, and then it is already among
    // zaliczki; without this test it would be named twice.
    if (!z.koncowa.isEmpty() && !z.zaliczki.contains(z.koncowa))
        czesci << QStringLiteral("faktura końcowa %1").arg(z.koncowa);
    if (!z.noty.isEmpty())
        czesci << wymien(QStringLiteral("nota"), QStringLiteral("noty"), z.noty);
    if (!z.wydane.empty())
        czesci << QStringLiteral("wydanie towaru (wydrukowana specyfikacja)");
    // Covers the empty list too, for which takeLast() below would not be allowed.
    if (czesci.size() <= 1)
        return czesci.join(QString());
    // The last part is joined with "i" and the others with commas: parts a, b, c give "a, b i c".
    const QString ostatnia = czesci.takeLast();
    return czesci.join(QStringLiteral(", ")) + QStringLiteral(" i ") + ostatnia;
}

// The common form to which stored rows and the lines of a document in memory are both brought, so
// that inneLinie can compare them field by field.
struct Linia
{
    QString nazwa, vat;
    double ilosc = 0, netto = 0, kwotaVat = 0, brutto = 0;
};

// `tylkoKwoty`: a correction's later ones read its rates and amounts alone, not how its lines are named.
bool inneLinie(const std::vector<Linia>& a, const std::vector<Linia>& b, bool tylkoKwoty = false)
{
    if (a.size() != b.size())
        return true;
    // Lines are compared by position, so two lines that swap places count as a change. Quantities
    // get a much finer tolerance than amounts, as they are not limited to whole hundredths: 1.001
    // against 1.002 is a change of quantity, though the same gap between two amounts would be
    // ignored.
    for (size_t i = 0; i < a.size(); ++i)
        if ((!tylkoKwoty && (a[i].nazwa != b[i].nazwa || std::abs(a[i].ilosc - b[i].ilosc) >= 1e-6)) ||
            a[i].vat != b[i].vat || rozne(a[i].netto, b[i].netto) || rozne(a[i].kwotaVat, b[i].kwotaVat) ||
            rozne(a[i].brutto, b[i].brutto))
            return true;
    return false;
}

// The stored lines of a document, in their order.
std::vector<Linia> zapisaneLinie(Connection& db, const QString& tabela, const QString& kolumna, const QString& numer)
{
    // The order by LP is what lets inneLinie match the lines by position. A NULL amount reads as 0
    // and a NULL name as empty text.
    std::vector<Linia> wynik;
    // Table and column come from the family's tables, never from input.
    for (const QVariantList& l : WierszeZapytania(
             db,
             QStringLiteral("SELECT NAZWA, VAT, ILOSC, NETTO, KWOTAVAT, BRUTTO FROM %1 WHERE %2 = ? ORDER BY LP")
                 .arg(tabela, kolumna),
             {numer}, 6))
        wynik.push_back({l[0].toString().trimmed(), l[1].toString().trimmed(), l[2].toDouble(), l[3].toDouble(),
                         l[4].toDouble(), l[5].toDouble()});
    return wynik;
}

// Trims names and rates exactly as zapisaneLinie does; otherwise trailing blanks on one side would
// pass for a change.
std::vector<Linia> linieDokumentu(const Dokument& d)
{
    std::vector<Linia> wynik;
    for (const PozycjaDokumentu& p : d.pozycje)
        wynik.push_back({p.nazwa.trimmed(), p.vat.trimmed(), p.ilosc, p.netto, p.kwotaVat, p.brutto});
    return wynik;
}

// The final settlement that reads a correction of `korygowana`: the one closing its chain when
// `korygowana` is an advance (not the final itself); empty otherwise. An invoice costs one look-up.
QString koncowaNadKorekta(Connection& db, const QString& korygowana)
{
    const std::optional<QVariantList> z = WierszZapytania(
        db, QStringLiteral("SELECT COALESCE(KONCOWA, 0) FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?"), {korygowana}, 1);
    // No row means that the number is not an advance's, and 1 means that it is the final
    // settlement itself. A NULL in KONCOWA is read as 0, so such an advance goes on to the look-up
    // of its chain.
    if (!z || (*z)[0].toInt() == 1)
        return QString();
    return KoncowaPoZaliczce(db, korygowana);
}

// Empty, NULL and "PLN" in any letter case all become "zł", so a document stored without a
// currency and saved again with PLN does not look changed. Other codes are kept as written, so
// "eur" and "EUR" differ.
QString walutaTekst(const QVariant& v)
{
    const QString w = v.toString().trimmed();
    return w.isEmpty() || w.compare(QLatin1String("PLN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("zł") : w;
}

// A missing rate and a rate of 0 both count as 1, so that a row stored with 0 equals a document
// that carries no rate.
double kursLiczba(const QVariant& v)
{
    return v.isNull() || v.toDouble() == 0 ? 1.0 : v.toDouble();
}

// Only the exact word "brutto" means gross; empty, NULL or any other text counts as net, so an old
// row without a value equals a document counted from net.
QString liczOdTekst(const QString& l)
{
    return l.trimmed() == QLatin1String("brutto") ? QStringLiteral("brutto") : QStringLiteral("netto");
}

} // namespace

// Works in two steps: first it collects the dependents, then it derives from them the flags
// (pozycje, wplacono, waluta, numer) and the sentences of powod, one to a line.
// SprawdzZmianeZapisanego takes an empty powod to mean that nothing is restricted, so a new flag
// must come with a sentence. A blank number or a purchase gives an empty result.
ZaleznosciDokumentu CzytajZaleznosci(Connection& db, Rodzina rodzina, const QString& numer)
{
    ZaleznosciDokumentu z;
    const QString nr = numer.trimmed();
    if (nr.isEmpty() || rodzina == Rodzina::Zakupowa)
        return z;
    if (rodzina == Rodzina::Korygujaca) {
        // Later corrections of the same document start from the state this one left.
        const QStringList korygowana =
            numery(db, QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?"), nr);
        if (!korygowana.isEmpty()) {
            // Turns true at this correction's own entry, after that entry has been tested, so only
            // those behind it are collected: with 1/KOR, 2/KOR and 3/KOR, asking for 2/KOR gives
            // 3/KOR. Setting it before the test would make the correction depend on itself.
            bool po = false;
            for (const KorektaDokumentu& k : KorektyDokumentu(db, korygowana.first())) {
                if (po)
                    z.korekty << k.numer;
                po = po || k.numer == nr;
            }
            z.koncowa = koncowaNadKorekta(db, korygowana.first());
        }
    } else {
        z.korekty = wskazujace(db, wskazania[0], nr);
        z.zaliczki = wskazujace(db, wskazania[2], nr);
        // zaliczki holds only the members that name this advance directly, while the final
        // settlement may stand several members further on, so it is looked up separately.
        if (rodzina == Rodzina::Zaliczkowa)
            z.koncowa = KoncowaPoZaliczce(db, nr);
    }
    z.wplaty = wskazujace(db, wskazania[1], nr);
    z.noty = wskazujace(db, wskazania[3], nr);
    // Issued quantities are summed by the name of the goods, not kept by line, as
    // SprawdzZmianeZapisanego adds up the document's lines the same way: issued lines of 2 and 3
    // give 5, which a single line of 5 still covers. A database without the WYDANO column skips
    // this.
    if (rodzina == Rodzina::Faktura && db.tableInfo(QStringLiteral("WYST_POZYCJE")).column(QStringLiteral("WYDANO")))
        for (const QVariantList& w : WierszeZapytania(db,
                                                      QStringLiteral("SELECT NAZWA, SUM(ILOSC) FROM WYST_POZYCJE "
                                                                     "WHERE NR_FAKTURY = ? AND WYDANO = 1 GROUP BY "
                                                                     "NAZWA ORDER BY NAZWA"),
                                                      {nr}, 2))
            z.wydane.emplace_back(w[0].toString().trimmed(), w[1].toDouble());

    const QString kto = opisZaleznych(z);
    QStringList powody;
    // Only the lines of a correction are frozen here. Both reasons may hold at once for a
    // correction of an advance, and each then adds its own sentence.
    if (rodzina == Rodzina::Korygujaca) {
        if (!z.korekty.isEmpty()) {
            z.pozycje = true;
            powody << QStringLiteral("Po tej korekcie wystawiono %1, która liczy od jej stanu: pozycji korekty nie "
                                     "można zmienić — popraw ostatnią korektę (%2), wystawiając nową korektę. "
                                     "Przyczynę i uwagi można zmienić.")
                          .arg(wymien(QStringLiteral("korektę"), QStringLiteral("korekty"), z.korekty),
                               z.korekty.last());
        }
        if (!z.koncowa.isEmpty()) {
            z.pozycje = true;
            powody << QStringLiteral("Zaliczkę rozlicza już faktura końcowa %1, która liczy od stanu po tej "
                                     "korekcie: korekty nie można zmienić ani usunąć — skoryguj fakturę końcową. "
                                     "Przyczynę i uwagi można zmienić.")
                          .arg(z.koncowa);
        }
    } else if ((rodzina == Rodzina::Faktura || rodzina == Rodzina::Zaliczkowa) &&
               (!z.korekty.isEmpty() || !z.wplaty.isEmpty())) {
        // waluta stands for the currency and its rate, and for an invoice also for the choice of
        // counting from net or gross. The number is frozen further down, together with the other
        // families'.
        z.pozycje = z.waluta = true;
        // An advance's corrections split its amount received over the rates as corrected.
        z.wplacono = rodzina == Rodzina::Zaliczkowa && !z.korekty.isEmpty();
        powody << (z.wplacono ? QStringLiteral("Na tej fakturze opiera się %1: pozycji, kwot, kwoty wpłaty, waluty, "
                                               "kursu i numeru nie można zmienić — wystaw korektę.")
                              : QStringLiteral("Na tej fakturze opiera się %1: pozycji, kwot, waluty, kursu i "
                                               "numeru nie można zmienić — wystaw korektę."))
                      .arg(kto);
    }
    if (!z.koncowa.isEmpty() && rodzina == Rodzina::Zaliczkowa) {
        // The final settlement states what was received, in złoty at this advance's rate.
        z.pozycje = z.wplacono = z.waluta = true;
        powody << QStringLiteral("Zaliczkę rozlicza już faktura końcowa %1: kwoty wpłaty, pozycji, waluty i kursu "
                                 "nie można zmienić — skoryguj fakturę końcową.")
                      .arg(z.koncowa);
    }
    // Issued goods do not set pozycje: lines may still change as long as the quantity of each
    // issued item does not fall below what was issued, which SprawdzZmianeZapisanego checks last.
    if (!z.wydane.empty())
        powody << QStringLiteral("Do tej faktury wydano towar (wydrukowana specyfikacja wydania podaje jej numer): "
                                 "faktury nie można usunąć ani zmienić jej numeru, a ilości nie mogą spaść poniżej "
                                 "wydanych — zwrot towaru zapisz korektą faktury.");
    // Whatever names it names it by its number (a later correction or a final settlement reads a
    // correction's figures alone).
    if (!z.puste() && (rodzina != Rodzina::Korygujaca || !z.wplaty.isEmpty() || !z.noty.isEmpty())) {
        z.numer = true;
        // Reached when something names the document but no branch above had a sentence for it,
        // such as an invoice with nothing but a note. Without it the number would be frozen with
        // an empty powod, and the check of a save would return before it looked at the flag.
        if (powody.isEmpty())
            powody << QStringLiteral("Na tym dokumencie opiera się %1: numeru nie można zmienić.").arg(kto);
    }
    z.powod = powody.join(QLatin1Char('\n'));
    return z;
}

// Collects the rows of all the documents first and hands them to one Zablokuj call. Locking them
// one by one in the order of the list could make two workstations with opposite lists wait for
// each other.
Zablokowane ZablokujNaglowki(Connection& db, Rodzina rodzina, const QList<NazwanyDokument>& dokumenty)
{
    Blokady b;
    for (const NazwanyDokument& d : dokumenty) {
        const QString nr = d.numer.trimmed();
        if (nr.isEmpty())
            continue;
        // A correction builds on the document it corrects (an invoice or an advance), an advance on its
        // previous member; a number no row holds has nothing to lock. A purchase builds on nothing.
        QString sql;
        if (rodzina == Rodzina::Korygujaca)
            sql = QStringLiteral("SELECT COALESCE(NR_FAKTURY, '') FROM FAKTURY_KORYG WHERE NR_F_KORYG = ?");
        else if (rodzina == Rodzina::Zaliczkowa)
            sql = QStringLiteral("SELECT COALESCE(NR_POD, '') FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?");
        if (!sql.isEmpty()) {
            const std::optional<QVariantList> w = WierszZapytania(db, sql, {nr}, 1);
            if (!w)
                continue;
            if (const QString pod = (*w)[0].toString().trimmed(); !pod.isEmpty()) {
                // A correction stores only the number it corrects, not the family, so both are
                // asked for: a correction of 5/Z adds 5/Z as an invoice and 5/Z as an advance. The
                // line after this one runs for both families on purpose, as an advance's previous
                // member is an advance too.
                if (rodzina == Rodzina::Korygujaca)
                    b.naglowki.push_back({Rodzina::Faktura, pod});
                b.naglowki.push_back({Rodzina::Zaliczkowa, pod});
            }
        }
        // Only the named document carries an identity; the rows it builds on are added by number
        // alone.
        b.naglowki.push_back({rodzina, nr, d.tozsamosc});
    }
    return Zablokuj(db, b);
}

// For callers that know only numbers: no identity is passed along, and the result saying which
// rows are held is dropped.
void ZablokujNaglowki(Connection& db, Rodzina rodzina, const QStringList& numery)
{
    QList<NazwanyDokument> dokumenty;
    for (const QString& n : numery)
        dokumenty.append({n, std::nullopt});
    ZablokujNaglowki(db, rodzina, dokumenty);
}

// Returns an empty text when every document may go. One refusal is enough to stop the whole
// selection, so the caller must delete nothing when text comes back; all refused documents are
// listed in it. Each number is judged by itself, so a dependent that is in the same selection
// still counts.
QString OdmowaUsuniecia(Connection& db, Rodzina rodzina, const QStringList& numery)
{
    QStringList odmowy;
    for (const QString& numer : numery) {
        const ZaleznosciDokumentu z = CzytajZaleznosci(db, rodzina, numer);
        if (z.puste())
            continue;
        // The two special texts for corrections speak only of later corrections or the final
        // settlement. With a receipt or a note in play they would leave something out, so the
        // general text is used. The final settlement is tested first, as undoing the last
        // correction would not help once the advance is settled.
        const bool tylkoKorekty = z.wplaty.isEmpty() && z.noty.isEmpty();
        if (rodzina == Rodzina::Korygujaca && !z.koncowa.isEmpty() && tylkoKorekty)
            odmowy << QStringLiteral("Korekty %1 nie można usunąć: faktura końcowa %2 rozlicza zaliczkę według "
                                     "stanu po tej korekcie.\nAby zmienić zamówienie, skoryguj fakturę końcową %2.")
                          .arg(numer.trimmed(), z.koncowa);
        else if (rodzina == Rodzina::Korygujaca && !z.korekty.isEmpty() && tylkoKorekty)
            odmowy << QStringLiteral("Korekty %1 nie można usunąć: po niej wystawiono %2 tego samego dokumentu, "
                                     "która liczy od jej stanu.\nAby ją usunąć, popraw lub usuń najpierw ostatnią "
                                     "korektę (%3).")
                          .arg(numer.trimmed(), opisZaleznych(z), z.korekty.last());
        else if (!z.wydane.empty())
            odmowy << QStringLiteral("Faktury %1 nie można usunąć: opiera się na niej %2, a wydrukowana specyfikacja "
                                     "wydania podaje jej numer.\nZwrot towaru lub anulowanie sprzedaży zapisz "
                                     "korektą faktury.")
                          .arg(numer.trimmed(), opisZaleznych(z));
        else
            odmowy << QStringLiteral("Dokumentu %1 nie można usunąć: opiera się na nim %2.\nAby go usunąć, usuń "
                                     "najpierw korekty i wpłaty, potem dokumenty wystawione po nim — od ostatniego.")
                          .arg(numer.trimmed(), opisZaleznych(z));
    }
    if (odmowy.isEmpty())
        return QString();
    // Only a selection of several documents needs to be told that none was deleted, including
    // those that had no refusal of their own.
    const QString wstep = numery.size() > 1
                              ? QStringLiteral("Żaden z zaznaczonych dokumentów nie został usunięty.\n\n")
                              : QString();
    return wstep + odmowy.join(QStringLiteral("\n\n"));
}

// Compares the document about to be saved with the row stored under zapisany, the number it had
// before, and throws at the first frozen part that differs. Otherwise it returns the dependencies
// found.
ZaleznosciDokumentu SprawdzZmianeZapisanego(Connection& db, const Dokument& d, const QString& zapisany)
{
    if (d.rodzina == Rodzina::Zakupowa)
        return {};
    const TabeleRodziny& t = TabeleDokumentu(d.rodzina);
    const QString stary = zapisany.trimmed();
    // Comes before the stored row is looked up, so it also covers a new document, whose zapisany
    // matches no row. A document that keeps its number skips it, since its own dependents name
    // that number rightly.
    if (d.naglowek.numer.trimmed() != stary)
        SprawdzNowyNumer(db, d.naglowek.numer);
    const k7::db::TableInfo& naglowki = db.tableInfo(t.naglowki);
    // Columns the family's table lacks are replaced by NULL in the query, so the four values keep
    // their positions. The same flags then switch off the comparisons, as a NULL would otherwise
    // read as 0 or "zł" and look like a change.
    const bool zWaluta = naglowki.column(QStringLiteral("WALUTA")) && naglowki.column(QStringLiteral("KURS"));
    const bool zLiczOd = naglowki.column(QStringLiteral("LICZOD")) != nullptr;
    const bool zWplacono = naglowki.column(QStringLiteral("WPLACONO")) != nullptr;
    // Table and columns come from the family's tables, never from input.
    const QString sqlNaglowka =
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?")
            .arg(zWaluta ? QStringLiteral("WALUTA") : QStringLiteral("NULL"),
                 zWaluta ? QStringLiteral("KURS") : QStringLiteral("NULL"),
                 zLiczOd ? QStringLiteral("LICZOD") : QStringLiteral("NULL"),
                 zWplacono ? QStringLiteral("WPLACONO") : QStringLiteral("NULL"), t.naglowki, t.kolumnaNumeru);
    std::vector<QVariantList> w = WierszeZapytania(db, sqlNaglowka, {stary}, 4);
    if (w.empty())
        return {}; // nothing stored is written over: a new row, whose number SprawdzNowyNumer answers for
    // The rule is read under the lock of the row written over and of those it builds on: another
    // workstation's document built on it meanwhile is then seen here, or waits for this one.
    if (db.inTransaction())
        ZablokujNaglowki(db, d.rodzina, {stary});
    const ZaleznosciDokumentu z = CzytajZaleznosci(db, d.rodzina, stary);
    if (z.powod.isEmpty())
        return z;
    // What it is compared with, as the lock holds it.
    if (db.inTransaction())
        w = WierszeZapytania(db, sqlNaglowka, {stary}, 4);
    // The row may have been deleted by another workstation between the first read and the lock,
    // and then there is nothing left to compare with.
    if (w.empty())
        return {};
    // Always throws, so the checks below run only while no difference has been found. The text
    // ends with powod, which tells the user what stands in the way.
    const auto odmowa = [&](const QString& co) {
        throw OdmowaZapisu(QStringLiteral("Dokument %1 nie został zapisany: %2.\n\n%3").arg(stary, co, z.powod));
    };
    if (z.numer && d.naglowek.numer.trimmed() != stary)
        odmowa(QStringLiteral("zmieniono jego numer na %1").arg(d.naglowek.numer.trimmed()));
    if (z.waluta) {
        const QString przed = walutaTekst(w[0][0]), po = walutaTekst(d.naglowek.waluta);
        if (zWaluta && przed != po)
            odmowa(QStringLiteral("zmieniono walutę z %1 na %2").arg(przed, po));
        // The currencies are equal by now. For złoty the rate has no meaning and is not compared,
        // so a stored 0 against a new 1 or 4.30 is no change.
        if (zWaluta && przed != QLatin1String("zł") &&
            std::abs(kursLiczba(w[0][1]) - kursLiczba(d.naglowek.kurs ? QVariant(*d.naglowek.kurs) : QVariant())) >=
                1e-6)
            odmowa(QStringLiteral("zmieniono kurs waluty"));
        if (zLiczOd && d.rodzina == Rodzina::Faktura &&
            liczOdTekst(w[0][2].toString()) != liczOdTekst(d.naglowek.liczOd))
            odmowa(QStringLiteral("zmieniono sposób liczenia (od netto / od brutto)"));
    }
    if (z.wplacono && zWplacono && rozne(w[0][3].toDouble(), d.naglowek.wplacono))
        odmowa(QStringLiteral("zmieniono kwotę wpłaty zaliczki"));
    // For a correction only the rates and amounts are compared, so its line names and quantities
    // may still be edited after a later correction.
    if (z.pozycje && inneLinie(zapisaneLinie(db, t.pozycje, t.kolumnaNumeru, stary), linieDokumentu(d),
                               d.rodzina == Rodzina::Korygujaca))
        odmowa(QStringLiteral("zmieniono jego pozycje lub kwoty"));
    // The packing list the customer signed states what left the warehouse.
    for (const auto& [nazwa, wydano] : z.wydane) {
        // The same goods may stand on several lines, so their quantities are added up: with 5
        // issued, lines of 2 and 3 pass and lines of 2 and 2 are refused. Goods that were renamed
        // or removed add up to 0 and are refused as well.
        double ilosc = 0;
        for (const PozycjaDokumentu& p : d.pozycje)
            if (p.nazwa.trimmed() == nazwa)
                ilosc += p.ilosc;
        if (ilosc < wydano - 1e-6)
            odmowa(QStringLiteral("ilość towaru „%1” zmniejszono do %2, a wydano %3")
                       .arg(nazwa, QLocale(QLocale::Polish).toString(ilosc, 'g', 12),
                            QLocale(QLocale::Polish).toString(wydano, 'g', 12)));
    }
    return z;
}

// Checks a document that joins an existing chain: an advance against its previous member and the
// final settlement, a correction of an advance against the final settlement. Other families pass
// at once.
void SprawdzNowyCzlon(Connection& db, const Dokument& d)
{
    const QString nr = d.naglowek.numer.trimmed();
    if (d.rodzina == Rodzina::Zaliczkowa) {
        // The advances of the chain are locked before anything is read of it, in the one order of every
        // command: another workstation's deletion of the previous member, or a change of any of them, comes
        // before or after this save, never between. The previous member's row says whether it is stored.
        if (const QString pod = d.naglowek.nrPoprzedniej.trimmed(); !pod.isEmpty() && db.inTransaction()) {
            // Walks from the previous member back to the start of the chain: for 3/Z that follows
            // 2/Z that follows 1/Z it returns all three. The depth limit of 1000 ends the walk
            // even if rows point at each other in a circle, and DISTINCT then removes the repeats.
            static const QString lancuch = QStringLiteral(
                "WITH RECURSIVE L (N, POD, G) AS (SELECT NR_F_ZAL, NR_POD, 1 FROM FAKTURY_ZAL WHERE NR_F_ZAL = ? "
                "UNION ALL SELECT Z.NR_F_ZAL, Z.NR_POD, L.G + 1 FROM FAKTURY_ZAL Z JOIN L ON Z.NR_F_ZAL = L.POD "
                "WHERE L.G < 1000) SELECT DISTINCT N FROM L");
            // The previous member is listed before the query runs, so that it is asked for even
            // when the query finds no row; trzyma then answers whether it was really there to
            // lock.
            Blokady b{.naglowki = {{Rodzina::Zaliczkowa, pod}}};
            for (const QVariantList& w : WierszeZapytania(db, lancuch, {pod}, 1))
                b.naglowki.push_back({Rodzina::Zaliczkowa, w[0].toString()});
            const bool zablokowana = Zablokuj(db, b).trzyma(Rodzina::Zaliczkowa, pod);
            if (!zablokowana)
                throw OdmowaZapisu(QStringLiteral("Faktura zaliczkowa %1 już nie istnieje: została w międzyczasie "
                                                  "usunięta na innym stanowisku.\nNie zapisano: faktura %2.")
                                       .arg(pod, nr));
            // A locked row proves only that the number exists, not that it is still the same
            // document, so its identity is compared as well, once the lock keeps the row from
            // changing.
            SprawdzTozsamosc(db, Rodzina::Zaliczkowa, pod, d.tozsamoscPodstawy,
                             QStringLiteral("faktura %1").arg(nr));
        }
        // The final settlement is the document that does the settling, and one without lines
        // brings no amounts that could alter it.
        if (d.naglowek.koncowa == 1 || d.pozycje.empty())
            return;
        if (const QString koncowa = KoncowaPoZaliczce(db, nr); !koncowa.isEmpty())
            throw OdmowaZapisu(
                QStringLiteral(
                    "Faktura zaliczkowa %1 jest już rozliczona fakturą końcową %2, która liczy od jej "
                    "kwot: kwot zaliczki nie można już zmienić.\nAby zmienić zamówienie, skoryguj "
                    "fakturę końcową.")
                    .arg(nr, koncowa));
        return;
    }
    if (d.rodzina != Rodzina::Korygujaca)
        return;
    const QString korygowana = d.naglowek.nrKorygowanej.trimmed();
    // Empty for a correction of an ordinary invoice and for an advance not settled yet; both are
    // free to change amounts.
    const QString koncowa = koncowaNadKorekta(db, korygowana);
    if (koncowa.isEmpty())
        return;
    // Its header is inserted already, without a place among the corrections (which sorts it first): the
    // order it restates or changes is the one the advance's other corrections left.
    std::vector<KorektaDokumentu> wczesniejsze = KorektyDokumentu(db, korygowana);
    // Without this, the first correction of an advance would find itself as the only entry, and
    // its own lines would be taken for the state before it.
    std::erase_if(wczesniejsze, [&](const KorektaDokumentu& k) { return k.numer == nr; });
    // The state before this correction: the advance's own lines when it is the first one,
    // otherwise the lines of the last earlier correction. A third correction is thus compared with
    // the second, not with the advance.
    const std::vector<Linia> przed =
        wczesniejsze.empty()
            ? zapisaneLinie(db, QStringLiteral("WYST_POZYCJE_ZAL"), QStringLiteral("NR_F_ZAL"), korygowana)
            : zapisaneLinie(db, QStringLiteral("WYST_POZYCJE_KORYG"), QStringLiteral("NR_F_KORYG"),
                            wczesniejsze.back().numer);
    // Names and quantities are left out of the comparison, so a correction that changes only those
    // still goes through after the settlement.
    if (!inneLinie(przed, linieDokumentu(d), true))
        return;
    throw OdmowaZapisu(QStringLiteral("Faktura zaliczkowa %1 jest już rozliczona fakturą końcową %2, która "
                                      "liczy od zamówienia: korekta zaliczki nie może już zmienić kwot.\nAby "
                                      "zmienić zamówienie, skoryguj fakturę końcową.")
                           .arg(korygowana, koncowa));
}

// Compares the differences by VAT rate that the document carries with those KORYG_STAWKI holds
// under its number, so it can run only once that correction's lines are in the database. A
// document that carries no differences is not checked.
void SprawdzStanKorygowanej(Connection& db, const Dokument& d)
{
    if (d.roznice.empty())
        return;
    std::map<QString, std::pair<double, double>> stan, podane; // rate: net and VAT differences
    for (const QVariantList& w :
         WierszeZapytania(db, QStringLiteral("SELECT VAT, NETTO, KWOTAVAT FROM KORYG_STAWKI WHERE NR_F_KORYG = ?"),
                          {d.naglowek.numer}, 3)) {
        // A rate met for the first time starts from 0 and 0, so several rows of one rate add up.
        auto& s = stan[w[0].toString().trimmed()];
        s.first += w[1].toDouble();
        s.second += w[2].toDouble();
    }
    for (const SumaStawki& r : d.roznice) {
        auto& s = podane[r.stawka.trimmed()];
        s.first += r.netto;
        s.second += r.vat;
    }
    bool takie = true;
    // Both maps are walked, because a rate may be present in only one of them; the missing side
    // counts as 0 and 0. A stored 23 with -100 and -23 that the document lacks is a mismatch,
    // while a rate with zero differences on one side only is not.
    for (const auto* a : {&stan, &podane})
        for (const auto& [vat, kwoty] : *a) {
            const auto& b = a == &stan ? podane : stan;
            const auto i = b.find(vat);
            const std::pair<double, double> druga = i == b.end() ? std::pair{0.0, 0.0} : i->second;
            takie = takie && !rozne(kwoty.first, druga.first) && !rozne(kwoty.second, druga.second);
        }
    if (!takie)
        throw OdmowaZapisu(
            QStringLiteral("Faktura %1 została w międzyczasie zmieniona lub skorygowana na innym stanowisku: "
                           "korekta liczy od stanu, którego już nie ma.\nNie zapisano: korekta %2. Wystaw "
                           "korektę od nowa, od obecnego stanu faktury.")
                .arg(d.naglowek.nrKorygowanej.trimmed(), d.naglowek.numer.trimmed()));
}

// Builds a complete statement that counts the references to one number, with the named parameter
// :NR repeated for each table present. RDB$DATABASE is Firebird's system table with a single row,
// so the sum comes back as one row even when no table is there to count.
QString SqlNumeruWskazanegoDla(Connection& db)
{
    QStringList liczby;
    for (const Wskazanie& w : wskazania)
        if (jestTabela(db, w.tabela))
            liczby << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = :NR)")
                          .arg(QLatin1String(w.tabela), QLatin1String(w.kolumna));
    if (liczby.isEmpty())
        return QStringLiteral("SELECT 0 FROM RDB$DATABASE");
    return QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(liczby.join(QStringLiteral(" + ")));
}

// Gives an expression, not a statement, so that a caller can put it into a SELECT of its own.
// parametrow must point to an int: it receives how many times the parameter occurs, and with
// positional placeholders the number has to be bound that many times. It is 0 when the expression
// is the constant "0".
QString SqlLiczbyWskazan(Connection& db, int* parametrow, const QString& parametr)
{
    QStringList liczby;
    for (const Wskazanie& w : wskazania)
        if (jestTabela(db, w.tabela))
            liczby << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = %3)")
                          .arg(QLatin1String(w.tabela), QLatin1String(w.kolumna), parametr);
    *parametrow = int(liczby.size());
    return liczby.isEmpty() ? QStringLiteral("0") : liczby.join(QStringLiteral(" + "));
}

// Refuses a number that stored documents already refer to, as a new document under it would
// inherit their corrections, receipts or notes. A caller that has the count already passes it in
// wskazan and saves the query.
void SprawdzNowyNumer(Connection& db, const QString& numer, std::optional<long long> wskazan)
{
    const QString nr = numer.trimmed();
    if (nr.isEmpty())
        return;
    // One count over the tables first: a new number is almost always free, and under the numbering's
    // lock every round trip makes the other workstations wait.
    if (!wskazan) {
        int parametrow = 0;
        const QString liczba = SqlLiczbyWskazan(db, &parametrow);
        if (parametrow == 0)
            return;
        // The same number is bound once for each table counted: with all four tables present the
        // list holds four copies.
        const std::optional<QVariantList> ile = WierszZapytania(
            db, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(liczba), QVariantList(parametrow, nr), 1);
        wskazan = ile ? (*ile)[0].toLongLong() : 0;
    }
    if (*wskazan == 0)
        return;
    // Reached only when something was counted; the tables are now read one by one to name the
    // documents in the message.
    QStringList kto;
    for (const Wskazanie& w : wskazania)
        for (const QString& n : wskazujace(db, w, nr))
            kto << QStringLiteral("%1 %2").arg(QString::fromUtf8(w.rodzaj), n);
    // The count may include rows whose own number is blank, which wskazujace leaves out. With
    // nobody to name, the number is let through.
    if (kto.isEmpty())
        return;
    throw OdmowaZapisu(
        QStringLiteral("Numer %1 wskazuje już zapisany dokument (%2), który został wystawiony do dokumentu o tym "
                       "numerze. Nowy dokument nie może przejąć tego numeru: zmień numer.")
            .arg(nr, kto.join(QStringLiteral(", "))));
}

// Lists the references whose number no document table holds, grouped by the order of wskazania and
// sorted within each by the number they name. It only reads and changes nothing.
std::vector<WskazanieBezDokumentu> WskazaniaBezDokumentu(Connection& db)
{
    // A number names a document of any sales family, or a correction (a receipt or a note of one).
    static const char* const dokumenty[][2] = {{"FAKTURY", "NR_FAKTURY"},
                                               {"FAKTURY_ZAL", "NR_F_ZAL"},
                                               {"FAKTURY_PROFORMA", "NR_F_PROFORMA"},
                                               {"FAKTURY_EXPO", "NR_F_EXPO"},
                                               {"FAKTURY_KORYG", "NR_F_KORYG"}};
    std::vector<WskazanieBezDokumentu> wynik;
    for (const Wskazanie& w : wskazania) {
        if (!jestTabela(db, w.tabela))
            continue;
        QStringList brak;
        // The conditions are joined with AND, so a reference is reported only when every table
        // present lacks its number; one match in any of them is enough to leave it out.
        for (const auto& d : dokumenty)
            if (jestTabela(db, d[0]))
                brak << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 D WHERE D.%2 = X.%3)")
                            .arg(QLatin1String(d[0]), QLatin1String(d[1]), QLatin1String(w.kolumna));
        // Rows with a NULL or blank reference are skipped, since they name no document at all,
        // such as a receipt entered without an invoice.
        const QString sql = QStringLiteral("SELECT X.%1, X.%2 FROM %3 X WHERE X.%2 IS NOT NULL AND TRIM(X.%2) <> '' "
                                           "AND %4 ORDER BY X.%2, X.%1")
                                .arg(QLatin1String(w.numer), QLatin1String(w.kolumna), QLatin1String(w.tabela),
                                     brak.join(QStringLiteral(" AND ")));
        for (const QVariantList& r : WierszeZapytania(db, sql, {}, 2))
            wynik.push_back({QString::fromUtf8(w.rodzaj), r[0].toString().trimmed(), r[1].toString().trimmed()});
    }
    return wynik;
}
