/*
 * Copies old Paradox tables into a Firebird database and mends what a plain copy leaves
 * incomplete: numbering rows, repeated documents, lines without a header and headers without
 * lines. ImportujTabele is the core; it works out once what each source column does to each target
 * column, then applies that to the rows. Repeated document numbers it finds are collected in the
 * report object, and UsunPominieteDokumenty later deletes those documents whole, so it has to run
 * after headers and lines are copied. The checks of headers against lines likewise need both
 * tables filled. The steps that return a bool catch errors themselves and write them to the
 * report.
 */
#include "import/Uimport.h"

#include "common/Util.h"
#include "data/ZapytanieSql.h"

#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/NativeStatement.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/system/Exception.h"
#include "platform/widgets/MessageService.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>
#include <vector>

using k7::db::ColumnInfo;
using k7::db::Connection;
using k7::db::FieldType;

namespace {

// Used both for a new default numbering row and for empty FORMAT cells, so the two stay alike.
const QString DomyslnyFormat = QStringLiteral("#N/#MM/#YYYY");
const QString Q = QStringLiteral("\"");
const QString Tab = QStringLiteral("\t");

// ---- values as the target column takes them ----

double LiczbaZTekstu(const QString& tekst, bool* ok)
{
    // Blanks go and a comma becomes a dot: "1 234,50" is read as 1234.5. A text with both a dot
    // and a comma, such as "1.234,50", ends up with two dots and fails through ok.
    QString t = tekst.trimmed();
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(ok);
}

// The first format that fits wins; in the dotted and dashed forms that start with the day, the
// month comes second, so "3.5.2004" is 3 May. An invalid date comes back when none fits, and the
// caller raises the error.
QDate DataZTekstu(const QString& tekst)
{
    for (const char* f : {"dd.MM.yyyy", "yyyy-MM-dd", "d.M.yyyy", "dd-MM-yyyy"}) {
        const QDate d = QDate::fromString(tekst.trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Marked noreturn, so a caller can go on after the check as if the value were good. The kind of
// value holds Polish letters, hence fromUtf8.
[[noreturn]] void BladKonwersji(const QString& tekst, const char* rodzaj)
{
    throw k7::EConvertError(
        QStringLiteral("„%1” nie jest poprawną %2.").arg(tekst, QString::fromUtf8(rodzaj)));
}

// The value converted to the column's type, as a field of the old data-access layer converted what
// was assigned to it. A value that the type cannot hold raises EConvertError.
QVariant Konwertuj(const QVariant& v, const ColumnInfo& c)
{
    // Null stays null for any column type; ImportujTabele later leaves null columns out of its
    // INSERT, so the table's default applies.
    if (v.isNull())
        return {};
    const int typ = v.typeId();
    switch (c.type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString s = typ == QMetaType::QString ? v.toString() : k7::paradox::Table::textOf(v);
        if (c.type == FieldType::String && c.length > 0 && s.size() > c.length)
            s.truncate(c.length); // a text field keeps as many characters as it holds
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        // True becomes -1, not 1. ImportujTabele counts on this when it tests ZAPLACONA for -1.
        if (typ == QMetaType::Bool)
            return v.toBool() ? -1 : 0;
        if (typ == QMetaType::Int || typ == QMetaType::LongLong)
            return v.toLongLong();
        // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        if (typ == QMetaType::Double)
            return qint64(std::llround(v.toDouble()));
        bool ok = false;
        // The whole text has to be an integer: " 12 " passes, while "12,5" and an empty text raise
        // the error.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            BladKonwersji(v.toString(), "liczbą całkowitą");
        return n;
    }
    case FieldType::Float:
    case FieldType::Bcd: {
        if (typ == QMetaType::Bool)
            return v.toBool() ? -1.0 : 0.0;
        if (typ == QMetaType::Int || typ == QMetaType::LongLong || typ == QMetaType::Double)
            return v.toDouble();
        bool ok = false;
        // Unlike the integer case, a text here may have a decimal comma and blanks between digits.
        const double d = LiczbaZTekstu(v.toString(), &ok);
        if (!ok)
            BladKonwersji(v.toString(), "liczbą");
        return d;
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        // A number counts days from 30 December 1899 and loses its fraction: 36526.75 becomes 1
        // January 2000, midnight. A plain date gets midnight too.
        QDateTime dt;
        if (typ == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (typ == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (typ == QMetaType::Int || typ == QMetaType::LongLong || typ == QMetaType::Double)
            dt = QDateTime(QDate(1899, 12, 30).addDays(qint64(v.toDouble())), QTime(0, 0));
        else {
            const QDate d = DataZTekstu(v.toString());
            if (!d.isValid())
                BladKonwersji(v.toString(), "datą");
            dt = QDateTime(d, QTime(0, 0));
        }
        return c.type == FieldType::Date ? QVariant(dt.date()) : QVariant(dt);
    }
    // A time, or the time part of a date-time, is taken as it is; another value is read as text in
    // the HH:mm:ss form.
    case FieldType::Time:
        if (typ == QMetaType::QTime)
            return v;
        if (typ == QMetaType::QDateTime)
            return v.toDateTime().time();
        return QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"));
    // For a text just "true", in any capitals, counts, so "1" is false. Other values are true when
    // they are not zero, which includes -1.
    case FieldType::Boolean:
        if (typ == QMetaType::QString)
            return v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        return v.toDouble() != 0;
    default:
        return v;
    }
}

// The common text form for comparing keys: a whole number 12 in one table and the text "12" in
// another give the same string.
QString Tekst(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return QString::number(v.toLongLong());
    return k7::paradox::Table::textOf(v);
}

// Whether a value reads as an empty text (as Tekst or the old table's text gives it), without writing out a
// number or a date: a copy asks it of every cell.
bool PustyTekst(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isEmpty();
    // Zero and false are not empty. A target column that already holds 0 counts as filled, and the
    // rules that act "while empty" leave it alone.
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return false;
    default:
        return k7::paradox::Table::textOf(v).isEmpty();
    }
}

int LiczbaWierszy(Connection& db, const QString& tabela)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + Nazwa(tabela)).toInt();
}

// For the columns LP and NR_FAKTURY of WYST_POZYCJE it gives INSERT INTO "WYST_POZYCJE"
// ("LP","NR_FAKTURY") VALUES (?,?). Values have to be bound in this same order. The three-argument
// arg fills the places in one pass, so a percent sign in a name does no harm.
QString SqlWstawienia(const QString& tabela, const QStringList& kolumny)
{
    QStringList nazwy, znaki;
    for (const QString& k : kolumny) {
        nazwy << Nazwa(k);
        znaki << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Nazwa(tabela), nazwy.join(QLatin1Char(',')), znaki.join(QLatin1Char(',')));
}

// Appends one row by an INSERT of SqlWstawienia.
void WstawWartosci(Connection& db, const QString& sql, const QVariantList& wartosci)
{
    // A statement of the run's read-committed transaction (which waits for another workstation's row no
    // longer than the lock timeout), prepared once per table; outside one, in a transaction of its own.
    db.writing([&] {
        k7::db::NativeStatement& q = db.nativeStatement(sql);
        // Marks are counted from 0, and the list must hold one value for each of them.
        for (int i = 0; i < wartosci.size(); ++i)
            q.bind(i, wartosci[i]);
        q.execute();
        q.finish();
    });
}

// Appends one row of the given columns.
void WstawWiersz(Connection& db, const QString& tabela, const QStringList& kolumny,
                 const QVariantList& wartosci)
{
    // Writes the statement anew at each call, which suits single rows. The table copy keeps its
    // statements and calls WstawWartosci directly.
    WstawWartosci(db, SqlWstawienia(tabela, kolumny), wartosci);
}

// An old lookup file (Nr -> Id) of the folder, read once per table copy.
struct TSlownik
{
    // Says that reading was tried, while jest says it gave a usable table. With the two apart, a
    // missing file is looked for once and not again at each row.
    bool wczytany = false;
    bool jest = false;
    QHash<QString, QString> idWgNr;
};

void WczytajSlownik(TSlownik& s, const QString& folder, const QString& nazwa1, const QString& nazwa2)
{
    if (s.wczytany)
        return;
    // Set before the work, so any of the early returns below counts as done and leaves jest false.
    s.wczytany = true;
    QString plik = PlikBezWzgleduNaWielkosc(folder, nazwa1);
    if (plik.isEmpty())
        plik = PlikBezWzgleduNaWielkosc(folder, nazwa2);
    if (plik.isEmpty())
        return;
    k7::paradox::Table t;
    if (!t.open(plik))
        return;
    const int nr = t.fieldIndex(QStringLiteral("Nr"));
    const int id = t.fieldIndex(QStringLiteral("Id"));
    // Both columns are needed; without either the file is treated as absent.
    if (nr < 0 || id < 0)
        return;
    s.jest = true;
    for (int r = 0; r < t.recordCount(); ++r) {
        const QString klucz = t.text(r, nr);
        if (!s.idWgNr.contains(klucz)) // the first row of a number, as a search from the top finds it
            s.idWgNr.insert(klucz, t.text(r, id));
    }
}

// What a pair (source column, target column) does to the new row.
enum class Regula : unsigned char {
    Nic,
    // A non-empty value is written even over a value already there, so of several matching source
    // columns the last non-empty one wins.
    Ogolna,          // the general rule
    Kopiuj,          // the value, also an empty one
    KopiujGdyPuste,  // the value, only while the target is empty
    KorygNr,         // FAKTURY_KORYG.NR_F_KORYG from "Nr", while empty
    KorygNrFaktury,  // FAKTURY_KORYG.NR_FAKTURY from "Nr_fak_kor"
    PozKorNr,        // WYST_POZYCJE_KORYG.NR_F_KORYG from "Nr_faktury"
    PozKorNrFaktury, // WYST_POZYCJE_KORYG.NR_FAKTURY looked up in FAKTURY_KORYG
    WydanoZrodlo,    // WYDANO from its own column
    Zero,            // integer 0 while empty
    TekstZero,       // text "0" while empty
    Zl,              // text "zł" while empty
    Jeden,           // integer 1 while empty
    Sprzedawca,      // seller lookup while empty
    Kontrahent       // contractor lookup while empty
};

// Groups of target tables that share the exceptions in RegulaPary.
enum class Zestaw { Numeracje, Sprzedawcy, Korekty, PozycjeKorekt, Pozycje, Kontrahenci, Faktury, Inne };

// The order of the tests matters: FAKTURY_KORYG also contains "FAKTURY", so the correction test
// must come first. It holds for the file WYST_FAKTURY_KOR.DB alone; the same target filled from
// another file gets the Faktury rules, and WYST_POZYCJE_KORYG from another file gets Inne.
Zestaw ZestawRegul(const QString& tabela, const QString& plikUpper)
{
    if (tabela == QLatin1String("NUMERACJE"))
        return Zestaw::Numeracje;
    if (tabela == QLatin1String("SPRZEDAWCY"))
        return Zestaw::Sprzedawcy;
    if (tabela == QLatin1String("FAKTURY_KORYG") && plikUpper == QLatin1String("WYST_FAKTURY_KOR.DB"))
        return Zestaw::Korekty;
    if (tabela == QLatin1String("WYST_POZYCJE_KORYG") && plikUpper == QLatin1String("WYST_POZYCJE_KOR.DB"))
        return Zestaw::PozycjeKorekt;
    // Compared as whole names: WYST_POZYCJE_EXPO is not among them and ends in Inne.
    if (tabela == QLatin1String("WYST_POZYCJE") || tabela == QLatin1String("WYST_POZYCJE_PROFORMA") ||
        tabela == QLatin1String("WYST_POZYCJE_ZAL"))
        return Zestaw::Pozycje;
    if (tabela == QLatin1String("KONTRAHENCI"))
        return Zestaw::Kontrahenci;
    if (tabela.contains(QLatin1String("FAKTURY")))
        return Zestaw::Faktury;
    return Zestaw::Inne;
}

// The target's own number column, the only one a source column "Nr" (the old record number)
// fills: "NR" itself, else the table's number key (the first NOT NULL column whose name begins with
// NR); none for tables like SPRZEDAWCY, whose NR_ columns (account parts, ID card) are data.
QString WlasnaKolumnaNumeru(const QList<ColumnInfo>& cele)
{
    for (const ColumnInfo& c : cele)
        if (c.name == QLatin1String("NR"))
            return c.name;
    for (const ColumnInfo& c : cele)
        if (c.notNull && c.name.startsWith(QLatin1String("NR")))
            return c.name;
    // No column has an empty name, so with this result a source column "Nr" fills nothing by the
    // general rule.
    return {};
}

Regula RegulaPary(Zestaw z, const QString& zrodlo, const QString& cel, const QString& wlasnyNr)
{
    // Who set the paid flag is no old column ("Zaplacona" would fill it): the run gives it after the renewal.
    if (cel == QLatin1String("ZAPLACONA_ZRODLO"))
        return Regula::Nic;
    // Comparisons with zu ignore capitals. Those with zrodlo itself, such as "Nr" or "Waluta",
    // need the exact spelling.
    const QString zu = zrodlo.toUpper();
    // The general match asks whether the target name contains the source name, so one source
    // column may fill several targets: "Vat" fits both VAT and KWOTAVAT. "Nr" would fit far too
    // many, such as NR_FAKTURY and NR_REJ, so it is tied to the table's own number column.
    auto OgolnaLubNic = [&](const QString& zrodloUpper, const QString& c) {
        if (zrodlo == QLatin1String("Nr"))
            return c == wlasnyNr ? Regula::Ogolna : Regula::Nic;
        return c.contains(zrodloUpper) ? Regula::Ogolna : Regula::Nic;
    };
    switch (z) {
    case Zestaw::Numeracje:
        // Here the match runs the other way: the source name must contain the target name without
        // its first two letters. For NRFAKTURYZAL the rest is FAKTURYZAL, so a differing
        // two-letter prefix in the old name does not matter.
        if (zu.contains(cel.mid(2)))
            return Regula::Kopiuj;
        return OgolnaLubNic(zu, cel);
    case Zestaw::Sprzedawcy:
        // Only its own source column may fill the identifier; a general match by a shorter name is
        // shut out.
        if (cel == QLatin1String("ID_NUMERACJI"))
            return zu == QLatin1String("ID_NUMERACJI") ? Regula::KopiujGdyPuste : Regula::Nic;
        return OgolnaLubNic(zu, cel);
    // The two number columns get their rule whatever the source column is. The rule finds its own
    // field in the row, and the "while empty" test makes the first source column do the work.
    case Zestaw::Korekty:
        if (cel == QLatin1String("NR_F_KORYG"))
            return Regula::KorygNr;
        if (cel == QLatin1String("NR_FAKTURY"))
            return Regula::KorygNrFaktury;
        return OgolnaLubNic(zu, cel);
    case Zestaw::PozycjeKorekt:
        if (cel == QLatin1String("NR_F_KORYG"))
            return Regula::PozKorNr;
        if (cel == QLatin1String("NR_FAKTURY"))
            return Regula::PozKorNrFaktury;
        return OgolnaLubNic(zu, cel);
    case Zestaw::Pozycje:
        // The other source columns put 0 while the target is empty, and the own column writes over
        // it. The outcome is the same wherever the own column stands in the file, and 0 remains if
        // there is none.
        if (cel == QLatin1String("WYDANO"))
            return zu == QLatin1String("WYDANO") ? Regula::WydanoZrodlo : Regula::Zero;
        return OgolnaLubNic(zu, cel);
    case Zestaw::Kontrahenci:
        if (cel == QLatin1String("USUNIETY"))
            return zrodlo == QLatin1String("Usuniety") ? Regula::Kopiuj : Regula::TekstZero;
        // Its own column alone: other source names contained in NR_REJ would pass the general
        // match.
        if (cel == QLatin1String("NR_REJ"))
            return zu == QLatin1String("NR_REJ") ? Regula::Ogolna : Regula::Nic;
        return OgolnaLubNic(zu, cel);
    case Zestaw::Faktury:
        // Other source columns supply the default while WALUTA is empty, so a file without that
        // column still gives each copied row a currency. KURS works the same way with 1.
        if (cel == QLatin1String("WALUTA"))
            return zrodlo == QLatin1String("Waluta") ? Regula::Kopiuj : Regula::Zl;
        if (cel == QLatin1String("KURS"))
            return zrodlo == QLatin1String("Kurs") ? Regula::Kopiuj : Regula::Jeden;
        // The old row holds a number where the new one needs an identifier, so this pair goes
        // through the lookup file; other source columns follow the general match.
        if (cel == QLatin1String("ID_SPRZEDAWCY") && zrodlo == QLatin1String("Nr_sprzed"))
            return Regula::Sprzedawca;
        if (cel == QLatin1String("ID_KONTRAHENTA") && zrodlo == QLatin1String("Nr_kontr"))
            return Regula::Kontrahent;
        return OgolnaLubNic(zu, cel);
    case Zestaw::Inne:
        return OgolnaLubNic(zu, cel);
    }
    return Regula::Nic;
}

// The header tables whose documents have lines of their own (TabelaPozycji).
bool TabelaNaglowkowDokumentu(const QString& t)
{
    // The same tables as in TabelaNaglowkow; a document kind added to one list belongs in the
    // other as well.
    static const QStringList tabele = {"FAKTURY",          "FAKTURY_EXPO", "FAKTURY_KORYG",
                                       "FAKTURY_PROFORMA", "FAKTURY_ZAL",  "ZAKUPOWE"};
    return tabele.contains(t);
}

// A key as the engine compares it: trailing blanks do not count.
QString TekstKlucza(const QString& t)
{
    // "12 " and "12" become the same key, while a blank in front still makes a difference.
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == QLatin1Char(' '))
        --n;
    return t.left(n);
}

} // namespace

