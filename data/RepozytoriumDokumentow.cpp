#include "data/RepozytoriumDokumentow.h"

#include "common/NumerDokumentu.h"
#include "data/Blokady.h"
#include "data/Naleznosc.h"
#include "data/NumerySprzedazy.h"
#include "data/OdnowaLancucha.h"
#include "data/PodzialZaliczki.h"
#include "data/TabelaStawek.h"
#include "data/TozsamoscDokumentu.h"
#include "data/Zaleznosci.h"
#include "data/ZapisEdytora.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/NativeStatement.h"
#include "platform/dataset/ReadOnlyReads.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Exception.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

using k7::db::Connection;

const TabeleRodziny& TabeleDokumentu(Rodzina rodzina)
{
    static const TabeleRodziny faktura{QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"),
                                       QStringLiteral("WYST_POZYCJE"), true, true};
    static const TabeleRodziny proforma{QStringLiteral("FAKTURY_PROFORMA"), QStringLiteral("NR_F_PROFORMA"),
                                        QStringLiteral("WYST_POZYCJE_PROFORMA"), true, true};
    static const TabeleRodziny zaliczkowa{QStringLiteral("FAKTURY_ZAL"), QStringLiteral("NR_F_ZAL"),
                                          QStringLiteral("WYST_POZYCJE_ZAL"), true, true};
    static const TabeleRodziny zakupowa{QStringLiteral("ZAKUPOWE"), QStringLiteral("NR_FAKTURY"),
                                        QStringLiteral("POZYCJE_ZAK"), false, false};
    static const TabeleRodziny eksportowa{QStringLiteral("FAKTURY_EXPO"), QStringLiteral("NR_F_EXPO"),
                                          QStringLiteral("WYST_POZYCJE_EXPO"), false, true};
    static const TabeleRodziny korygujaca{QStringLiteral("FAKTURY_KORYG"), QStringLiteral("NR_F_KORYG"),
                                          QStringLiteral("WYST_POZYCJE_KORYG"), false, false};
    switch (rodzina) {
    case Rodzina::Proforma:
        return proforma;
    case Rodzina::Zaliczkowa:
        return zaliczkowa;
    case Rodzina::Zakupowa:
        return zakupowa;
    case Rodzina::Eksportowa:
        return eksportowa;
    case Rodzina::Korygujaca:
        return korygujaca;
    case Rodzina::Faktura:
        break;
    }
    return faktura;
}