// ---- report ----

void TRaportImportu::Dodaj(const QString& linia)
{
    // The line is stored before the listener hears of it; with no listener set it is just stored.
    m_linie << linia;
    if (poDodaniu)
        poDodaniu(linia);
}

// The report gets the short text for the user, the log the fuller one of TekstWyjatku.
void TRaportImportu::Blad(const std::exception& e)
{
    Dodaj(Tab + QStringLiteral("Błąd: ") + k7::failureText(e));
    Zaloguj(TekstWyjatku(e));
}

// ---- small helpers ----

int ZnajdzTabele(const TListaStarychTabel& lista, const QString& nazwa)
{
    // The first entry of that name counts, in any capitals; -1 means the list has none.
    for (int i = 0; i < lista.size(); ++i)
        if (lista[i].nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Tries the name as given before reading the directory. The path returned has the spelling found
// on disk, which a case-sensitive file system needs; an empty string means there is no such file.
QString PlikBezWzgleduNaWielkosc(const QString& folder, const QString& nazwa)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(nazwa)).isFile())
        return dir.filePath(nazwa);
    const QStringList pliki = dir.entryList(QDir::Files);
    for (const QString& p : pliki)
        if (p.compare(nazwa, Qt::CaseInsensitive) == 0)
            return dir.filePath(p);
    return {};
}