namespace {

QVariant Opcja(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant Opcja(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// A text of a working line the editor left empty (null) is stored as null, as the editor's data set posts it.
QVariant TekstLubNull(const QString& s)
{
    return s.isNull() ? QVariant() : QVariant(s);
}

// A header column the sales editor's save writes, with the families that have it.
struct KolumnaNaglowka
{
    const char* nazwa;
    std::function<QVariant(const NaglowekDokumentu&)> wartosc;
    bool faktura, proforma, zaliczkowa, zakupowa;
    bool przyZmianie = true; // also written over a stored row (not only into a new one)
};

const std::vector<KolumnaNaglowka>& KolumnyNaglowka()
{
    using N = NaglowekDokumentu;
    static const std::vector<KolumnaNaglowka> kolumny{
        {"NUMERFAKT", [](const N& n) { return QVariant(n.numerFakt); }, true, true, true, false},
        {"ID_SPRZEDAWCY", [](const N& n) { return QVariant(n.idSprzedawcy); }, true, true, true, true},
        {"ID_KONTRAHENTA", [](const N& n) { return QVariant(n.idKontrahenta); }, true, true, true, true},
        {"RODZAJ", [](const N& n) { return QVariant(n.rodzaj); }, true, true, true, false},
        {"NETTO", [](const N& n) { return QVariant(n.netto); }, true, true, true, true},
        {"WARTOSCVAT", [](const N& n) { return QVariant(n.vat); }, true, true, true, true},
        {"BRUTTO", [](const N& n) { return QVariant(n.brutto); }, true, true, true, true},
        {"DATA_WYST", [](const N& n) { return QVariant(n.dataWystawienia); }, true, true, true, true},
        {"DATA_PL", [](const N& n) { return QVariant(n.dataPlatnosci); }, true, true, true, true},
        {"DATA_SP", [](const N& n) { return QVariant(n.dataSprzedazy); }, true, true, true, true},
        {"TERMIN_PL", [](const N& n) { return QVariant(n.terminPlatnosci); }, true, true, true, true},
        {"FORMA_PL", [](const N& n) { return QVariant(n.formaPlatnosci); }, true, true, true, true},
        {"ZAMOWIENIE", [](const N& n) { return QVariant(n.zamowienie); }, true, true, true, true},
        // A pro forma's new row takes it, null unless given; a stored one keeps its own.
        {"SP_WYSYLKI", [](const N& n) { return Opcja(n.spWysylki); }, false, true, false, false, false},
        {"MIES_SP", [](const N& n) { return QVariant(n.miesiacSprzedazy); }, true, true, true, false},
        {"RABAT", [](const N& n) { return QVariant(n.rabat); }, true, true, false, false},
        {"WPLACONO", [](const N& n) { return QVariant(n.wplacono); }, true, true, true, true},
        {"POZOSTALO", [](const N& n) { return QVariant(n.pozostalo); }, true, true, true, true},
        {"MIEJSCE_WYST", [](const N& n) { return QVariant(n.miejsceWystawienia); }, true, true, true, true},
        {"KURS", [](const N& n) { return Opcja(n.kurs); }, true, true, true, true},
        {"PRZELICZNIK", [](const N& n) { return QVariant(std::max(1, n.przelicznik)); }, true, true, true,
         true},
        {"KURSZ", [](const N& n) { return QVariant(n.kursZ); }, true, false, true, false},
        {"UWAGI", [](const N& n) { return QVariant(n.uwagi); }, true, true, true, true},
        {"ZAPLACONA", [](const N& n) { return QVariant(n.zaplacona); }, true, true, true, true},
        {"WALUTA", [](const N& n) { return QVariant(n.waluta); }, true, true, true, true},
        {"LICZOD", [](const N& n) { return QVariant(n.liczOd); }, true, false, false, true},
        {"ZDARZENIE", [](const N& n) { return QVariant(n.zdarzenie); }, true, false, false, true},
        {"KOL", [](const N& n) { return QVariant(n.kolumna); }, true, false, false, true},
        {"NR_POD", [](const N& n) { return QVariant(n.nrPoprzedniej); }, false, false, true, false},
        {"KONCOWA", [](const N& n) { return QVariant(n.koncowa); }, false, false, true, false},
    };
    return kolumny;
}

bool MaKolumne(const KolumnaNaglowka& k, Rodzina rodzina)
{
    switch (rodzina) {
    case Rodzina::Faktura:
        return k.faktura;
    case Rodzina::Proforma:
        return k.proforma;
    case Rodzina::Zaliczkowa:
        return k.zaliczkowa;
    case Rodzina::Zakupowa:
        return k.zakupowa;
    case Rodzina::Eksportowa:
    case Rodzina::Korygujaca:
        break;
    }
    return false;
}

// The header columns of the export and corrective editors' documents: the export editor writes all but
// NETTO and WARTOSCVAT; a correction takes its corrected invoice only when it is new, never RODZAJ_KOR.
const std::vector<KolumnaNaglowka>& KolumnyEdytora(Rodzina rodzina)
{
    using N = NaglowekDokumentu;
    static const std::vector<KolumnaNaglowka> eksportowa{
        {"ID_SPRZEDAWCY", [](const N& n) { return QVariant(n.idSprzedawcy); }, false, false, false, false},
        {"ID_KONTRAHENTA", [](const N& n) { return QVariant(n.idKontrahenta); }, false, false, false, false},
        {"ID_ODBIORCY", [](const N& n) { return QVariant(n.idOdbiorcy); }, false, false, false, false},
        {"DATA_WYST", [](const N& n) { return QVariant(n.dataWystawienia); }, false, false, false, false},
        {"MIEJSCE_WYST", [](const N& n) { return QVariant(n.miejsceWystawienia); }, false, false, false,
         false},
        {"WAGA", [](const N& n) { return QVariant(n.waga); }, false, false, false, false},
        {"BRUTTO", [](const N& n) { return QVariant(n.brutto); }, false, false, false, false},
        {"WALUTA", [](const N& n) { return QVariant(n.waluta); }, false, false, false, false},
        {"WARUNKI", [](const N& n) { return QVariant(n.warunki); }, false, false, false, false},
        {"DATA_PL", [](const N& n) { return QVariant(n.dataPlatnosci); }, false, false, false, false},
        {"TERMIN_PL", [](const N& n) { return QVariant(n.terminPlatnosci); }, false, false, false, false},
        {"FORMA_PL", [](const N& n) { return QVariant(n.formaPlatnosci); }, false, false, false, false},
    };
    static const std::vector<KolumnaNaglowka> korygujaca{
        {"NR_FAKTURY", [](const N& n) { return QVariant(n.nrKorygowanej); }, false, false, false, false,
         false},
        {"DATA_WYST", [](const N& n) { return QVariant(n.dataWystawienia); }, false, false, false, false},
        {"DATA_PL", [](const N& n) { return QVariant(n.dataPlatnosci); }, false, false, false, false},
        {"FORMA_PL", [](const N& n) { return QVariant(n.formaPlatnosci); }, false, false, false, false},
        {"NETTO", [](const N& n) { return QVariant(n.netto); }, false, false, false, false},
        {"WARTOSCVAT", [](const N& n) { return QVariant(n.vat); }, false, false, false, false},
        {"BRUTTO", [](const N& n) { return QVariant(n.brutto); }, false, false, false, false},
        {"PRZYCZ_KOR", [](const N& n) { return QVariant(n.przyczynaKorekty); }, false, false, false, false},
    };
    return rodzina == Rodzina::Eksportowa ? eksportowa : korygujaca;
}

std::vector<const KolumnaNaglowka*> KolumnyRodziny(Rodzina rodzina, bool przyZmianie)
{
    std::vector<const KolumnaNaglowka*> wynik;
    if (rodzina == Rodzina::Eksportowa || rodzina == Rodzina::Korygujaca) {
        for (const KolumnaNaglowka& k : KolumnyEdytora(rodzina))
            if (!przyZmianie || k.przyZmianie)
                wynik.push_back(&k);
        return wynik;
    }
    for (const KolumnaNaglowka& k : KolumnyNaglowka())
        if (MaKolumne(k, rodzina) && (!przyZmianie || k.przyZmianie))
            wynik.push_back(&k);
    return wynik;
}

// One statement of the repository, run with its values bound by position. Inside a read-committed
// transaction (the save's) it is the connection's native statement, prepared once and kept across
// transactions; inside the driver's transaction the statement kept on the connection, which reads that
// transaction; outside one a statement of its own: a kept select would go on reading the snapshot of the
// transaction its first run started, and miss what was committed since. A cursor left open is closed
// at the end, so the statement can run again.
class Polecenie
{
public:
    Polecenie(Connection& db, const QString& sql) : m_db(db), m_sql(sql)
    {
        if (db.inNativeTransaction()) {
            m_n = &db.nativeStatement(sql);
        } else if (db.inTransaction()) {
            m_q = &db.cachedStatement(sql);
        } else {
            db.checkConnected();
            // A select on its own reads in a read-only transaction of the driver's.
            if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                m_czytanie.emplace();
            m_wlasne.emplace(db.sqlDatabase());
            m_wlasne->setForwardOnly(true);
            if (!m_wlasne->prepare(sql))
                db.raiseError(sql, Connection::engineMessage(m_wlasne->lastError()));
            m_q = &*m_wlasne;
        }
    }
    Polecenie(Connection& db, const QString& sql, const QVariantList& wartosci) : Polecenie(db, sql)
    {
        uruchom(wartosci);
    }
    // A select of at most one row (by a key, or FIRST 1): in the read-committed transaction its row comes
    // back with the run, one round trip instead of two.
    enum JedenWiersz { jedenWiersz };
    Polecenie(Connection& db, const QString& sql, const QVariantList& wartosci, JedenWiersz)
        : Polecenie(db, sql)
    {
        uruchom(wartosci, true);
    }
    ~Polecenie()
    {
        try {
            m_n ? m_n->finish() : m_q->finish();
        } catch (...) {
        }
    }
    Polecenie(const Polecenie&) = delete;
    Polecenie& operator=(const Polecenie&) = delete;

    void uruchom(const QVariantList& wartosci, bool jeden = false)
    {
        if (m_n) {
            for (int i = 0; i < wartosci.size(); ++i)
                m_n->bind(i, wartosci[i]);
            jeden ? m_n->executeOne() : m_n->execute();
            return;
        }
        for (int i = 0; i < wartosci.size(); ++i)
            m_q->bindValue(i, wartosci[i]);
        if (!m_q->exec())
            m_db.raiseError(m_sql, Connection::engineMessage(m_q->lastError()));
    }
    // The next row; false at the end (a failure while reading raises).
    bool next()
    {
        if (m_n)
            return m_n->next();
        if (m_q->next())
            return true;
        if (m_q->lastError().isValid())
            m_db.raiseError(m_sql, Connection::engineMessage(m_q->lastError()));
        return false;
    }
    QVariant value(int i) const { return m_n ? m_n->value(i) : m_q->value(i); }
    bool isNull(int i) const { return value(i).isNull(); }
    QSqlRecord record() const { return m_n ? m_n->record() : m_q->record(); }
    int rowsAffected() { return m_n ? m_n->rowsAffected() : m_q->numRowsAffected(); }

private:
    Connection& m_db;
    QString m_sql;
    k7::db::NativeStatement* m_n = nullptr;
    QSqlQuery* m_q = nullptr;
    std::optional<k7::db::ReadOnlyReads> m_czytanie; // until the run: the driver starts its transaction there
    std::optional<QSqlQuery> m_wlasne;
};

// Prepares a statement of the write path ahead of its run, where it will run.
void Przygotuj(Connection& db, const QString& sql)
{
    if (db.inNativeTransaction())
        db.nativeStatement(sql);
    else
        db.cachedStatement(sql);
}

// The first column of the first row of a select; null when there is none. Its row comes back with the
// run.
QVariant Wartosc(Connection& db, const QString& sql, const QVariantList& wartosci)
{
    return db.withLink([&] {
        Polecenie q(db, sql, wartosci, Polecenie::jedenWiersz);
        return q.next() ? q.value(0) : QVariant();
    });
}

QString Tekst(const QSqlRecord& r, const char* kolumna)
{
    const int i = r.indexOf(QLatin1String(kolumna));
    return i < 0 ? QString() : r.value(i).toString().trimmed();
}

double Liczba(const QSqlRecord& r, const char* kolumna)
{
    const int i = r.indexOf(QLatin1String(kolumna));
    return i < 0 ? 0.0 : r.value(i).toDouble();
}

int Calkowita(const QSqlRecord& r, const char* kolumna)
{
    const int i = r.indexOf(QLatin1String(kolumna));
    return i < 0 ? 0 : r.value(i).toInt();
}

QDate Data(const QSqlRecord& r, const char* kolumna)
{
    const int i = r.indexOf(QLatin1String(kolumna));
    return i < 0 ? QDate() : r.value(i).toDate();
}

template <typename T> std::optional<T> MozeBrak(const QSqlRecord& r, const char* kolumna)
{
    const int i = r.indexOf(QLatin1String(kolumna));
    if (i < 0 || r.isNull(i))
        return std::nullopt;
    return r.value(i).value<T>();
}

NaglowekDokumentu NaglowekZWiersza(const QSqlRecord& r, const TabeleRodziny& t, Rodzina rodzina)
{
    NaglowekDokumentu n;
    n.numer = r.value(t.kolumnaNumeru).toString().trimmed();
    n.numerFakt = Calkowita(r, "NUMERFAKT");
    n.rodzaj = Calkowita(r, "RODZAJ");
    n.idSprzedawcy = Tekst(r, "ID_SPRZEDAWCY");
    n.idKontrahenta = Tekst(r, "ID_KONTRAHENTA");
    n.netto = Liczba(r, "NETTO");
    n.vat = Liczba(r, "WARTOSCVAT");
    n.brutto = Liczba(r, "BRUTTO");
    n.dataWystawienia = Data(r, "DATA_WYST");
    n.dataPlatnosci = Data(r, "DATA_PL");
    n.dataSprzedazy = Data(r, "DATA_SP");
    n.terminPlatnosci = Tekst(r, "TERMIN_PL");
    n.formaPlatnosci = Tekst(r, "FORMA_PL");
    n.zamowienie = Tekst(r, "ZAMOWIENIE");
    n.spWysylki = MozeBrak<QString>(r, "SP_WYSYLKI");
    n.miesiacSprzedazy = Calkowita(r, "MIES_SP");
    n.rabat = Calkowita(r, "RABAT");
    n.zaplacona = Calkowita(r, "ZAPLACONA");
    n.wplacono = Liczba(r, "WPLACONO");
    n.pozostalo = Liczba(r, "POZOSTALO");
    n.miejsceWystawienia = Tekst(r, "MIEJSCE_WYST");
    n.waluta = Tekst(r, "WALUTA");
    n.kurs = MozeBrak<double>(r, "KURS");
    // A family without the column (an export, a correction) is quoted per 1.
    n.przelicznik = std::max(1, Calkowita(r, "PRZELICZNIK"));
    n.kursZ = Tekst(r, "KURSZ");
    n.uwagi = Tekst(r, "UWAGI");
    n.liczOd = Tekst(r, "LICZOD");
    n.zdarzenie = Tekst(r, "ZDARZENIE");
    n.kolumna = Tekst(r, "KOL");
    n.dodatkowyTekst = Tekst(r, "DODATKOWYTEKST");
    n.nrPoprzedniej = Tekst(r, "NR_POD");
    n.koncowa = Calkowita(r, "KONCOWA");
    n.idOdbiorcy = Tekst(r, "ID_ODBIORCY");
    n.waga = Tekst(r, "WAGA");
    n.warunki = Tekst(r, "WARUNKI");
    if (rodzina == Rodzina::Korygujaca)
        n.nrKorygowanej = Tekst(r, "NR_FAKTURY");
    n.rodzajKorekty = Tekst(r, "RODZAJ_KOR");
    n.przyczynaKorekty = Tekst(r, "PRZYCZ_KOR");
    return n;
}

PozycjaDokumentu PozycjaZWiersza(const QSqlRecord& r, Rodzina rodzina)
{
    PozycjaDokumentu p;
    p.lp = Calkowita(r, "LP");
    p.nazwa = Tekst(r, "NAZWA");
    p.ilosc = Liczba(r, "ILOSC");
    p.vat = Tekst(r, "VAT");
    p.jm = Tekst(r, "JM");
    p.netto = Liczba(r, "NETTO");
    p.nettoJedn = Liczba(r, "NETTO_JEDN");
    p.kwotaVat = Liczba(r, "KWOTAVAT");
    p.brutto = Liczba(r, "BRUTTO");
    p.pkwiu = Tekst(r, "PKWIU");
    p.klasa = Tekst(r, "KLASA");
    p.rabatpr = MozeBrak<double>(r, "RABATPR");
    p.wydano = Calkowita(r, "WYDANO");
    p.kodTaryfy = Tekst(r, "KODTARYFY");
    p.kraj = Tekst(r, "KRAJ");
    if (rodzina == Rodzina::Korygujaca)
        p.nrFaktury = Tekst(r, "NR_FAKTURY");
    return p;
}

// A value as the column keeps it, as the data sets write it: a text cut to the column's length, an
// amount rounded to its scale, a whole number from an amount rounded.
QVariant DoKolumny(const k7::db::ColumnInfo* c, const QVariant& v)
{
    if (!c || v.isNull())
        return v;
    switch (c->type) {
    case k7::db::FieldType::String:
        if (c->length > 0 && v.toString().size() > c->length)
            return v.toString().left(c->length);
        return v;
    case k7::db::FieldType::Bcd:
        return k7::db::roundScale(v.toDouble(), c->scale);
    case k7::db::FieldType::SmallInt:
    case k7::db::FieldType::Integer:
        return v.metaType().id() == QMetaType::Double ? QVariant(int(qRound64(v.toDouble()))) : v;
    default:
        return v;
    }
}

QVariantList WartosciNaglowka(Connection& db, const Dokument& d,
                              const std::vector<const KolumnaNaglowka*>& kolumny)
{
    const k7::db::TableInfo& tabela = db.tableInfo(TabeleDokumentu(d.rodzina).naglowki);
    QVariantList wartosci;
    wartosci.reserve(int(kolumny.size()) + 1);
    for (const KolumnaNaglowka* k : kolumny)
        wartosci << DoKolumny(tabela.column(QLatin1String(k->nazwa)), k->wartosc(d.naglowek));
    return wartosci;
}

// The statements of the write path, each built in one place: the write steps run them and PrzygotujZapis
// prepares them ahead, and a kept statement is found again only by the same text.

// The sales families, in the order their tables are asked for a number.
constexpr Rodzina RodzinySprzedazy[] = {Rodzina::Faktura, Rodzina::Zaliczkowa, Rodzina::Proforma,
                                        Rodzina::Eksportowa};

// The four tables, then the stored documents that name the number (`wskazan`: their parameters): one
// round trip for both checks of a new number.
QString SqlSprzedazyZNumerem(Connection& db, int* wskazan)
{
    QStringList liczby;
    for (Rodzina r : RodzinySprzedazy) {
        const TabeleRodziny& t = TabeleDokumentu(r);
        liczby << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = ?)").arg(t.naglowki, t.kolumnaNumeru);
    }
    liczby << SqlLiczbyWskazan(db, wskazan);
    return QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(liczby.join(QStringLiteral(", ")));
}

QString SqlZmianyNaglowka(Rodzina rodzina)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    QStringList przypisania{QStringLiteral("%1 = ?").arg(t.kolumnaNumeru)};
    for (const KolumnaNaglowka* k : KolumnyRodziny(rodzina, true))
        przypisania << QStringLiteral("%1 = ?").arg(QLatin1String(k->nazwa));
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
        .arg(t.naglowki, przypisania.join(QStringLiteral(", ")), t.kolumnaNumeru);
}

QString SqlNaglowka(Rodzina rodzina)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    QStringList nazwy{t.kolumnaNumeru}, znaki{QStringLiteral("?")};
    for (const KolumnaNaglowka* k : KolumnyRodziny(rodzina, false)) {
        nazwy << QLatin1String(k->nazwa);
        znaki << QStringLiteral("?");
    }
    // The identity the row takes comes back with the insert: no second look-up under the numbering's lock.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
        .arg(t.naglowki, nazwy.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", ")),
             QString::fromLatin1(KolumnaTozsamosci));
}

QString SqlUsunieciaPozycji(Rodzina rodzina)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.pozycje, t.kolumnaNumeru);
}

// The lines' table and its columns, in the order a line's values are bound.
std::pair<QString, QStringList> KolumnyPozycji(Rodzina rodzina)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    QStringList k{t.kolumnaNumeru,        QStringLiteral("LP"),     QStringLiteral("NAZWA"),
                  QStringLiteral("ILOSC"), QStringLiteral("VAT"),    QStringLiteral("JM"),
                  QStringLiteral("NETTO"), QStringLiteral("NETTO_JEDN"), QStringLiteral("KWOTAVAT"),
                  QStringLiteral("BRUTTO")};
    if (rodzina == Rodzina::Eksportowa)
        k << QStringLiteral("KODTARYFY") << QStringLiteral("KRAJ");
    else if (rodzina == Rodzina::Korygujaca)
        k << QStringLiteral("PKWIU") << QStringLiteral("KLASA") << QStringLiteral("NR_FAKTURY");
    else
        k << QStringLiteral("PKWIU") << QStringLiteral("KLASA") << QStringLiteral("RABATPR");
    if (t.wydano)
        k << QStringLiteral("WYDANO");
    return {t.pozycje, k};
}

QString SqlPozycji(Rodzina rodzina)
{
    const auto [tabela, kolumny] = KolumnyPozycji(rodzina);
    QStringList znaki;
    for (qsizetype i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, kolumny.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", ")));
}