// Polish has three forms here: 1 rekord, 3 rekordy, 5 rekordów. Zero takes the last one.
QString LiczbaRekordow(int n)
{
    if (n == 1)
        return QStringLiteral("1 rekord");
    if (n >= 2 && n <= 4)
        return QString::number(n) + QStringLiteral(" rekordy");
    return QString::number(n) + QStringLiteral(" rekordów");
}

// Inner quotes are doubled, so a"b becomes "a""b". Firebird treats quoted identifiers as
// case-sensitive, so names have to come in the capitals the database stores.
QString Nazwa(const QString& identyfikator)
{
    QString n = identyfikator;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return Q + n + Q;
}

void OtworzStaraTabele(k7::paradox::Table& tabela, const QString& plik)
{
    // Turns the false result into an exception, so a caller's catch can report it like a database
    // error.
    if (!tabela.open(plik))
        throw k7::EDatabaseError(tabela.error());
}

// ---- clearing and numbering ----

bool KasujDaneFirebird(const QStringList& tabele, Connection& db, TRaportImportu& raport)
{
    // These tables are emptied first, in this order and whether or not the given list names them;
    // the others follow in the order given. Names already here are not added again.
    static const QStringList glowne = {"FAKTURY",          "FAKTURY_EXPO", "FAKTURY_KORYG", "FAKTURY_NOTY",
                                       "FAKTURY_PROFORMA", "FAKTURY_ZAL",  "KONTRAHENCI",   "SPRZEDAWCY"};
    QStringList kolejnosc = glowne;
    for (const QString& t : tabele)
        if (!glowne.contains(t))
            kolejnosc << t;
    // Declared outside the try block so that the handler can name the table that failed. The loop
    // stops there, and no rollback is made here.
    QString biezaca;
    try {
        for (const QString& t : kolejnosc) {
            biezaca = t;
            db.execSql(QStringLiteral("DELETE FROM ") + Nazwa(t));
        }
        return true;
    } catch (const std::exception& e) {
        raport.Dodaj(Tab + QStringLiteral("W tabeli: ") + biezaca);
        raport.Blad(e);
        return false;
    }
}

// The identifier's type depends on the database at hand: a numeric column gets 1, a text column
// "standard".
QVariant DomyslnyIdNumeracji(Connection& db)
{
    for (const ColumnInfo& c : db.columns(QStringLiteral("NUMERACJE")))
        if (c.name == QLatin1String("ID_NUMERACJI") && k7::db::Field::isNumericType(c.type))
            return 1;
    return QStringLiteral("standard");
}

// With kasuj set the new row replaces the whole table; without it the row is added beside the
// others, as SprawdzIdNumeracji does for each identifier that is missing.
bool WstawDomyslnaNumeracje(Connection& db, TRaportImportu& raport, bool kasuj, const QVariant& id)
{
    try {
        if (kasuj)
            db.execSql(QStringLiteral("DELETE FROM NUMERACJE"));
        static const QStringList liczniki = {"AKTUALNY_NUMER", "NRFAKTURYEXPO", "NRFAKTURYKOR",
                                             "NRFAKTURYPR",    "NRFAKTURYWEW",  "NRFAKTURYZAL",
                                             "NRNOTYKOR",      "NR_NK",         "NR_RRFUN"};
        QStringList kolumny;
        QVariantList wartosci;
        // Walks the columns the table really has, so a counter absent from the schema is skipped.
        // Columns not named here are left out of the INSERT and take their defaults.
        for (const ColumnInfo& c : db.columns(QStringLiteral("NUMERACJE"))) {
            if (c.name == QLatin1String("FORMAT")) {
                kolumny << c.name;
                wartosci << DomyslnyFormat;
            } else if (c.name == QLatin1String("ID_NUMERACJI")) {
                kolumny << c.name;
                // The identifier may come as text from an old file. If the column is numeric and
                // the text is no number, this raises and the function reports it and returns
                // false.
                wartosci << Konwertuj(id, c);
            } else if (liczniki.contains(c.name)) {
                kolumny << c.name;
                wartosci << 1;
            }
        }
        WstawWiersz(db, QStringLiteral("NUMERACJE"), kolumny, wartosci);
        return true;
    } catch (const std::exception& e) {
        raport.Blad(e);
        return false;
    }
}