// Lines stored by one statement through a server: each round trip is paid while the numbering row is
// locked, so a document's lines go in blocks instead of one statement a line. A block's values are
// typed as the columns they go to; a block is small enough for the engine's limit on a message.
constexpr int PozycjiWBlokuSerwera = 16;

// A database reached through a server ("host:path", "host/port:path", "inet://..."), not a local file.
bool PrzezSerwer(const QString& baza)
{
    if (baza.contains(QLatin1String("://")))
        return true;
    const qsizetype dwukropek = baza.indexOf(QLatin1Char(':'));
    // A drive letter ("C:") or a path of this machine holding a colon is a local file.
    return dwukropek > 1 && !baza.startsWith(QLatin1Char('/')) && !baza.startsWith(QLatin1Char('.'));
}

// usun: the block first deletes the lines stored under the number of its first line, in the same round
// trip.
QString SqlBlokuPozycji(Rodzina rodzina, int ile, bool usun = false)
{
    if (ile <= 1 && !usun)
        return SqlPozycji(rodzina);
    const auto [tabela, kolumny] = KolumnyPozycji(rodzina);
    QStringList parametry, wstawienia;
    if (usun)
        wstawienia << QStringLiteral("DELETE FROM %1 WHERE %2 = :P0_0;").arg(tabela, kolumny[0]);
    for (int w = 0; w < ile; ++w) {
        QStringList wartosci;
        for (qsizetype k = 0; k < kolumny.size(); ++k) {
            const QString nazwa = QStringLiteral("P%1_%2").arg(w).arg(k);
            parametry << QStringLiteral("%1 TYPE OF COLUMN %2.%3 = ?").arg(nazwa, tabela, kolumny[k]);
            wartosci << QLatin1Char(':') + nazwa;
        }
        wstawienia << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                          .arg(tabela, kolumny.join(QStringLiteral(", ")), wartosci.join(QStringLiteral(", ")));
    }
    return QStringLiteral("EXECUTE BLOCK (%1) AS BEGIN %2 END")
        .arg(parametry.join(QStringLiteral(", ")), wstawienia.join(QLatin1Char(' ')));
}

QString SqlRoznicKorekty()
{
    return QStringLiteral(
        "SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM KORYG_STAWKI WHERE NR_F_KORYG = ? ORDER BY LP");
}

// A correction takes its place in the made order at its first save (the next after the corrections of its
// document stored so far) and keeps it when saved again.
const QString& SqlKolejnosciKorekty()
{
    static const QString sql =
        QStringLiteral("UPDATE FAKTURY_KORYG F SET F.KOLEJNOSC = (SELECT COALESCE(MAX(K.KOLEJNOSC), 0) + 1 "
                       "FROM FAKTURY_KORYG K "
                       "WHERE K.NR_FAKTURY = F.NR_FAKTURY) WHERE F.NR_F_KORYG = ? AND F.KOLEJNOSC IS NULL");
    return sql;
}

// A correction stored for a document of another family than the two a correction locks (old data): the
// number is stored all the same.
bool KorygowanaIstnieje(Connection& db, const QString& numer)
{
    return WierszZapytania(db,
                           QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM FAKTURY WHERE "
                                          "NR_FAKTURY = ?) OR EXISTS (SELECT 1 FROM FAKTURY_ZAL WHERE NR_F_ZAL = "
                                          "?) OR EXISTS (SELECT 1 FROM FAKTURY_EXPO WHERE NR_F_EXPO = ?)"),
                           {numer.trimmed(), numer.trimmed(), numer.trimmed()}, 1)
        .has_value();
}

const QString& SqlUsunieciaStawek()
{
    static const QString sql =
        QStringLiteral("DELETE FROM STAWKI_DOKUMENTU WHERE RODZINA = ? AND NR_DOKUMENTU = ?");
    return sql;
}

const QString& SqlStawek()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO STAWKI_DOKUMENTU (RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT, BRUTTO, NETTO_ZL, "
        "KWOTAVAT_ZL, BRUTTO_ZL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

const QString& SqlMagazynu()
{
    static const QString sql = QStringLiteral(
        "UPDATE TOWARY SET MAGAZYN = COALESCE(MAGAZYN, 0) + ? WHERE IDENT = ? RETURNING IDENT, MAGAZYN");
    return sql;
}

// The rates of a document in one round trip: its stored rates deleted, then `ile` rates inserted, each
// numbered in turn.
QString SqlBlokuStawek(int ile)
{
    static const char* const kolumny[] = {"VAT",      "NETTO",       "KWOTAVAT", "BRUTTO",
                                          "NETTO_ZL", "KWOTAVAT_ZL", "BRUTTO_ZL"};
    QStringList parametry{QStringLiteral("R TYPE OF COLUMN STAWKI_DOKUMENTU.RODZINA = ?"),
                          QStringLiteral("NR TYPE OF COLUMN STAWKI_DOKUMENTU.NR_DOKUMENTU = ?")};
    QStringList polecenia{
        QStringLiteral("DELETE FROM STAWKI_DOKUMENTU WHERE RODZINA = :R AND NR_DOKUMENTU = :NR;")};
    for (int w = 0; w < ile; ++w) {
        QStringList wartosci;
        for (const char* k : kolumny) {
            const QString nazwa = QStringLiteral("S%1_%2").arg(w).arg(QLatin1String(k));
            parametry
                << QStringLiteral("%1 TYPE OF COLUMN STAWKI_DOKUMENTU.%2 = ?").arg(nazwa, QLatin1String(k));
            wartosci << QLatin1Char(':') + nazwa;
        }
        polecenia << QStringLiteral(
                         "INSERT INTO STAWKI_DOKUMENTU (RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, "
                         "KWOTAVAT, BRUTTO, NETTO_ZL, KWOTAVAT_ZL, BRUTTO_ZL) VALUES (:R, :NR, %1, %2);")
                         .arg(w + 1)
                         .arg(wartosci.join(QStringLiteral(", ")));
    }
    return QStringLiteral("EXECUTE BLOCK (%1) AS BEGIN %2 END")
        .arg(parametry.join(QStringLiteral(", ")), polecenia.join(QLatin1Char(' ')));
}

// The stock of `ile` goods changed in one round trip, in the order they are bound (their keys' order, in
// which every workstation locks them): per goods its change and key in; out one row of each goods' new
// stock, null when there is no such goods.
QString SqlBlokuMagazynu(int ile)
{
    QStringList parametry, wyniki, polecenia;
    for (int w = 0; w < ile; ++w) {
        parametry << QStringLiteral(
                         "Q%1 TYPE OF COLUMN TOWARY.MAGAZYN = ?, I%1 TYPE OF COLUMN TOWARY.IDENT = ?")
                         .arg(w);
        wyniki << QStringLiteral("M%1 TYPE OF COLUMN TOWARY.MAGAZYN").arg(w);
        polecenia << QStringLiteral(
                         "UPDATE TOWARY SET MAGAZYN = COALESCE(MAGAZYN, 0) + :Q%1 WHERE IDENT = :I%1 "
                         "RETURNING MAGAZYN INTO :M%1;")
                         .arg(w);
    }
    return QStringLiteral("EXECUTE BLOCK (%1) RETURNS (%2) AS BEGIN %3 SUSPEND; END")
        .arg(parametry.join(QStringLiteral(", ")), wyniki.join(QStringLiteral(", ")),
             polecenia.join(QLatin1Char(' ')));
}

} // namespace

std::optional<Dokument> RepozytoriumDokumentow::Wczytaj(Rodzina rodzina, const QString& numer)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    return m_db.withLink([&]() -> std::optional<Dokument> {
        Dokument d;
        d.rodzina = rodzina;
        {
            const QString sql =
                QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.naglowki, t.kolumnaNumeru);
            Polecenie q(m_db, sql, {numer});
            if (!q.next())
                return std::nullopt;
            d.naglowek = NaglowekZWiersza(q.record(), t, rodzina);
            const QSqlRecord r = q.record();
            if (r.indexOf(QString::fromLatin1(KolumnaTozsamosci)) >= 0)
                d.tozsamosc = Tozsamosc(r.value(QString::fromLatin1(KolumnaTozsamosci)));
        }
        const QString sql =
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY LP").arg(t.pozycje, t.kolumnaNumeru);
        Polecenie q(m_db, sql, {numer});
        while (q.next())
            d.pozycje.push_back(PozycjaZWiersza(q.record(), rodzina));
        d.sumy = TabelaDokumentu(d).wiersze;
        if (rodzina == Rodzina::Korygujaca) {
            Polecenie r(m_db, SqlRoznicKorekty(), {numer});
            while (r.next())
                d.roznice.push_back({r.value(0).toString(), r.value(1).toDouble(), r.value(2).toDouble(),
                                     r.value(3).toDouble()});
        }
        return d;
    });
}

bool RepozytoriumDokumentow::Istnieje(Rodzina rodzina, const QString& numer)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    return Wartosc(m_db,
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.naglowki, t.kolumnaNumeru),
                   {numer})
               .toInt() > 0;
}

RepozytoriumDokumentow::Strony RepozytoriumDokumentow::ZnajdzStrony(const QString& sprzedawca,
                                                                    const QString& kontrahent)
{
    return ZnajdzStrony(sprzedawca, kontrahent, std::nullopt, QString());
}

RepozytoriumDokumentow::Strony RepozytoriumDokumentow::ZnajdzStrony(const QString& sprzedawca,
                                                                    const QString& kontrahent,
                                                                    std::optional<Rodzina> rodzina,
                                                                    const QString& numer)
{
    // One statement for all of them: one round trip and one statement to prepare.
    QString liczba = QStringLiteral("NULL");
    QVariantList wartosci{kontrahent};
    if (rodzina) {
        const TabeleRodziny& t = TabeleDokumentu(*rodzina);
        liczba = QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = ?)").arg(t.naglowki, t.kolumnaNumeru);
        wartosci << numer;
    }
    wartosci << sprzedawca;
    const QString sql =
        QStringLiteral(
            "SELECT FIRST 1 S.IDENT, S.ID_NUMERACJI, (SELECT FIRST 1 K.IDENT FROM KONTRAHENCI K "
            "WHERE K.IDENT = ?), %1, N.ID_NUMERACJI, N.FORMAT FROM SPRZEDAWCY S LEFT JOIN NUMERACJE N "
            "ON N.ID_NUMERACJI = S.ID_NUMERACJI WHERE S.IDENT = ?")
            .arg(liczba);
    return m_db.withLink([&] {
        Polecenie q(m_db, sql, wartosci, Polecenie::jedenWiersz);
        Strony s;
        if (q.next()) {
            s.sprzedawca = Sprzedawca{q.value(0).toString(), q.value(1)};
            if (!q.isNull(2))
                s.kontrahent = q.value(2).toString();
            if (rodzina)
                s.numerZapisany = q.value(3).toInt() > 0;
            s.jestNumeracja = !q.isNull(4);
            s.formatNumeracji = q.value(5).toString().trimmed();
        }
        return s;
    });
}

namespace {

// The first sales table other than `pomin` whose count is not 0; a number no stored document names is
// noted in the save's context.
QString TabelaZLiczb(const std::array<long long, 5>& liczby, const QString& nr, const QString& pomin,
                     KontekstZapisu* k)
{
    QString tabela;
    for (int i = 0; i < 4 && tabela.isEmpty(); ++i) {
        const QString& nazwa = TabeleDokumentu(RodzinySprzedazy[i]).naglowki;
        if (liczby[std::size_t(i)] > 0 && nazwa.compare(pomin, Qt::CaseInsensitive) != 0)
            tabela = nazwa;
    }
    if (k)
        k->bezWskazan = !nr.isEmpty() && liczby[4] == 0 ? nr : QString();
    return tabela;
}

} // namespace

QString RepozytoriumDokumentow::TabelaSprzedazyZNumerem(const QString& numer, const QString& pomin,
                                                        KontekstZapisu* k)
{
    const QString nr = numer.trimmed();
    // Counted by the counter's lock of this save: taken once, as it was counted.
    if (k && k->liczby && k->sprawdzony == numer)
        return TabelaZLiczb(*std::exchange(k->liczby, std::nullopt), nr, pomin, k);
    int wskazan = 0;
    const QString sql = SqlSprzedazyZNumerem(m_db, &wskazan);
    return m_db.withLink([&] {
        Polecenie q(m_db, sql, QVariantList{numer, numer, numer, numer} + QVariantList(wskazan, nr),
                    Polecenie::jedenWiersz);
        if (!q.next()) {
            if (k)
                k->bezWskazan.clear();
            return QString();
        }
        std::array<long long, 5> liczby{};
        for (int i = 0; i < 5; ++i)
            liczby[std::size_t(i)] = q.value(i).toLongLong();
        return TabelaZLiczb(liczby, nr, pomin, k);
    });
}

int RepozytoriumDokumentow::ZablokujLicznik(const QVariant& idNumeracji, const QString& kolumna)
{
    // The row written to itself takes its lock (waiting for another workstation's save that holds it), and
    // the same statement gives the counter's value as it stands once the lock is held.
    return Zablokuj(m_db, {.idNumeracji = idNumeracji, .licznik = kolumna}).licznik;
}

int RepozytoriumDokumentow::ZablokujIPodniesLicznik(const QVariant& idNumeracji, const QString& kolumna,
                                                    const QString& numer, KontekstZapisu* k)
{
    const Zablokowane z =
        Zablokuj(m_db, {.idNumeracji = idNumeracji, .licznik = kolumna, .podnies = true, .numer = numer});
    if (k) {
        k->sprawdzony = numer;
        k->liczby = z.licznik >= 0 ? z.liczby : std::nullopt;
    }
    return z.licznik;
}

int RepozytoriumDokumentow::UstawLicznikNa(const QVariant& idNumeracji, const QString& kolumna,
                                           const QVariant& wartosc)
{
    Polecenie q(m_db, SqlBlokadyNumeracji(m_db, kolumna, false, false), {wartosc, idNumeracji});
    const QVariant v = q.next() ? q.value(0) : QVariant();
    return v.isNull() ? -1 : v.toInt();
}

int RepozytoriumDokumentow::Licznik(const QVariant& idNumeracji, const QString& kolumna)
{
    const QVariant v = Wartosc(m_db,
                               QStringLiteral("SELECT COALESCE(%1, 0) FROM NUMERACJE WHERE ID_NUMERACJI = ?")
                                   .arg(KolumnaLicznika(kolumna)),
                               {idNumeracji});
    return v.isNull() ? -1 : v.toInt();
}

void RepozytoriumDokumentow::UstawLicznik(const QVariant& idNumeracji, const QString& kolumna, int wartosc)
{
    UstawLicznikNa(idNumeracji, kolumna, wartosc);
}

// A row of one statement by its columns' names; empty when there is none.
static QVariantMap Wiersz(Connection& db, const QString& sql, const QVariant& klucz)
{
    return db.withLink([&] {
        Polecenie q(db, sql, {klucz}, Polecenie::jedenWiersz);
        QVariantMap wiersz;
        if (q.next()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                wiersz.insert(r.fieldName(i), r.value(i));
        }
        return wiersz;
    });
}