bool SprawdzIdNumeracji(const TListaStarychTabel& stare, Connection& db, TRaportImportu& raport,
                        const QString& staryFolder)
{
    int i = ZnajdzTabele(stare, QStringLiteral("sprzedawcy.db"));
    // With the sellers' table absent or unticked there is nothing to compare, which counts as
    // success.
    if (i < 0 || !stare[i].zaznaczona)
        return true;
    QString plik = PlikBezWzgleduNaWielkosc(staryFolder, QStringLiteral("sprzedawcy.db"));
    const QString pokazana =
        plik.isEmpty() ? QStringLiteral("Sprzedawcy.db") : QStringLiteral("sprzedawcy.db");
    if (plik.isEmpty())
        plik = PlikBezWzgleduNaWielkosc(staryFolder, QStringLiteral("Sprzedawcy.db"));
    raport.Dodaj(QString());
    raport.Dodaj(QStringLiteral("Sprawdzanie ") + Q + QStringLiteral("Id_numeracji") + Q +
                 QStringLiteral(" w tabeli ") + Q + pokazana + Q + QStringLiteral(" ..."));
    bool wynik = true;
    if (!plik.isEmpty()) {
        try {
            k7::paradox::Table sprzedawcy;
            OtworzStaraTabele(sprzedawcy, plik);
            const int kolumna = sprzedawcy.fieldIndex(QStringLiteral("Id_numeracji"));
            if (kolumna >= 0) {
                try {
                    // The comparison is with the numbering rows present now, so NUMERACJE has to
                    // be filled before this check, or identifiers still to come would be added as
                    // missing.
                    QSet<QString> sa;
                    for (const QVariantList& w :
                         WierszeZapytania(db, QStringLiteral("SELECT ID_NUMERACJI FROM NUMERACJE"), {}, 1))
                        sa.insert(Tekst(w[0]));
                    // Every identifier the sellers use that no numbering row has, once each.
                    QStringList brakujace;
                    for (int r = 0; r < sprzedawcy.recordCount(); ++r) {
                        const QString id = sprzedawcy.text(r, kolumna);
                        // Sellers without an identifier are passed over. If the sellers use A, B,
                        // B and the table holds A, one row is added, for B.
                        if (!id.isEmpty() && !sa.contains(id) && !brakujace.contains(id))
                            brakujace << id;
                    }
                    for (const QString& id : brakujace)
                        WstawDomyslnaNumeracje(db, raport, false, id);
                } catch (const std::exception& e) {
                    raport.Blad(e);
                    wynik = false;
                }
            }
        } catch (const std::exception& e) {
            raport.Blad(e);
            wynik = false;
        }
    }
    raport.Dodaj(QStringLiteral("Zakończono sprawdzanie ") + Q + QStringLiteral("Id_numeracji") + Q +
                 QStringLiteral(" w tabeli ") + Q + pokazana + Q + QStringLiteral("."));
    return wynik;
}

void UzupelnijNumeracje(Connection& db)
{
    // Column by column over every row: an empty text (null, or an empty string) takes its default.
    QList<ColumnInfo> kolumny;
    try {
        kolumny = db.columns(QStringLiteral("NUMERACJE"));
    } catch (...) {
        // Without the column list nothing can be filled in, so the table stays as it is.
        return;
    }
    for (const ColumnInfo& c : kolumny) {
        // The try block is inside the loop, so a column that fails does not keep the rest from
        // being filled.
        try {
            // Columns other than the two named ones get 1 in their own type. A date column cannot
            // read "1" as a date, so the conversion raises and the column is skipped.
            QVariant wartosc;
            if (c.name == QLatin1String("ID_NUMERACJI"))
                wartosc = Konwertuj(DomyslnyIdNumeracji(db), c);
            else if (c.name == QLatin1String("FORMAT"))
                wartosc = Konwertuj(DomyslnyFormat, c);
            else
                wartosc = Konwertuj(QStringLiteral("1"), c);
            // The test for an empty string is added for text columns alone, because Firebird would
            // fail to convert '' for a numeric one. For FORMAT the condition reads "FORMAT" IS
            // NULL OR "FORMAT" = ''.
            const QString pusta = c.type == FieldType::String || c.type == FieldType::Memo
                                      ? QStringLiteral(" IS NULL OR %1 = ''").arg(Nazwa(c.name))
                                      : QStringLiteral(" IS NULL");
            db.execSql(QStringLiteral("UPDATE NUMERACJE SET %1 = :W WHERE %1%2").arg(Nazwa(c.name), pusta),
                       {{QStringLiteral("W"), wartosc}});
        } catch (...) {
            // A column that cannot take its default is left as it is.
        }
    }
}

// ---- invoice line checks ----

QString TabelaNaglowkow(const QString& pozycje)
{
    // Runs TabelaPozycji over the header tables until one gives the lines table asked for, so the
    // pairing is written down in one place. An empty result means the table holds no document
    // lines.
    for (const char* n :
         {"FAKTURY", "FAKTURY_EXPO", "FAKTURY_KORYG", "FAKTURY_PROFORMA", "FAKTURY_ZAL", "ZAKUPOWE"}) {
        const QString naglowki = QString::fromLatin1(n);
        if (TabelaPozycji(naglowki) == pozycje)
            return naglowki;
    }
    return {};
}

// FAKTURY and ZAKUPOWE are special; the rest keep their ending from the first underscore on:
// FAKTURY_ZAL gives "_ZAL" and so WYST_POZYCJE_ZAL.
QString TabelaPozycji(const QString& naglowki)
{
    if (naglowki == QLatin1String("FAKTURY"))
        return QStringLiteral("WYST_POZYCJE");
    if (naglowki == QLatin1String("ZAKUPOWE"))
        return QStringLiteral("POZYCJE_ZAK");
    const int p = naglowki.indexOf(QLatin1Char('_'));
    return p < 0 ? QStringLiteral("WYST_POZYCJE") : QStringLiteral("WYST_POZYCJE") + naglowki.mid(p);
}

// Header and lines tables carry the document number under the same column name, so one name serves
// both sides of a comparison. FAKTURY and ZAKUPOWE take the last return.
QString KolumnaKlucza(const QString& naglowki)
{
    if (naglowki == QLatin1String("FAKTURY_EXPO"))
        return QStringLiteral("NR_F_EXPO");
    if (naglowki == QLatin1String("FAKTURY_KORYG"))
        return QStringLiteral("NR_F_KORYG");
    if (naglowki == QLatin1String("FAKTURY_PROFORMA"))
        return QStringLiteral("NR_F_PROFORMA");
    if (naglowki == QLatin1String("FAKTURY_ZAL"))
        return QStringLiteral("NR_F_ZAL");
    return QStringLiteral("NR_FAKTURY");
}