QVariantMap RepozytoriumDokumentow::WierszNaglowka(Rodzina rodzina, const QString& numer)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    return Wiersz(m_db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.naglowki, t.kolumnaNumeru),
                  numer);
}

QVariantMap RepozytoriumDokumentow::WierszNumeracji(const QVariant& idNumeracji)
{
    return Wiersz(m_db, QStringLiteral("SELECT * FROM NUMERACJE WHERE ID_NUMERACJI = ?"), idNumeracji);
}

void RepozytoriumDokumentow::PodniesLicznik(const QVariant& idNumeracji, const QString& kolumna)
{
    const QString& k = KolumnaLicznika(kolumna);
    Polecenie(m_db,
              QStringLiteral("UPDATE NUMERACJE SET %1 = COALESCE(%1, 0) + 1 WHERE ID_NUMERACJI = ?").arg(k),
              {idNumeracji});
}

bool RepozytoriumDokumentow::ZmienNaglowek(const Dokument& d, const QString& zastap, KontekstZapisu* k)
{
    // What was issued stands: a document that a later one builds on keeps its number, currency and lines.
    std::vector<std::pair<QString, double>> wydane = SprawdzZmianeZapisanego(m_db, d, zastap).wydane;
    if (k) {
        k->wydane = std::move(wydane);
        k->zmieniony.emplace(d.rodzina, d.naglowek.numer);
        k->recznaZaplacona = false;
    }
    // A paid mark the user ticked or unticked stays so when the invoice is saved again: the editor states
    // the mark from its own amounts, which know nothing of what the user recorded by hand.
    Dokument zmieniony;
    const Dokument* zapis = &d;
    if (d.rodzina == Rodzina::Faktura) {
        const std::vector<QVariantList> w = WierszeZapytania(
            m_db,
            QStringLiteral("SELECT ZAPLACONA, ZAPLACONA_ZRODLO FROM FAKTURY WHERE NR_FAKTURY = ?"), {zastap},
            2);
        if (!w.empty() && ZaplaconaRecznie(w[0][0], w[0][1])) {
            if (k)
                k->recznaZaplacona = true;
            if (d.naglowek.zaplacona != w[0][0].toInt()) {
                zmieniony = d;
                zmieniony.naglowek.zaplacona = w[0][0].toInt();
                zapis = &zmieniony;
            }
        }
    }
    QVariantList wartosci{zapis->naglowek.numer};
    wartosci << WartosciNaglowka(m_db, *zapis, KolumnyRodziny(zapis->rodzina, true)) << zastap;
    return Polecenie(m_db, SqlZmianyNaglowka(zapis->rodzina), wartosci).rowsAffected() > 0;
}

std::optional<qint64> RepozytoriumDokumentow::DopiszNaglowek(const Dokument& d, KontekstZapisu* k)
{
    // A number that a stored document names is not given to a new one.
    if (d.rodzina != Rodzina::Zakupowa) {
        const bool policzone = k && !k->bezWskazan.isEmpty() && k->bezWskazan == d.naglowek.numer.trimmed();
        SprawdzNowyNumer(m_db, d.naglowek.numer, policzone ? std::optional<long long>(0) : std::nullopt);
    }
    QVariantList wartosci{d.naglowek.numer};
    wartosci << WartosciNaglowka(m_db, d, KolumnyRodziny(d.rodzina, false));
    if (k)
        k->dopisany.reset();
    Polecenie p(m_db, SqlNaglowka(d.rodzina), wartosci, Polecenie::jedenWiersz);
    const std::optional<qint64> tozsamosc = p.next() ? Tozsamosc(p.value(0)) : std::nullopt;
    if (k)
        k->dopisany.emplace(d.rodzina, d.naglowek.numer);
    return tozsamosc;
}

std::optional<qint64> RepozytoriumDokumentow::NowaTozsamosc(Rodzina rodzina, const QString& numer)
{
    const TabeleRodziny& t = TabeleDokumentu(rodzina);
    const std::optional<QVariantList> w = WierszZapytania(
        m_db,
        QStringLiteral("UPDATE %1 SET ID_DOKUMENTU = NEXT VALUE FOR %2 WHERE %3 = ? RETURNING ID_DOKUMENTU")
            .arg(t.naglowki, QString::fromLatin1(GeneratorTozsamosci), t.kolumnaNumeru),
        {numer}, 1);
    return w ? Tozsamosc((*w)[0]) : std::nullopt;
}

void RepozytoriumDokumentow::UsunPozycje(Rodzina rodzina, const QString& numer)
{
    Polecenie(m_db, SqlUsunieciaPozycji(rodzina), {numer});
}

void RepozytoriumDokumentow::UsunStawkiDokumentu(Rodzina rodzina, const QString& numer)
{
    Polecenie(m_db, SqlUsunieciaStawek(), {int(rodzina), numer});
}

void RepozytoriumDokumentow::ZapiszPozycje(const Dokument& dokument, KontekstZapisu* k)
{
    const Dokument* zapis = &dokument;
    const TabeleRodziny& t = TabeleDokumentu(dokument.rodzina);
    // A document a later one builds on keeps its figures: refused before its stored lines go. A stored one
    // written over was answered for by ZmienNaglowek. A new one may join a chain that a final settlement
    // closes; an advance that starts a chain has nothing after it: no stored document names its number.
    const auto tutaj = [&](const std::optional<std::pair<Rodzina, QString>>& x) {
        return x && x->first == dokument.rodzina && x->second == dokument.naglowek.numer;
    };
    std::vector<std::pair<QString, double>> wydane;
    bool recznaZaplacona = false;
    if (k)
        k->korygowanaZablokowana = false;
    bool korygowanaFaktura = false; // a new correction of a stored invoice
    if (k && tutaj(k->dopisany)) {
        if (dokument.rodzina == Rodzina::Korygujaca) {
            // A new correction locks the document it corrects before it reads what builds on it: another
            // workstation's deletion of it, or its correction saved at the same moment, comes before or
            // after this save, never between.
            const QString& korygowana = dokument.naglowek.nrKorygowanej;
            const Zablokowane z = Zablokuj(m_db, {.naglowki = {{Rodzina::Faktura, korygowana},
                                                               {Rodzina::Zaliczkowa, korygowana}}});
            const int zablokowane = int(z.trzymane.size());
            // What it corrects is read as CzytajPodstawe reads it: the invoice first, where old data stores
            // the number as an advance too.
            korygowanaFaktura = z.trzyma(Rodzina::Faktura, korygowana);
            if (k)
                k->korygowanaZablokowana = true;
            // A correction is stored only for a document that is: one another workstation deleted before
            // this save (or while it waited) leaves nothing to correct.
            if (zablokowane == 0 && !KorygowanaIstnieje(m_db, dokument.naglowek.nrKorygowanej))
                throw OdmowaZapisu(
                    QStringLiteral("Dokument %1 już nie istnieje: został w międzyczasie usunięty na innym "
                                   "stanowisku.\nNie zapisano: korekta %2.")
                        .arg(dokument.naglowek.nrKorygowanej.trimmed(), dokument.naglowek.numer));
            // Under that lock: the number may have been freed and given to another document meanwhile.
            const bool korygowanaZaliczka = !korygowanaFaktura && z.trzyma(Rodzina::Zaliczkowa, korygowana);
            SprawdzTozsamosc(m_db, korygowanaZaliczka ? Rodzina::Zaliczkowa : Rodzina::Faktura,
                             dokument.naglowek.nrKorygowanej, dokument.tozsamoscPodstawy,
                             QStringLiteral("korekta %1").arg(dokument.naglowek.numer.trimmed()));
        }
        if (dokument.rodzina != Rodzina::Zaliczkowa || !dokument.naglowek.nrPoprzedniej.trimmed().isEmpty())
            SprawdzNowyCzlon(m_db, dokument);
    } else if (k && tutaj(k->zmieniony)) {
        wydane = std::exchange(k->wydane, {});
        recznaZaplacona = std::exchange(k->recznaZaplacona, false);
    } else {
        wydane = SprawdzZmianeZapisanego(m_db, dokument, dokument.naglowek.numer).wydane;
    }
    // The goods issued stay issued: the packing list names them whatever the editor knew of it.
    Dokument zWydanymi;
    if (t.wydano && !wydane.empty()) {
        zWydanymi = dokument;
        for (PozycjaDokumentu& p : zWydanymi.pozycje)
            if (std::any_of(wydane.begin(), wydane.end(),
                            [&](const auto& w) { return w.first == p.nazwa.trimmed(); }))
                p.wydano = 1;
        zapis = &zWydanymi;
    }
    const Dokument& d = *zapis;
    const int ile = int(d.pozycje.size());
    // In blocks the stored lines go with the first block's run.
    const bool zBlokiem = m_pozycjiWBloku > 1 && ile > 0;
    if (!zBlokiem)
        UsunPozycje(d.rodzina, d.naglowek.numer);
    // The lines are the bulk of a document: they go in blocks, each by one statement, bound by position.
    for (int od = 0; od < ile; od += m_pozycjiWBloku) {
        const int wBloku = std::min(m_pozycjiWBloku, ile - od);
        QVariantList wartosci;
        for (int i = od; i < od + wBloku; ++i) {
            const PozycjaDokumentu& p = d.pozycje[std::size_t(i)];
            wartosci << d.naglowek.numer << p.lp << p.nazwa << p.ilosc << p.vat << p.jm << p.netto << p.nettoJedn
                     << p.kwotaVat << p.brutto;
            if (d.rodzina == Rodzina::Eksportowa)
                wartosci << TekstLubNull(p.kodTaryfy) << TekstLubNull(p.kraj);
            else if (d.rodzina == Rodzina::Korygujaca)
                wartosci << TekstLubNull(p.pkwiu) << TekstLubNull(p.klasa) << p.nrFaktury;
            else
                wartosci << p.pkwiu << p.klasa << Opcja(p.rabatpr);
            if (t.wydano)
                wartosci << p.wydano;
        }
        Polecenie(m_db, SqlBlokuPozycji(d.rodzina, wBloku, zBlokiem && od == 0), wartosci);
    }
    if (d.rodzina == Rodzina::Korygujaca)
        ZapiszKorekte(d, k);
    if (MaStawkiDokumentu(d.rodzina))
        ZapiszStawkiDokumentu(d);
    // Every stored figure of its chain follows, the paid flag included: an invoice's own save states it
    // from its amounts, a correction's or an advance's as the chain's change.
    if (d.rodzina == Rodzina::Faktura)
        // A mark set by hand follows the chain's rule for a change (it stays); else the save states it.
        OdnowLancuch(m_db, d.naglowek.numer,
                     recznaZaplacona ? ZmianaLancucha::Korekta : ZmianaLancucha::Zapis,
                     Rodzina::Faktura);
    else if (d.rodzina == Rodzina::Korygujaca || d.rodzina == Rodzina::Zaliczkowa)
        OdnowLancuch(m_db, d.naglowek.numer, ZmianaLancucha::Korekta, d.rodzina);
    // A new correction states its differences from the state its editor read: renewed from the state
    // stored now, under the invoice's lock, they must come out the same.
    if (korygowanaFaktura)
        SprawdzStanKorygowanej(m_db, d);
}