namespace {

// The keys of the header table in its order, and the keys that have lines.
struct TStanPozycji
{
    // A list, so the reports follow the order in which the headers were read; the numbers with
    // lines need just a membership test.
    QStringList klucze;
    QSet<QString> zPozycjami;
};

TStanPozycji CzytajStanPozycji(Connection& db, const QString& naglowki, const QString& pozycje,
                               const QString& klucz)
{
    // Two queries fetch all that is needed, and the comparison is done in memory rather than with
    // a query for each document.
    TStanPozycji s;
    for (const QVariantList& w :
         WierszeZapytania(db, QStringLiteral("SELECT %1 FROM %2").arg(Nazwa(klucz), Nazwa(naglowki)), {}, 1))
        s.klucze << Tekst(w[0]);
    for (const QVariantList& w : WierszeZapytania(
             db, QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(Nazwa(klucz), Nazwa(pozycje)), {}, 1))
        s.zPozycjami.insert(Tekst(w[0]));
    return s;
}

} // namespace

// True means that at least one header has no lines. False means that none was found or that
// reading failed; in the second case the report holds the error.
bool SprawdzPozycjeFaktur(Connection& db, const QString& naglowki, TRaportImportu& raport)
{
    bool wynik = false;
    TStanPozycji s;
    try {
        s = CzytajStanPozycji(db, naglowki, TabelaPozycji(naglowki), KolumnaKlucza(naglowki));
    } catch (const std::exception& e) {
        raport.Blad(e);
        return false;
    }
    // The heading is written for a table with at least one header, even if no error follows it.
    if (!s.klucze.isEmpty())
        raport.Dodaj(QStringLiteral("W tabeli: ") + Q + naglowki + Q);
    int k = 0;
    for (const QString& klucz : s.klucze) {
        if (!s.zPozycjami.contains(klucz)) {
            ++k;
            raport.Dodaj(Tab + QString::number(k) + QStringLiteral(". Błąd: Brak pozycji dla faktury '") +
                         klucz + QStringLiteral("'"));
            wynik = true;
        }
    }
    return wynik;
}

bool UsunPominieteDokumenty(Connection& db, const QString& naglowki, TRaportImportu& raport)
{
    // The collected numbers come from the repeat check in ImportujTabele. With none for this table
    // there is nothing to delete.
    const auto it = raport.pominieteDokumenty.constFind(naglowki);
    if (it == raport.pominieteDokumenty.constEnd() || it->isEmpty())
        return true;
    // The set has no order of its own, so the numbers are sorted as text to give a steady report.
    QStringList numery(it->cbegin(), it->cend());
    std::sort(numery.begin(), numery.end());
    const QString pozycje = TabelaPozycji(naglowki);
    const QString klucz = Nazwa(KolumnaKlucza(naglowki));
    try {
        raport.Dodaj(QStringLiteral("Dokumenty pominięte wraz z pozycjami w tabeli ") + Q + naglowki + Q +
                     QStringLiteral(" (numer dokumentu lub numer z Lp pozycji powtarza się w starych danych, "
                                    "więc pozycji nie da się przypisać):"));
        // A table without columns does not exist; then only the headers are deleted.
        const bool saPozycje = !db.columns(pozycje).isEmpty();
        int k = 0;
        for (const QString& nr : numery) {
            raport.Dodaj(Tab + QString::number(++k) + QStringLiteral(". ") + nr);
            // Removes every row of the number, including the first one, which the copy had
            // accepted before the repeat turned up. The numbers were stored without trailing
            // blanks, which SQL comparison ignores as well.
            db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :NR").arg(Nazwa(naglowki), klucz),
                       {{QStringLiteral("NR"), nr}});
            if (saPozycje)
                db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :NR").arg(Nazwa(pozycje), klucz),
                           {{QStringLiteral("NR"), nr}});
        }
        raport.ostrzezenia = true;
        return true;
    } catch (const std::exception& e) {
        raport.Blad(e);
        // Just the first failure of the run is kept here, so later ones do not hide it.
        if (raport.pierwszyBlad.isEmpty())
            raport.pierwszyBlad = QStringLiteral("tabela %1%2%1: %3").arg(Q, naglowki, k7::failureText(e));
        return false;
    }
}

bool UsunPozycjeBezNaglowka(Connection& db, const QString& naglowki, TRaportImportu& raport)
{
    // Has to run after the headers are copied; before that each line would count as lacking one.
    const QString pozycje = TabelaPozycji(naglowki);
    const QString klucz = Nazwa(KolumnaKlucza(naglowki));
    try {
        if (db.columns(pozycje).isEmpty())
            return true;
        // Asked per document first (the lines' key walked in its order, one look-up a document): there
        // are seldom any, and asking it of each line took longer than copying them.
        if (db.selectValue(
                  QStringLiteral("SELECT FIRST 1 1 FROM (SELECT L.%1 FROM %2 L GROUP BY L.%1) D WHERE "
                                 "NOT EXISTS (SELECT 1 FROM %3 H WHERE H.%1 = D.%1)")
                      .arg(klucz, Nazwa(pozycje), Nazwa(naglowki)))
                .isNull())
            return true;
        // The same condition picks the lines to report and the lines to delete, so the two agree;
        // both statements must name the lines table L. A line with a null number also qualifies,
        // since a comparison with null finds no header.
        const QString bezNaglowka =
            QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 H WHERE H.%2 = L.%2)").arg(Nazwa(naglowki), klucz);
        const std::vector<QVariantList> sieroty =
            WierszeZapytania(db,
                             QStringLiteral("SELECT L.%1, L.LP FROM %2 L WHERE %3 ORDER BY 1, 2")
                                 .arg(klucz, Nazwa(pozycje), bezNaglowka),
                             {}, 2);
        if (sieroty.empty())
            return true;
        raport.Dodaj(QStringLiteral("Pozycje bez nagłówka dokumentu w tabeli ") + Q + pozycje + Q +
                     QStringLiteral(" (nie zaimportowano):"));
        int k = 0;
        for (const QVariantList& w : sieroty)
            raport.Dodaj(Tab + QString::number(++k) + QStringLiteral(". ") + Tekst(w[0]).trimmed() +
                         QStringLiteral(", Lp ") + Tekst(w[1]));
        // The lines were read into memory and reported first; after this statement they could no
        // longer be listed.
        db.execSql(QStringLiteral("DELETE FROM %1 L WHERE %2").arg(Nazwa(pozycje), bezNaglowka));
        raport.ostrzezenia = true;
        return true;
    } catch (const std::exception& e) {
        raport.Blad(e);
        if (raport.pierwszyBlad.isEmpty())
            raport.pierwszyBlad = QStringLiteral("tabela %1%2%1: %3").arg(Q, pozycje, k7::failureText(e));
        return false;
    }
}

// Gives each header without lines one substitute line, so that the document is not left bare.
// Documents that have lines are not touched.
bool UzupelnijPozycjeFaktur(Connection& db, const QString& naglowki, TRaportImportu& raport)
{
    bool wynik = false;
    const QString pozycje = TabelaPozycji(naglowki);
    const QString kluczKolumna = KolumnaKlucza(naglowki);
    TStanPozycji s;
    QList<ColumnInfo> kolumny;
    try {
        s = CzytajStanPozycji(db, naglowki, pozycje, kluczKolumna);
        kolumny = db.columns(pozycje);
    } catch (const std::exception& e) {
        raport.Blad(e);
        return false;
    }
    int k = 0;
    for (const QString& klucz : s.klucze) {
        if (s.zPozycjami.contains(klucz))
            continue;
        try {
            ++k;
            raport.Dodaj(Tab + QString::number(k) + QStringLiteral(". W tabeli: ") + Q + pozycje + Q);
            QStringList nazwy;
            QVariantList wartosci;
            for (const ColumnInfo& c : kolumny) {
                nazwy << c.name;
                // The document number goes into the key column and 0, in the column's own type,
                // into the others. A date column thus gets day 0, which is 30 December 1899.
                wartosci << (c.name == kluczKolumna ? Konwertuj(klucz, c) : Konwertuj(0, c));
            }
            WstawWiersz(db, pozycje, nazwy, wartosci);
            wynik = true;
        } catch (const std::exception& e) {
            raport.Blad(e);
            wynik = false;
        }
    }
    return wynik;
}