void RepozytoriumDokumentow::ZapiszStawkiDokumentu(const Dokument& d)
{
    const int rodzina = int(d.rodzina);
    const QString& numer = d.naglowek.numer;
    const std::vector<SumaStawki> stawki = TabelaDokumentu(d).wiersze;
    if (m_pozycjiWBloku > 1) {
        // Through a server, where each statement is a round trip under the numbering's lock: one block.
        QVariantList wartosci{rodzina, numer};
        for (const SumaStawki& s : stawki)
            wartosci << s.stawka << s.netto << s.vat << s.brutto << s.nettoZl << s.vatZl << s.bruttoZl;
        Polecenie(m_db, SqlBlokuStawek(int(stawki.size())), wartosci);
        return;
    }
    Polecenie(m_db, SqlUsunieciaStawek(), {rodzina, numer});
    // One prepared statement run once per rate.
    Polecenie q(m_db, SqlStawek());
    int lp = 0;
    for (const SumaStawki& s : stawki)
        q.uruchom({rodzina, numer, ++lp, s.stawka, s.netto, s.vat, s.brutto, s.nettoZl, s.vatZl, s.bruttoZl});
}

void RepozytoriumDokumentow::ZapiszKorekte(const Dokument& d, KontekstZapisu* k)
{
    const QString& numer = d.naglowek.numer;
    // A correction without its place yet locks the header row of the document it corrects first: another
    // workstation's correction of it, saved at the same moment, is then stored before this one reads the
    // places taken (waiting for it no longer than the lock timeout), and the two take places one after
    // the other.
    if (!(k && std::exchange(k->korygowanaZablokowana, false)))
        if (const std::optional<QVariantList> w = WierszZapytania(
                m_db,
                QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY_KORYG WHERE NR_F_KORYG = ? AND KOLEJNOSC IS NULL"),
                {numer}, 1))
            Zablokuj(m_db, {.naglowki = {{Rodzina::Faktura, (*w)[0].toString()},
                                         {Rodzina::Zaliczkowa, (*w)[0].toString()}}});
    Polecenie(m_db, SqlKolejnosciKorekty(), {numer});
    Polecenie(m_db, QStringLiteral("DELETE FROM KORYG_STAWKI WHERE NR_F_KORYG = ?"), {numer});
    Polecenie q(m_db,
                QStringLiteral("INSERT INTO KORYG_STAWKI (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) "
                               "VALUES (?, ?, ?, ?, ?, ?)"));
    int lp = 0;
    for (const SumaStawki& s : d.roznice)
        q.uruchom({numer, ++lp, s.stawka, s.netto, s.vat, s.brutto});
}

QHash<QString, double> RepozytoriumDokumentow::ZmienMagazyn(const std::vector<PozycjaDokumentu>& pozycje,
                                                            int znak)
{
    if (!m_db.inTransaction())
        throw std::logic_error("the stock changes inside the save's transaction");
    const QString towarNazwy =
        QStringLiteral("SELECT FIRST 1 IDENT FROM TOWARY WHERE NAZWA = ? ORDER BY IDENT");
    const QString& zmiana = SqlMagazynu();
    // One change per goods, in the order of their keys: every workstation locks goods rows in the same
    // order, so two saves of the same goods queue instead of deadlocking.
    std::map<QString, double> zmiany;
    for (const PozycjaDokumentu& p : pozycje) {
        if (p.ilosc == 0)
            continue;
        const QVariant ident =
            p.idTowaru.isEmpty() ? Wartosc(m_db, towarNazwy, {p.nazwa}) : QVariant(p.idTowaru);
        if (ident.isNull())
            continue;
        zmiany[ident.toString()] += znak * p.ilosc;
    }
    QHash<QString, double> stany;
    if (m_pozycjiWBloku > 1 && zmiany.size() > 2) {
        // Through a server the goods go in blocks, a round trip each, their rows still locked in the order
        // of their keys.
        std::vector<std::pair<QString, double>> kolejno(zmiany.begin(), zmiany.end());
        for (std::size_t od = 0; od < kolejno.size(); od += std::size_t(m_pozycjiWBloku)) {
            const std::size_t ile = std::min(kolejno.size() - od, std::size_t(m_pozycjiWBloku));
            QVariantList wartosci;
            for (std::size_t i = od; i < od + ile; ++i)
                wartosci << kolejno[i].second << kolejno[i].first;
            Polecenie q(m_db, SqlBlokuMagazynu(int(ile)), wartosci, Polecenie::jedenWiersz);
            if (!q.next())
                continue;
            for (std::size_t i = 0; i < ile; ++i)
                if (!q.isNull(int(i)))
                    stany.insert(kolejno[od + i].first, q.value(int(i)).toDouble());
        }
        return stany;
    }
    for (const auto& [ident, ilosc] : zmiany) {
        Polecenie q(m_db, zmiana, {ilosc, ident});
        // No row comes back (or one of nulls) when there is no such goods.
        if (q.next() && !q.isNull(0))
            stany.insert(ident, q.value(1).toDouble());
    }
    return stany;
}

RepozytoriumDokumentow::RepozytoriumDokumentow(Connection& db)
    : m_db(db), m_przezSerwer(PrzezSerwer(db.database())), m_pozycjiWBloku(m_przezSerwer ? PozycjiWBlokuSerwera : 1)
{
}

void RepozytoriumDokumentow::PrzygotujZapis(const PlanZapisu& plan)
{
    // Preparing is the slow part of a statement; done before the counter's lock, it is not part of the
    // time the lock makes other workstations wait.
    // A new sales document raising its counter has its number checked by the same statement.
    const bool sprawdzany = plan.nowy && TabeleDokumentu(plan.rodzina).sprzedaz;
    if (!plan.licznik.isEmpty())
        Przygotuj(m_db, SqlBlokadyNumeracji(m_db, plan.licznik, plan.podnies, plan.podnies && sprawdzany));
    if (sprawdzany && (plan.licznik.isEmpty() || !plan.podnies)) {
        int wskazan = 0;
        Przygotuj(m_db, SqlSprzedazyZNumerem(m_db, &wskazan));
    }
    const int blok = m_pozycjiWBloku;
    if (plan.magazyn && blok > 1 && plan.towary > 2) {
        Przygotuj(m_db, SqlBlokuMagazynu(std::min(plan.towary, blok)));
        if (plan.towary > blok && plan.towary % blok != 0)
            Przygotuj(m_db, SqlBlokuMagazynu(plan.towary % blok));
    } else if (plan.magazyn)
        Przygotuj(m_db, SqlMagazynu());
    if (plan.zmiana)
        Przygotuj(m_db, SqlZmianyNaglowka(plan.rodzina));
    else
        Przygotuj(m_db, SqlNaglowka(plan.rodzina));
    // The blocks the document's lines make: the first, which deletes the stored lines, full ones, and the
    // rest.
    if (blok > 1 && plan.pozycje > 0) {
        Przygotuj(m_db, SqlBlokuPozycji(plan.rodzina, std::min(blok, plan.pozycje), true));
        if (plan.pozycje >= 2 * blok)
            Przygotuj(m_db, SqlBlokuPozycji(plan.rodzina, blok));
        if (plan.pozycje > blok && plan.pozycje % blok != 0)
            Przygotuj(m_db, SqlBlokuPozycji(plan.rodzina, plan.pozycje % blok));
    } else {
        Przygotuj(m_db, SqlUsunieciaPozycji(plan.rodzina));
        if (plan.pozycje >= blok)
            Przygotuj(m_db, SqlBlokuPozycji(plan.rodzina, blok));
        if (plan.pozycje % blok != 0)
            Przygotuj(m_db, SqlBlokuPozycji(plan.rodzina, plan.pozycje % blok));
    }
    if (MaStawkiDokumentu(plan.rodzina)) {
        if (blok > 1 && plan.stawki >= 0) {
            Przygotuj(m_db, SqlBlokuStawek(plan.stawki));
        } else {
            Przygotuj(m_db, SqlUsunieciaStawek());
            Przygotuj(m_db, SqlStawek());
        }
    }
}

void RepozytoriumDokumentow::Zapisz(const Dokument& d, const QVariant& idNumeracji, const QString& licznik)
{
    k7::db::TransactionGuard transakcja(m_db, k7::db::TransactionGuard::Nesting::Refuse,
                                        Connection::Isolation::ReadCommitted);
    KontekstZapisu k;
    if (!ZmienNaglowek(d, d.naglowek.numer, &k)) {
        if (!licznik.isEmpty() && !idNumeracji.isNull())
            PodniesLicznik(idNumeracji, licznik);
        DopiszNaglowek(d, &k);
    }
    ZapiszPozycje(d, &k);
    transakcja.commit();
}

QString KomunikatBlokady(const Connection& db, const std::exception& blad, const QString& skutek)
{
    if (!k7::db::isLockTimeout(blad))
        return QString();
    return QStringLiteral(
               "Inne stanowisko zapisuje w tej chwili dokumenty i nie zakończyło zapisu w ciągu %1 s. ")
               .arg(db.lockTimeout()) +
           (skutek.isEmpty() ? QStringLiteral("Dokument nie został zapisany i pozostaje w edytorze; spróbuj "
                                              "zapisać go ponownie za chwilę.")
                             : skutek);
}

QString KomunikatKonfliktu(const std::exception& blad, const QString& dokument, const QString& skutek)
{
    if (!k7::db::isRowConflict(blad) || k7::db::isLockTimeout(blad))
        return QString();
    return (dokument.isEmpty()
                ? QStringLiteral("Inne stanowisko zmieniło lub usunęło w międzyczasie te same dane. ")
                : QStringLiteral("Inne stanowisko zmieniło lub usunęło w międzyczasie dokument %1 albo "
                                 "dokument z nim powiązany. ")
                      .arg(dokument)) +
           (skutek.isEmpty() ? QStringLiteral("Dokument nie został zapisany i pozostaje w edytorze; odśwież "
                                              "dane i zapisz go ponownie.")
                             : skutek);
}

namespace {

// A key another workstation stored meanwhile is seen by the next try's checks; one that stays past
// these is not of that kind.
constexpr int ProbyKlucza = 3;

} // namespace

PoBledzieZapisu PoBledzieZapisuPo(const std::exception& blad, int proba)
{
    if (dynamic_cast<const OdmowaZapisu*>(&blad))
        return PoBledzieZapisu::Koniec;
    // The time-out already waited as long as a save may: no further try.
    if (k7::db::isLockTimeout(blad))
        return PoBledzieZapisu::Blokada;
    // A row deleted under the save: a new try would write what the other workstation removed.
    if (k7::db::isRowErased(blad))
        return PoBledzieZapisu::Konflikt;
    // Another workstation's commit: the next try's checks see it.
    if (k7::db::isRowConflict(blad))
        return proba < ProbyZapisu ? PoBledzieZapisu::Ponow : PoBledzieZapisu::Konflikt;
    if (k7::db::engineFailureOf(blad) == k7::db::EngineFailure::KeyViolation)
        return proba < ProbyKlucza ? PoBledzieZapisu::Ponow : PoBledzieZapisu::Koniec;
    return PoBledzieZapisu::Koniec;
}

void ZapiszWTransakcji(Connection& db, const std::function<void()>& zapis, const QString& skutekBlokady,
                       bool jednaProba, const QString& dokument, PrzebiegZapisu* przebieg)
{
    for (int proba = 1;; ++proba) {
        k7::db::TransactionGuard transakcja(db, k7::db::TransactionGuard::Nesting::Refuse,
                                            Connection::Isolation::ReadCommitted);
        try {
            zapis();
            transakcja.commit();
            return;
        } catch (const std::exception& blad) {
            try {
                transakcja.rollback();
            } catch (const std::exception&) {
            }
            PoBledzieZapisu dalej = PoBledzieZapisuPo(blad, proba);
            if (jednaProba && dalej == PoBledzieZapisu::Ponow && k7::db::isRowConflict(blad))
                dalej = PoBledzieZapisu::Konflikt;
            if (przebieg && (dalej == PoBledzieZapisu::Blokada || dalej == PoBledzieZapisu::Konflikt)) {
                przebieg->blad = std::current_exception();
                przebieg->rodzaj = dalej;
            }
            if (dalej == PoBledzieZapisu::Blokada)
                throw OdmowaZapisu(KomunikatBlokady(db, blad, skutekBlokady));
            if (dalej == PoBledzieZapisu::Konflikt)
                throw OdmowaZapisu(KomunikatKonfliktu(blad, dokument, skutekBlokady));
            if (dalej == PoBledzieZapisu::Koniec || jednaProba)
                throw;
            if (przebieg)
                ++przebieg->ponowienia;
        }
    }
}