// ---- table copy ----

bool ImportujTabele(const k7::paradox::Table& zrodlo, const QString& plikZrodla, Connection& db,
                    const QString& tabelaDocelowa, TRaportImportu& raport)
{
    // The work goes in stages: report the cut memos, settle the key and the column rules, copy row
    // by row, then list what was left out. An error inside a row is reported and the next row
    // follows; an error outside the row's own try block ends the copy with false.
    const QFileInfo info(plikZrodla);
    const QString nazwaPliku = info.fileName();
    const QString plikUpper = nazwaPliku.toUpper();
    const QString folder = info.absolutePath();

    raport.Dodaj(QString());
    raport.Dodaj(QStringLiteral("Import z tabeli: ") + Q + nazwaPliku + Q + QStringLiteral(" ... (") +
                 LiczbaRekordow(zrodlo.recordCount()) + QStringLiteral(")"));

    // Memos whose continuation in the .mb file could not be read came over cut: one line each.
    for (const k7::paradox::BlobProblem& b : zrodlo.blobProblems()) {
        // When the problem does not name its blob file, the name is built from the table's own:
        // faktury.db gives faktury.mb.
        const QString plikMb =
            b.blobFile.isEmpty() ? info.completeBaseName() + QStringLiteral(".mb") : b.blobFile;
        raport.Dodaj(Tab + QStringLiteral("Pole ") + Q + zrodlo.fields()[b.field].name + Q +
                     QStringLiteral(": odczytano tylko %1 z %2 bajtów, ").arg(b.read).arg(b.size) +
                     (b.reason == k7::paradox::BlobProblem::Reason::NoBlobFile
                          ? QStringLiteral("brak pliku ") + plikMb
                          : QStringLiteral("plik ") + plikMb + QStringLiteral(" jest uszkodzony")) +
                     QStringLiteral(", Paradox RecNo: ") + QString::number(b.record + 1));
        raport.ostrzezenia = true;
    }

    QStringList powtorzenia, bledneWpisy;
    int odrzucone = 0, numerBledu = 0, ostatniaLiczba = 0;
    bool wynik = true;
    // Counted from 1 as Paradox shows it, and kept outside the try block so that the error report
    // can use it. 0 means the failure came before the first row.
    int recNo = 0;

    // Takes the count by reference, so it prints the value at the time of the call, on the normal
    // way out as well as after a failure.
    auto zamkniecie = [&] {
        raport.Dodaj(QStringLiteral("Zaimportowano do tabeli ") + Q + tabelaDocelowa + Q +
                     QStringLiteral(" ") + LiczbaRekordow(ostatniaLiczba));
    };
    // Writes the short text to the report and the full one to the log. pierwszyBlad is filled only
    // while empty, so it keeps the first error of the run across tables.
    auto bladWiersza = [&](const std::exception& e) {
        ++numerBledu;
        const QString tekst = k7::failureText(e);
        raport.Dodaj(Tab + QString::number(numerBledu) +
                     QStringLiteral(". Błąd w rekordzie Paradox RecNo: ") + QString::number(recNo));
        raport.Dodaj(Tab + tekst);
        raport.Zaloguj(QStringLiteral("tabela %1%2%1, Paradox RecNo: %3: %4")
                           .arg(Q, nazwaPliku)
                           .arg(recNo)
                           .arg(TekstWyjatku(e)));
        if (raport.pierwszyBlad.isEmpty())
            raport.pierwszyBlad = QStringLiteral("tabela %1%2%1, Paradox RecNo: %3: %4")
                                      .arg(Q, nazwaPliku)
                                      .arg(recNo)
                                      .arg(tekst);
        wynik = false;
    };

    // Rows may be there already from another source file. The closing line gives the total: 120
    // present and 30 inserted make 150. If counting fails, 0 is used, and the column query that
    // follows gets the chance to report the cause.
    const int poczatkowaLiczba = [&] {
        try {
            return LiczbaWierszy(db, tabelaDocelowa);
        } catch (...) {
            return 0;
        }
    }();
    int wstawione = 0;

    try {
        const QList<ColumnInfo> cele = db.columns(tabelaDocelowa);
        if (cele.isEmpty())
            throw k7::EDatabaseError(QStringLiteral("Table %1 does not exist").arg(tabelaDocelowa));
        const int nz = zrodlo.fieldCount();
        const int nc = int(cele.size());
        QStringList nazwyZrodla;
        for (const auto& f : zrodlo.fields())
            nazwyZrodla << f.name;

        // Exact spelling is needed here, and -1 means the file lacks the column. A table with
        // neither column skips the check for empty keys.
        const int kolId = nazwyZrodla.indexOf(QStringLiteral("Id"));
        const int kolNr = nazwyZrodla.indexOf(QStringLiteral("Nr"));
        const bool maKlucz = kolId >= 0 || kolNr >= 0;

        // A repeat is a row whose own key (the target's primary key) an earlier row of the table took; a
        // column that names another document (a correction's corrected invoice) is no key of this table.
        // In a document's header or line table the key is the old data's own: the number, and a line's Lp.
        // A repeat there makes the document's lines no one's for sure (two headers of one number, or two
        // lines of one number and Lp): the document is left out whole, never completed with another one's
        // line.
        const QString naglowkiDokumentu =
            TabelaNaglowkowDokumentu(tabelaDocelowa) ? tabelaDocelowa : TabelaNaglowkow(tabelaDocelowa);
        QStringList nazwyKlucza = db.tableInfo(tabelaDocelowa).primaryKey;
        // For a document table the schema's key is replaced: FAKTURY_ZAL is checked by NR_F_ZAL,
        // its lines in WYST_POZYCJE_ZAL by NR_F_ZAL together with LP.
        if (!naglowkiDokumentu.isEmpty()) {
            nazwyKlucza = QStringList{KolumnaKlucza(naglowkiDokumentu)};
            if (naglowkiDokumentu != tabelaDocelowa)
                nazwyKlucza << QStringLiteral("LP");
        }
        // Positions of the key columns in the target, in key order. A name the target lacks is
        // left out, and with no position at all the repeat check is off.
        std::vector<int> kolumnyKlucza;
        // Position of the document number, or -1 for a table outside the documents; a repeat there
        // drops the row alone.
        int kolDokumentu = -1;
        for (const QString& k : nazwyKlucza)
            for (int j = 0; j < nc; ++j)
                if (cele[j].name.compare(k, Qt::CaseInsensitive) == 0) {
                    kolumnyKlucza.push_back(j);
                    if (!naglowkiDokumentu.isEmpty() && k == nazwyKlucza.first())
                        kolDokumentu = j;
                }

        // What each pair of columns does, worked out once.
        const Zestaw zestaw = ZestawRegul(tabelaDocelowa, plikUpper);
        // One flat table of source columns times target columns: pair (i, j) is at i * nc + j, so
        // with 10 target columns pair (2, 3) is entry 23. The row loop must use the same formula.
        std::vector<Regula> reguly(static_cast<size_t>(nz) * static_cast<size_t>(nc));
        const QString wlasnyNr = WlasnaKolumnaNumeru(cele);
        for (int i = 0; i < nz; ++i)
            for (int j = 0; j < nc; ++j)
                reguly[size_t(i) * size_t(nc) + size_t(j)] =
                    RegulaPary(zestaw, nazwyZrodla[i], cele[j].name, wlasnyNr);
        // "KWOTAVAT" and "VAT" take only their own column.
        auto tylkoWlasna = [&](int j) {
            return cele[j].name == QLatin1String("KWOTAVAT") || cele[j].name == QLatin1String("VAT");
        };

        const int kolNrFakKor = nazwyZrodla.indexOf(QStringLiteral("Nr_fak_kor"));
        const int kolNrFaktury = nazwyZrodla.indexOf(QStringLiteral("Nr_faktury"));
        int kolZaplacona = -1, kolPozostalo = -1;
        for (int j = 0; j < nc; ++j) {
            if (cele[j].name == QLatin1String("ZAPLACONA"))
                kolZaplacona = j;
            else if (cele[j].name == QLatin1String("POZOSTALO"))
                kolPozostalo = j;
        }
        const QString celLower = tabelaDocelowa.toLower();
        static const QStringList licznikiNumeracji = {"NRFAKTURYZAL", "NRFAKTURYPR",    "NRNOTYKOR",
                                                      "NR_NK",        "AKTUALNY_NUMER", "NR_RRFUN"};

        // Filled when a row first needs them and kept for the rest of this table.
        TSlownik sprzedawcy, kontrahenci;
        QSet<QString> widziane;
        // One buffer serves all rows. pelne saves working out again whether a column is empty at
        // each source column.
        std::vector<QVariant> wiersz(static_cast<size_t>(nc));
        std::vector<char> pelne(static_cast<size_t>(nc)); // the column's text is not empty
        QHash<QByteArray, QString> zapytania;
        QElapsedTimer zegar;
        zegar.start();

        const int n = zrodlo.recordCount();
        for (int r = 0; r < n; ++r) {
            recNo = r + 1;
            // Progress is reported at most about five times a second, so it costs little on large
            // tables. n is above 0 inside the loop, so the division holds.
            if (raport.postepTabeli && zegar.elapsed() > 200) {
                raport.postepTabeli(double(r) / n);
                zegar.restart();
            }
            // Key check.
            if (maKlucz) {
                bool przechodzi = true;
                // Each of the two columns that exists must hold something. If both are empty, the
                // row gives two report entries but is counted once in odrzucone.
                for (int kol : {kolId, kolNr}) {
                    if (kol < 0 || !zrodlo.text(r, kol).isEmpty())
                        continue;
                    przechodzi = false;
                    bledneWpisy << QStringLiteral("'") + zrodlo.text(r, kol) +
                                       QStringLiteral("' w kolumnie: ") + Q + nazwyZrodla[kol] + Q +
                                       QStringLiteral(" o RecNo: ") + QString::number(recNo);
                }
                if (!przechodzi) {
                    ++odrzucone;
                    continue;
                }
            }
            // Copy.
            try {
                ostatniaLiczba = poczatkowaLiczba + wstawione;
                // Both buffers are cleared first, or a column not filled by this row would keep
                // the value of the row before.
                std::fill(wiersz.begin(), wiersz.end(), QVariant());
                std::fill(pelne.begin(), pelne.end(), char(0));
                // A break inside the switch leaves just the switch, so this flag ends both column
                // loops when the row is to be rejected.
                bool stop = false;
                // Set by the PozKorNr rule and read by PozKorNrFaktury within the same row. If
                // NR_FAKTURY stands before NR_F_KORYG, the first lookup finds nothing and the next
                // source column tries again.
                QString numerKorekty;
                // Rules write through this, so value and fill flag change together. A value the
                // column cannot take raises here and the row goes to the error report.
                auto ustaw = [&](int j, const QVariant& v) {
                    wiersz[size_t(j)] = Konwertuj(v, cele[j]);
                    pelne[size_t(j)] = !PustyTekst(wiersz[size_t(j)]);
                };
                // Source columns form the outer loop, so where several may write to one target
                // column, their order in the old file decides.
                for (int i = 0; i < nz && !stop; ++i) {
                    const QVariant& wartosc = zrodlo.value(r, i);
                    const bool pustyTekst = PustyTekst(wartosc);
                    for (int j = 0; j < nc && !stop; ++j) {
                        const bool pusta = !pelne[size_t(j)];
                        switch (reguly[size_t(i) * size_t(nc) + size_t(j)]) {
                        case Regula::Nic:
                            break;
                        case Regula::Ogolna:
                            // "Vat" is contained in KWOTAVAT, so the general match would put it
                            // there as well. The full names differ, and the pair is skipped.
                            if (tylkoWlasna(j) && nazwyZrodla[i].toUpper() != cele[j].name)
                                break;
                            // An empty source cell does not wipe out what an earlier source column
                            // gave.
                            if (!pustyTekst)
                                ustaw(j, wartosc);
                            break;
                        case Regula::Kopiuj:
                            ustaw(j, wartosc);
                            break;
                        case Regula::KopiujGdyPuste:
                            if (pusta)
                                ustaw(j, wartosc);
                            break;
                        case Regula::KorygNr:
                            // Reads "Nr" whichever source column is being handled; once the target
                            // is filled, the later ones change nothing.
                            if (pusta && kolNr >= 0)
                                ustaw(j, zrodlo.value(r, kolNr));
                            break;
                        case Regula::KorygNrFaktury: {
                            if (kolNrFakKor < 0)
                                throw k7::EDatabaseError(QStringLiteral("Field 'Nr_fak_kor' not found"));
                            const QString t = zrodlo.text(r, kolNrFakKor);
                            // A lone comma names no invoice, so the whole row is rejected, not
                            // just this column.
                            if (t == QLatin1String(",")) {
                                stop = true;
                                break;
                            }
                            if (pusta) {
                                // The number is the part before the first comma: "12/2004,7" gives
                                // "12/2004". A text without a comma gives an empty value.
                                const int p = t.indexOf(QLatin1Char(','));
                                ustaw(j, p < 0 ? QString() : t.left(p));
                            }
                            break;
                        }
                        case Regula::PozKorNr: {
                            if (kolNrFaktury < 0)
                                throw k7::EDatabaseError(QStringLiteral("Field 'Nr_faktury' not found"));
                            const QString t = zrodlo.text(r, kolNrFaktury);
                            if (!t.isEmpty() && pusta) {
                                numerKorekty = t;
                                ustaw(j, t);
                            }
                            break;
                        }
                        case Regula::PozKorNrFaktury:
                            if (pusta) {
                                // Looks in the target database, so the corrections have to be
                                // copied before their lines. With no match the column stays empty.
                                const QVariant nr = db.selectValue(
                                    QStringLiteral(
                                        "SELECT FIRST 1 NR_FAKTURY FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N"),
                                    {{QStringLiteral("N"), numerKorekty}});
                                if (!nr.isNull())
                                    ustaw(j, nr);
                            }
                            break;
                        case Regula::WydanoZrodlo: {
                            // The cell is judged by its text: "False" and "false" give 0, anything
                            // else 1.
                            const QString tekst = zrodlo.text(r, i);
                            ustaw(j, (tekst == QLatin1String("False") || tekst == QLatin1String("false"))
                                         ? 0
                                         : 1);
                            break;
                        }
                        case Regula::Zero:
                            if (pusta)
                                ustaw(j, 0);
                            break;
                        case Regula::TekstZero:
                            if (pusta)
                                ustaw(j, QStringLiteral("0"));
                            break;
                        case Regula::Zl:
                            if (pusta)
                                ustaw(j, QStringLiteral("zł"));
                            break;
                        case Regula::Jeden:
                            if (pusta)
                                ustaw(j, 1);
                            break;
                        case Regula::Sprzedawca:
                        case Regula::Kontrahent: {
                            // A value already present is kept, and an empty old number is not
                            // looked up, so it causes no message.
                            if (!pusta || pustyTekst)
                                break;
                            const QString tekst = zrodlo.text(r, i);
                            // Both lookups share one branch; the rule is read again to pick the
                            // file and the wording.
                            const bool sprz =
                                reguly[size_t(i) * size_t(nc) + size_t(j)] == Regula::Sprzedawca;
                            TSlownik& s = sprz ? sprzedawcy : kontrahenci;
                            if (sprz)
                                WczytajSlownik(s, folder, QStringLiteral("sprzedawcy.db"),
                                               QStringLiteral("Sprzedawcy.db"));
                            else
                                WczytajSlownik(s, folder, QStringLiteral("kontrahenci.DB"),
                                               QStringLiteral("Kontrahenci.DB"));
                            // Without a usable lookup file the column stays empty and nothing is
                            // reported. A number missing from a usable file is reported, and the
                            // row is still copied.
                            if (!s.jest)
                                break;
                            const auto it = s.idWgNr.constFind(tekst);
                            if (it != s.idWgNr.constEnd())
                                ustaw(j, it.value());
                            else
                                raport.Dodaj(
                                    Tab +
                                    (sprz ? QStringLiteral("Nie znaleziono sprzedawcy o numerze: ")
                                          : QStringLiteral("Nie znaleziono kontrahenta o numerze: ")) +
                                    tekst + QStringLiteral(", Paradox RecNo: ") + QString::number(recNo));
                            break;
                        }
                        }
                    }
                }
                // The rejected row has not reached the database yet; it is counted here and listed
                // after the copy.
                if (stop) {
                    ++odrzucone;
                    bledneWpisy << QStringLiteral("'") + zrodlo.text(r, kolNrFakKor) +
                                       QStringLiteral("' w kolumnie: ") + Q + QStringLiteral("NR_FAKTURY") +
                                       Q + QStringLiteral(" = ") + Q + QStringLiteral("Nr_fak_kor") + Q +
                                       QStringLiteral(" o RecNo: ") + QString::number(recNo);
                    continue;
                }
                if (celLower == QLatin1String("numeracje")) {
                    // The counters the schema declares NOT NULL cannot stay empty either.
                    for (int j = 0; j < nc; ++j)
                        if (wiersz[size_t(j)].isNull() &&
                            (licznikiNumeracji.contains(cele[j].name) ||
                             (cele[j].notNull && cele[j].name.startsWith(QLatin1String("NR")))))
                            wiersz[size_t(j)] = Konwertuj(1, cele[j]);
                } else if (celLower == QLatin1String("faktury") && kolZaplacona >= 0) {
                    // Turns the copied flag into the new one: 0 for paid, 1 for unpaid. An old
                    // true arrived as -1 and gives 0; an old false with 25.00 left to pay gives 1.
                    const QVariant& z = wiersz[size_t(kolZaplacona)];
                    const bool oplacona = !z.isNull() && z.toLongLong() == -1;
                    // An invoice with nothing left counts as paid even without the flag. The small
                    // margin absorbs rounding in the amount; an empty amount reads as 0, and a
                    // table without the column has nothing left by definition.
                    const bool nicDoZaplaty =
                        kolPozostalo < 0 || std::fabs(wiersz[size_t(kolPozostalo)].toDouble()) < 0.00005;
                    wiersz[size_t(kolZaplacona)] =
                        Konwertuj((oplacona || nicDoZaplaty) ? 0 : 1, cele[kolZaplacona]);
                }
                // Repeat check; a key left empty repeats nothing (the insert tells what is wrong with it).
                QString klucz;
                // Stays true only if the table has key columns and none of them is empty in this
                // row.
                bool pelnyKlucz = !kolumnyKlucza.empty();
                for (int j : kolumnyKlucza) {
                    const QString t = TekstKlucza(Tekst(wiersz[size_t(j)]));
                    pelnyKlucz = pelnyKlucz && !t.isEmpty();
                    // Parts are joined for comparison and for the report: number 12/2004 with Lp 3
                    // gives "12/2004, 3".
                    klucz += (klucz.isEmpty() ? QString() : QStringLiteral(", ")) + t;
                }
                if (pelnyKlucz && widziane.contains(klucz)) {
                    powtorzenia << klucz;
                    // Of two headers with number 15 the first is already inserted and the second
                    // is skipped here. Noting 15 lets UsunPominieteDokumenty remove the first one
                    // and its lines later.
                    if (kolDokumentu >= 0)
                        raport.pominieteDokumenty[naglowkiDokumentu].insert(
                            TekstKlucza(Tekst(wiersz[size_t(kolDokumentu)])));
                    continue;
                }
                // Only the columns that received a value: the others keep the table's defaults. The statement
                // of each set of such columns is written once.
                QByteArray maska(nc, '0');
                QVariantList wartosci;
                for (int j = 0; j < nc; ++j) {
                    // Leaving a null out of the statement lets the column's default apply, where
                    // an explicit null would override it.
                    if (wiersz[size_t(j)].isNull())
                        continue;
                    maska[j] = '1';
                    wartosci << wiersz[size_t(j)];
                }
                // The mask has one character for each target column: "101" means the first and
                // third have values. The reference points into the hash, so the text written below
                // is kept for the next row with the same mask.
                QString& sql = zapytania[maska];
                if (sql.isEmpty()) {
                    QStringList kolumny;
                    for (int j = 0; j < nc; ++j)
                        if (maska[j] == '1')
                            kolumny << cele[j].name;
                    sql = SqlWstawienia(tabelaDocelowa, kolumny);
                }
                WstawWartosci(db, sql, wartosci);
                // Remembered after the insert has succeeded, so a failed row does not turn a later
                // good row with the same key into a repeat.
                if (pelnyKlucz)
                    widziane.insert(klucz);
                ++wstawione;
                ostatniaLiczba = poczatkowaLiczba + wstawione;
            } catch (const std::exception& e) {
                // The failed row is not counted, and the loop goes on with the next one.
                ostatniaLiczba = poczatkowaLiczba + wstawione;
                bladWiersza(e);
            }
        }
    } catch (const std::exception& e) {
        // Reached for instance when the target table does not exist. The closing line is still
        // written, so the section of the report is complete.
        bladWiersza(e);
        zamkniecie();
        return false;
    }

    // Repeats are listed together after the copy, with a numbering of their own, apart from the
    // row errors reported on the way.
    for (int i = 0; i < powtorzenia.size(); ++i)
        raport.Dodaj(Tab + QString::number(i + 1) + QStringLiteral(". Powtórzenie: ") + powtorzenia[i]);
    if (odrzucone > 0)
        for (int i = 0; i < bledneWpisy.size(); ++i)
            raport.Dodaj(Tab + QString::number(i + 1) + QStringLiteral(". Błędny wpis rekordu: ") +
                         bledneWpisy[i]);
    // Rows left out: the run is no plain success.
    if (!powtorzenia.isEmpty() || odrzucone > 0)
        raport.ostrzezenia = true;
    ostatniaLiczba = poczatkowaLiczba + wstawione;
    zamkniecie();
    // A short table may end before the first timed report, so the end is reported in any case.
    if (raport.postepTabeli)
        raport.postepTabeli(1.0);
    // False if a row failed with an error. Repeats and rejected rows leave it true and show up
    // through ostrzezenia.
    return wynik;
}
