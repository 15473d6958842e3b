#include "data/NowaBazaSerwera.h"

#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/SchemaBazy.h"
#include "data/Usluga.h"
#include "platform/dataset/Connection.h"
#include "platform/system/Exception.h"
#include "platform/widgets/ButtonText.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

std::function<void(qint64)> g_punktPrzywracania;

const QString Pochodzenie = QStringLiteral("UtworzBazySerwera()");

// The engine's status vector of a failed call: its codes and its text.
struct Blad
{
    std::vector<ISC_STATUS> kody;
    QString tekst;
    bool zawiera(ISC_STATUS kod) const { return std::find(kody.begin(), kody.end(), kod) != kody.end(); }
};

Blad blad(const ISC_STATUS* status)
{
    Blad b;
    for (int i = 0; status[i] != isc_arg_end && i < ISC_STATUS_LENGTH - 1;) {
        if (status[i] == isc_arg_gds)
            b.kody.push_back(status[i + 1]);
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    b.tekst = k7::db::Connection::statusText(status);
    return b;
}

void dopiszLiczbeDpb(QByteArray& dpb, char znacznik, quint32 liczba)
{
    dpb.append(znacznik);
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((liczba >> (8 * i)) & 0xff));
}

// An attachment of the client library; the engine's failure in `wynik` when there is none.
isc_db_handle dolacz(const QString& baza, const QByteArray& dpb, Blad* wynik = nullptr)
{
    const QByteArray sciezka = baza.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, sciezka.constData(), &db, short(dpb.size()), dpb.constData())) {
        if (wynik)
            *wynik = blad(status);
        return 0;
    }
    return db;
}

// A new database at `baza`; `nadpisz`: over the file there (the engine empties it first). The engine's
// failure in `wynik` when none was made.
isc_db_handle utworz(const QString& baza, QByteArray dpb, bool nadpisz, Blad* wynik = nullptr)
{
    if (nadpisz) {
        dpb.append(char(isc_dpb_overwrite));
        dpb.append(char(1));
        dpb.append(char(1));
    }
    const QByteArray sciezka = baza.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_create_database(status, 0, sciezka.constData(), &db, short(dpb.size()), dpb.constData(), 0)) {
        if (wynik)
            *wynik = blad(status);
        return 0;
    }
    return db;
}

// The engine's answer of a file that is no database it can read.
bool nieczytelna(const Blad& b)
{
    return b.zawiera(isc_bad_db_format) || b.zawiera(isc_wrong_ods) || b.zawiera(isc_io_read_err);
}

// The sweep interval written into the database's header by an attachment of its own.
void ustawInterwal(const QString& baza, const QString& uzytkownik, const QString& haslo, int interwal)
{
    QByteArray dpb = ParametryPolaczenia(uzytkownik, haslo);
    dopiszLiczbeDpb(dpb, char(isc_dpb_sweep_interval), quint32(interwal));
    Blad b;
    isc_db_handle db = dolacz(baza, dpb, &b);
    if (!db)
        throw k7::EDatabaseError(b.tekst);
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &db);
}

// What the server's statistics read from the database's header page, without an attachment (so also while
// a restore holds the database alone).
struct Naglowek
{
    bool jest = false;      // the header could be read
    QString plik;           // the file as the server resolved the path
    bool zamknieta = false; // in the engine's maintenance mode (single, multi or full shutdown)
    bool pelna = false;     // in full shutdown: no attachment at all is let in
    bool znacznik = false;  // the sweep interval of a creation not finished
    // A header page that records no transaction at all: a file whose creation was cut short before the
    // engine wrote anything into it. Attaching it only trips the engine's consistency check.
    bool niedokonczona = false;
};

Naglowek czytajNaglowek(Usluga& usluga, const QString& sciezka)
{
    std::vector<char> z = Usluga::zadanie(isc_action_svc_db_stats, sciezka);
    Usluga::dopiszLiczbe(z, isc_spb_options, isc_spb_sts_hdr_pages);
    QStringList linie;
    try {
        linie = usluga.wykonaj(z);
    } catch (const k7::EDatabaseError&) {
        return {};
    }
    static const QRegularExpression plik(QStringLiteral("^Database \"(.*)\"$"));
    static const QRegularExpression atrybuty(QStringLiteral("^Attributes\\s+(.*)$"));
    static const QRegularExpression interwal(QStringLiteral("^Sweep interval:\\s*(\\d+)$"));
    static const QRegularExpression transakcja(QStringLiteral("^Next transaction\\s+(\\d+)$"));
    Naglowek n;
    for (const QString& l : linie) {
        if (const auto m = plik.match(l); m.hasMatch())
            n.plik = m.captured(1);
        else if (const auto m = atrybuty.match(l); m.hasMatch()) {
            n.zamknieta = m.captured(1).contains(QLatin1String("maintenance")) ||
                          m.captured(1).contains(QLatin1String("shutdown"));
            n.pelna = m.captured(1).contains(QLatin1String("full shutdown"));
        } else if (const auto m = transakcja.match(l); m.hasMatch()) {
            n.niedokonczona = m.captured(1).toLongLong() == 0;
        } else if (const auto m = interwal.match(l); m.hasMatch()) {
            n.jest = true;
            n.znacznik = m.captured(1).toLongLong() == ZnacznikTworzenia;
        }
    }
    return n;
}

// One number a statement returns, on an attachment of the client library.
qint64 liczba(isc_db_handle* db, isc_tr_handle* tr, const QString& sql)
{
    XSQLDA* wynik = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(1)));
    wynik->version = SQLDA_VERSION1;
    wynik->sqln = wynik->sqld = 1;
    ISC_INT64 wartosc = 0;
    short brak = 0;
    wynik->sqlvar[0].sqltype = SQL_INT64 + 1;
    wynik->sqlvar[0].sqllen = sizeof wartosc;
    wynik->sqlvar[0].sqldata = reinterpret_cast<ISC_SCHAR*>(&wartosc);
    wynik->sqlvar[0].sqlind = &brak;
    const QByteArray tekst = sql.toUtf8();
    ISC_STATUS_ARRAY status;
    const bool blad = isc_dsql_exec_immed2(status, db, tr, 0, tekst.constData(), 3, nullptr, wynik);
    std::free(wynik);
    if (blad)
        throw k7::EDatabaseError(k7::db::Connection::statusText(status) + QLatin1Char('\n') + sql);
    return brak ? 0 : wartosc;
}

// Each row of every table of the database: its table's name and a hash of its columns. The catalogue
// names the tables, so a table added to the program is never left out. A table the restore has not
// finished has no format yet to read its records with (stream_eof): it holds none.
constexpr const char* SkrotyWierszy = R"(EXECUTE BLOCK RETURNS (T VARCHAR(63), H BIGINT) AS
DECLARE W VARCHAR(30000);
DECLARE C VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL AND RDB$EXTERNAL_FILE IS NULL
        AND COALESCE(RDB$RELATION_TYPE, 0) = 0 INTO :T DO
  BEGIN
    W = '''''';
    FOR SELECT TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS F
        JOIN RDB$FIELDS D ON D.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE
        WHERE F.RDB$RELATION_NAME = :T AND D.RDB$COMPUTED_BLR IS NULL
        ORDER BY F.RDB$FIELD_POSITION INTO :C DO
      W = W || ' || ''|'' || COALESCE(HASH("' || REPLACE(C, '"', '""') || '"), -1)';
    BEGIN
      FOR EXECUTE STATEMENT 'SELECT HASH(' || W || ') FROM "' || REPLACE(T, '"', '""') || '"' INTO :H DO
        SUSPEND;
      WHEN GDSCODE stream_eof DO H = NULL;
    END
  END
END)";

using Wiersze = QHash<QString, QHash<qint64, int>>; // table -> row hash -> how many rows

Wiersze wiersze(isc_db_handle* db, isc_tr_handle* tr)
{
    ISC_STATUS_ARRAY status;
    isc_stmt_handle st = 0;
    if (isc_dsql_allocate_statement(status, db, &st))
        throw k7::EDatabaseError(k7::db::Connection::statusText(status));
    const auto zwolnij = qScopeGuard([&] { isc_dsql_free_statement(status, &st, DSQL_drop); });
    std::unique_ptr<XSQLDA, decltype(&std::free)> wynik(
        static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(2))), &std::free);
    wynik->version = SQLDA_VERSION1;
    wynik->sqln = 2;
    if (isc_dsql_prepare(status, tr, &st, 0, SkrotyWierszy, 3, wynik.get()) || wynik->sqld != 2)
        throw k7::EDatabaseError(k7::db::Connection::statusText(status));
    QByteArray nazwa(wynik->sqlvar[0].sqllen + 2, '\0');
    ISC_INT64 skrot = 0;
    short wskazniki[2] = {0, 0};
    wynik->sqlvar[0].sqltype = SQL_VARYING + 1;
    wynik->sqlvar[0].sqldata = nazwa.data();
    wynik->sqlvar[0].sqlind = &wskazniki[0];
    wynik->sqlvar[1].sqltype = SQL_INT64 + 1;
    wynik->sqlvar[1].sqllen = sizeof skrot;
    wynik->sqlvar[1].sqlscale = 0;
    wynik->sqlvar[1].sqldata = reinterpret_cast<ISC_SCHAR*>(&skrot);
    wynik->sqlvar[1].sqlind = &wskazniki[1];
    if (isc_dsql_execute(status, tr, &st, 3, nullptr))
        throw k7::EDatabaseError(k7::db::Connection::statusText(status));
    Wiersze w;
    ISC_STATUS r;
    while ((r = isc_dsql_fetch(status, &st, 3, wynik.get())) == 0) {
        if (wskazniki[0] || wskazniki[1])
            continue;
        const int dlugosc =
            int(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(nazwa.constData()), 2));
        ++w[QString::fromUtf8(nazwa.constData() + 2, dlugosc)][skrot];
    }
    if (r != 100)
        throw k7::EDatabaseError(k7::db::Connection::statusText(status));
    return w;
}

// The rows of the database the build made (the backup's own), read once from the copy the program carries.
const Wiersze& wierszeWzorca()
{
    static const Wiersze wzor = [] {
        const QString zrodlo = WzorzecBazy(QString::fromLatin1(PlikBazyGlownej));
        QTemporaryDir folder;
        const QString plik = QDir(folder.path()).filePath(QStringLiteral("wzorzec.fdb"));
        if (zrodlo.isEmpty() || !folder.isValid() || !QFile::copy(zrodlo, plik))
            throw k7::EDatabaseError(QStringLiteral("Nie można odczytać wzorca bazy danych."));
        QFile::setPermissions(plik, QFile::ReadOwner | QFile::WriteOwner);
        Blad b;
        isc_db_handle db = dolacz(plik, ParametryPolaczenia(QStringLiteral("SYSDBA"), QString()), &b);
        if (!db)
            throw k7::EDatabaseError(b.tekst);
        ISC_STATUS_ARRAY status;
        isc_tr_handle tr = 0;
        const auto odlacz = qScopeGuard([&] {
            if (tr)
                isc_rollback_transaction(status, &tr);
            isc_detach_database(status, &db);
        });
        if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr))
            throw k7::EDatabaseError(k7::db::Connection::statusText(status));
        return wiersze(&db, &tr);
    }();
    return wzor;
}

// Whether every row of `w` is one of the pattern's: each row of the pattern counts once.
bool tylkoWierszeWzorca(const Wiersze& w)
{
    const Wiersze& wzor = wierszeWzorca();
    for (auto t = w.begin(); t != w.end(); ++t) {
        const QHash<qint64, int> wlasne = wzor.value(t.key());
        for (auto r = t.value().begin(); r != t.value().end(); ++r)
            if (wlasne.value(r.key()) < r.value())
                return false;
    }
    return true;
}

// The lock of a creation: a database of its own beside the new one, in single-user maintenance, so that the
// engine lets one attachment in, its holder's. A workstation holds it from before the restore creates the
// file to the end of the creation and drops it then; a workstation killed, or a server stopped, lets it go
// with its attachment, and the next one that attaches holds it. Only its holder restores, or drops what a
// creation cut short left: no one else does anything to a database being made.
class BlokadaTworzenia
{
public:
    BlokadaTworzenia(const QString& baza, QString uzytkownik, QString haslo)
        : m_baza(baza), m_sciezka(baza + QStringLiteral(".tworzenie")), m_uzytkownik(std::move(uzytkownik)),
          m_haslo(std::move(haslo))
    {
    }
    ~BlokadaTworzenia() { zwolnij(); }
    BlokadaTworzenia(const BlokadaTworzenia&) = delete;
    BlokadaTworzenia& operator=(const BlokadaTworzenia&) = delete;

    // True when this workstation holds it (now or already). `usluga`: the server's, to read its header with;
    // `tworz`: made when there is none.
    bool zajmij(Usluga& usluga, bool tworz = true)
    {
        if (m_db)
            return true;
        // One a server stopped in its making records nothing: made again over it rather than attached.
        if (czytajNaglowek(usluga, SerwerISciezka(m_sciezka).second).niedokonczona)
            if (isc_db_handle db =
                    utworz(m_sciezka, ParametryPolaczenia(m_uzytkownik, m_haslo, false), true)) {
                ISC_STATUS_ARRAY status;
                isc_detach_database(status, &db);
            }
        // An attachment that asks for single-user maintenance at once: refused while another holds it, let
        // in (and so holding it) when no one does.
        QByteArray dpb = ParametryPolaczenia(m_uzytkownik, m_haslo);
        dpb.append(char(isc_dpb_shutdown));
        dpb.append(char(1));
        dpb.append(char(isc_dpb_shut_single | isc_dpb_shut_force));
        dopiszLiczbeDpb(dpb, char(isc_dpb_shutdown_delay), 0);
        for (int proba = 0; proba < 2 && !m_db; ++proba) {
            Blad b;
            m_db = dolacz(m_sciezka, dpb, &b);
            // Already in single-user mode and let in: no one holds it (the engine refuses the same mode
            // asked again). A plain attachment is then the one the mode lets in, unless another came first.
            if (!m_db && b.zawiera(isc_bad_shutdown_mode))
                m_db = dolacz(m_sciezka, ParametryPolaczenia(m_uzytkownik, m_haslo));
            if (m_db || proba > 0)
                break;
            // None yet: made here, and whoever attaches first then holds it. One that a server stopped in its
            // making left unreadable holds nothing either (no one can be attached to it): made again.
            const bool zepsuta = nieczytelna(b);
            if (!zepsuta && (!tworz || !brakPliku()))
                break;
            Blad przyczyna;
            if (isc_db_handle db = utworz(m_sciezka, ParametryPolaczenia(m_uzytkownik, m_haslo, false),
                                          zepsuta, &przyczyna)) {
                ISC_STATUS_ARRAY status;
                isc_detach_database(status, &db);
            } else if (!zepsuta && brakPliku()) {
                // Not made, and no other workstation made it meanwhile: the server cannot create a file
                // there, and waiting would blame a workstation that does not exist.
                throw k7::EInOutError(TekstBrakuBlokady(m_baza, przyczyna.tekst));
            }
        }
        return m_db != 0;
    }

    bool trzymana() const { return m_db != 0; }

    // Let go for a while: the lock's database stays for the next look (this workstation's or another's),
    // so a wait does not drop and make it again at each round.
    void odlacz()
    {
        if (!m_db)
            return;
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_db);
        m_db = 0;
    }

    // The creation has ended: the lock's database goes (unless another workstation is attached to it).
    void zwolnij()
    {
        if (!m_db)
            return;
        ISC_STATUS_ARRAY status;
        if (isc_drop_database(status, &m_db))
            isc_detach_database(status, &m_db);
        m_db = 0;
    }

private:
    bool brakPliku() const
    {
        try {
            return BrakBazyNaSerwerze(m_sciezka, m_uzytkownik, m_haslo);
        } catch (const k7::Exception&) {
            return false;
        }
    }

    QString m_baza, m_sciezka, m_uzytkownik, m_haslo;
    isc_db_handle m_db = 0;
};

enum class Przejecie {
    Usunieta, // dropped: the path is free for a new restore
    Zajeta,   // another attachment holds it, or it changed meanwhile: look again
    Obca      // not a creation cut short (no mark, or a row that is not the pattern's): left alone
};

// A creation cut short, looked at by the holder of the creation's lock: the database is attached alone (the
// maintenance mode lets one attachment in), checked once more from inside and dropped while this attachment
// is the only one, so that nothing can open it between the check and the drop. Dropped only when every row
// of every table is one the backup brought.
Przejecie przejmij(const QString& baza, const QString& uzytkownik, const QString& haslo)
{
    isc_db_handle db = dolacz(baza, ParametryPolaczenia(uzytkownik, haslo));
    if (!db)
        return Przejecie::Zajeta;
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    Przejecie wynik = Przejecie::Zajeta;
    try {
        if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr))
            throw k7::EDatabaseError(k7::db::Connection::statusText(status));
        const qint64 tryb = liczba(&db, &tr,
                                   QStringLiteral("SELECT CAST(MON$SHUTDOWN_MODE AS BIGINT) FROM "
                                                  "MON$DATABASE"));
        const qint64 interwal = liczba(&db, &tr,
                                       QStringLiteral("SELECT CAST(MON$SWEEP_INTERVAL AS BIGINT) "
                                                      "FROM MON$DATABASE"));
        const qint64 inne =
            liczba(&db, &tr,
                   QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                  "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        const bool wzorcowe = tylkoWierszeWzorca(wiersze(&db, &tr));
        isc_commit_transaction(status, &tr);
        if (tryb == 0)
            wynik = Przejecie::Zajeta; // brought online meanwhile: the next look ends the creation
        else if (interwal != ZnacznikTworzenia || !wzorcowe)
            wynik = Przejecie::Obca;
        else if (inne == 0 && !isc_drop_database(status, &db))
            return Przejecie::Usunieta;
    } catch (const k7::EDatabaseError& e) {
        // Not known to hold nothing: kept.
        ZapiszLog(Pochodzenie, e, false);
        wynik = Przejecie::Obca;
        if (tr)
            isc_rollback_transaction(status, &tr);
    }
    if (db)
        isc_detach_database(status, &db);
    return wynik;
}

// The size of the server's file `sciezka` when this workstation sees it: a server on this computer.
std::optional<qint64> rozmiarNaSerwerze(const QString& serwer, const QString& sciezka)
{
    if (!SerwerLokalny(serwer))
        return std::nullopt;
    const QFileInfo plik(sciezka);
    if (!plik.isFile())
        return std::nullopt;
    return plik.size();
}

// A file a restore cut short left at the database's path: empty, or no database and no larger than the
// database the build made. Anything else may hold a user's data.
bool resztkaPrzywracania(const Blad& b, std::optional<qint64> rozmiar)
{
    if (!rozmiar)
        return false;
    if (*rozmiar == 0)
        return true;
    return nieczytelna(b) && *rozmiar <= QFileInfo(WzorzecBazy(QString::fromLatin1(PlikBazyGlownej))).size();
}

// The file at `baza` that a restore cut short left, made an empty database by the engine and dropped, so that
// the path is free again; said in a notice and in the log with the engine's reason (`przyczyna`).
void usunResztke(const QString& baza, const QString& uzytkownik, const QString& haslo,
                 const QString& przyczyna)
{
    ZapiszLog(Pochodzenie, TekstResztki(baza) + QLatin1Char('\n') + przyczyna, false);
    k7::MessageService::instance().showNotice(QString(), TekstResztki(baza));
    const auto bezUwagi = qScopeGuard([] { k7::MessageService::instance().hideNotice(); });
    Blad b;
    isc_db_handle db = utworz(baza, ParametryPolaczenia(uzytkownik, haslo), true, &b);
    if (!db)
        throw k7::EDatabaseError(b.tekst);
    ISC_STATUS_ARRAY status;
    if (isc_drop_database(status, &db)) {
        const QString tekst = k7::db::Connection::statusText(status);
        isc_detach_database(status, &db);
        throw k7::EDatabaseError(tekst);
    }
}

void chwila(int ms)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QThread::msleep(ms);
}

// The restore of `kopia` into the new file `sciezka` on the server; it fails when the file exists.
void przywroc(Usluga& usluga, const QString& sciezka, const QByteArray& kopia)
{
    std::vector<char> z = Usluga::zadanie(isc_action_svc_restore, sciezka);
    Usluga::dopisz(z, isc_spb_bkp_file, QByteArrayLiteral("stdin"), 2);
    Usluga::dopiszLiczbe(z, isc_spb_options, isc_spb_res_create);
    usluga.wykonajZWejsciem(z, kopia, [](qint64 wyslane) {
        if (g_punktPrzywracania)
            g_punktPrzywracania(wyslane);
    });
}

} // namespace

void ZapiszKopieWzorcaSerwera(const QString& plik, const QString& kopia)
{
    // The mark goes into a copy: the pattern's own file stays as the chain left it.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw k7::EDatabaseError(QStringLiteral("Nie można utworzyć folderu tymczasowego."));
    const QString znakowana = QDir(folder.path()).filePath(QStringLiteral("wzorzec.fdb"));
    if (!QFile::copy(plik, znakowana))
        throw k7::EDatabaseError(QStringLiteral("Nie można skopiować pliku %1.").arg(plik));
    QFile::setPermissions(znakowana, QFile::ReadOwner | QFile::WriteOwner);
    ustawInterwal(znakowana, QStringLiteral("SYSDBA"), QString(), ZnacznikTworzenia);
    QFile::remove(kopia);
    Usluga usluga(QString(), QStringLiteral("SYSDBA"), QString());
    std::vector<char> z = Usluga::zadanie(isc_action_svc_backup, znakowana);
    Usluga::dopisz(z, isc_spb_bkp_file, kopia.toUtf8(), 2);
    Usluga::dopiszLiczbe(z, isc_spb_options, isc_spb_bkp_no_garbage_collect);
    usluga.wykonaj(z);
}

TworzenieBazySerwera UtworzBazeSerweraZKopii(const QString& baza, const QString& uzytkownik,
                                             const QString& haslo, const QByteArray& kopia, int czasBlokady)
{
    const auto [serwer, sciezka] = SerwerISciezka(baza);
    if (serwer.isEmpty())
        return TworzenieBazySerwera::Istnieje;
    std::optional<Usluga> usluga;
    try {
        usluga.emplace(serwer, uzytkownik, haslo);
    } catch (const k7::EDatabaseError&) {
        return TworzenieBazySerwera::Istnieje; // the start's check tells why the server cannot be reached
    }
    BlokadaTworzenia blokada(baza, uzytkownik, haslo);
    bool czeka = false;
    const auto koniecOczekiwania = [&czeka] {
        if (czeka)
            k7::MessageService::instance().hideNotice();
        czeka = false;
    };
    QElapsedTimer czas, poPrzywroceniu;
    czas.start();
    bool przywrocona = false; // this start restored it
    // What a wait ends with when it lasts the lock timeout: the box, and whether the user waits on.
    enum class Czekanie { Dalej, Ponow, Zakoncz };
    const auto czekaj = [&](const QString& uwaga, const QString& tekstOkna, k7::MessageButton domyslny) {
        if (czas.elapsed() < qint64(czasBlokady) * 1000) {
            if (!czeka)
                k7::MessageService::instance().showNotice(QString(), uwaga);
            czeka = true;
            chwila(200);
            return Czekanie::Dalej;
        }
        koniecOczekiwania();
        const k7::ButtonText zakoncz(k7::MessageButton::Abort, QStringLiteral("Zakończ"));
        const auto odpowiedz =
            k7::messageBox(QStringLiteral("Baza danych"), tekstOkna, k7::MessageIcon::Warning,
                           k7::MessageButton::Retry | k7::MessageButton::Abort, domyslny);
        czas.restart();
        return odpowiedz == k7::MessageButton::Retry ? Czekanie::Ponow : Czekanie::Zakoncz;
    };
    // This start gives up while the creation is not finished: the lock it let go for the wait is dropped
    // when no one else holds it.
    const auto porzuc = [&] {
        if (blokada.trzymana() || blokada.zajmij(*usluga, false))
            blokada.zwolnij();
        return TworzenieBazySerwera::Przerwane;
    };
    try {
        for (;;) {
            Naglowek n = czytajNaglowek(*usluga, sciezka);
            if (!n.jest) {
                // The service's link may be what failed (a server restarted meanwhile): once more on a new
                // one.
                try {
                    usluga.reset();
                    usluga.emplace(serwer, uzytkownik, haslo);
                } catch (const k7::EDatabaseError&) {
                    koniecOczekiwania();
                    return TworzenieBazySerwera::Istnieje;
                }
                n = czytajNaglowek(*usluga, sciezka);
            }
            if (n.jest && !n.znacznik && !n.niedokonczona) {
                koniecOczekiwania();
                return przywrocona ? TworzenieBazySerwera::Utworzona : TworzenieBazySerwera::Istnieje;
            }
            if (n.jest && !n.zamknieta && !n.niedokonczona) {
                // Online: the restore is complete. Whoever sees it first ends the creation; a workstation
                // whose user may not change the header leaves that to the one that restored it (or to the
                // next start of a user who may). The lock is let go first: an online database is never taken
                // for one cut short, and one whose restorer died before it let go is freed here.
                koniecOczekiwania();
                if (blokada.trzymana() || blokada.zajmij(*usluga, false))
                    blokada.zwolnij();
                try {
                    ustawInterwal(baza, uzytkownik, haslo, InterwalNowejBazy);
                } catch (const k7::EDatabaseError& e) {
                    if (przywrocona)
                        throw;
                    ZapiszLog(Pochodzenie, e, false);
                }
                if (przywrocona)
                    ZapiszLog(Pochodzenie,
                              QStringLiteral("Utworzono bazę danych %1 na serwerze w wersji %2.")
                                  .arg(baza)
                                  .arg(AktualnaWersjaBazy),
                              false);
                return TworzenieBazySerwera::Utworzona;
            }
            // Missing, unreadable, or a creation not finished. A workstation that restores holds the lock
            // until the database is online: without it, this one waits.
            const bool wczesniej = blokada.trzymana();
            if (!blokada.zajmij(*usluga)) {
                if (czekaj(TekstOczekiwaniaNaUtworzenie(), TekstTworzeniaInnego(czasBlokady),
                           k7::MessageButton::Retry) == Czekanie::Zakoncz)
                    return TworzenieBazySerwera::Przerwane;
                continue;
            }
            if (!wczesniej)
                continue; // looked at again while held: what was seen may have been a creation now ended
            if (n.niedokonczona) {
                usunResztke(baza, uzytkownik, haslo, QString());
                continue;
            }
            if (n.pelna) {
                // No restore leaves a database so, and none is running: nothing to wait for but a person.
                blokada.odlacz();
                if (czekaj(TekstOczekiwaniaNaOtwarcie(), TekstZamknietejBazy(baza, czasBlokady),
                           k7::MessageButton::Abort) == Czekanie::Zakoncz)
                    return porzuc();
                continue;
            }
            if (n.jest && przywrocona) {
                // This start's restore has ended; the engine brings the database online a moment later. The
                // lock stays held meanwhile, so no one takes the database for one cut short.
                if (poPrzywroceniu.elapsed() > qint64(czasBlokady) * 1000)
                    throw k7::EDatabaseError(
                        QStringLiteral("Serwer nie udostępnił przywróconej bazy danych %1 w ciągu %2 s.")
                            .arg(baza)
                            .arg(czasBlokady));
                chwila(100);
                continue;
            }
            if (n.jest) {
                const Przejecie p = przejmij(baza, uzytkownik, haslo);
                if (p == Przejecie::Usunieta) {
                    ZapiszLog(
                        Pochodzenie,
                        QStringLiteral("Tworzenie bazy danych %1 na serwerze zostało przerwane: baza została "
                                       "usunięta i zostanie utworzona ponownie.")
                            .arg(baza),
                        false);
                    continue;
                }
                if (p == Przejecie::Obca) {
                    koniecOczekiwania();
                    return TworzenieBazySerwera::Istnieje;
                }
                // Held by an attachment of someone else's: looked at again.
                blokada.odlacz();
                if (czekaj(TekstOczekiwaniaNaUtworzenie(), TekstTworzeniaInnego(czasBlokady),
                           k7::MessageButton::Retry) == Czekanie::Zakoncz)
                    return porzuc();
                continue;
            }
            Blad b;
            if (isc_db_handle db = dolacz(baza, ParametryPolaczenia(uzytkownik, haslo), &b)) {
                // It opens: the header was not this user's to read, or it was made meanwhile.
                ISC_STATUS_ARRAY status;
                isc_detach_database(status, &db);
                koniecOczekiwania();
                return przywrocona ? TworzenieBazySerwera::Utworzona : TworzenieBazySerwera::Istnieje;
            }
            bool brak = false;
            try {
                brak = BrakBazyNaSerwerze(baza, uzytkownik, haslo);
            } catch (const k7::Exception&) {
                brak = false;
            }
            if (!brak) {
                if (b.zawiera(isc_network_error) || b.zawiera(isc_net_read_err) ||
                    b.zawiera(isc_net_write_err) || b.zawiera(isc_login)) {
                    koniecOczekiwania();
                    return TworzenieBazySerwera::Istnieje; // the start's check tells why
                }
                koniecOczekiwania();
                if (!resztkaPrzywracania(b, rozmiarNaSerwerze(serwer, sciezka))) {
                    k7::messageBox(QStringLiteral("Baza danych"), TekstObcegoPliku(baza, b.tekst),
                                   k7::MessageIcon::Error, k7::MessageButton::Ok);
                    return TworzenieBazySerwera::Przerwane;
                }
                usunResztke(baza, uzytkownik, haslo, b.tekst);
                continue;
            }
            koniecOczekiwania();
            k7::MessageService::instance().showNotice(QString(), TekstTworzeniaBazy());
            przywroc(*usluga, sciezka, kopia);
            przywrocona = true;
            poPrzywroceniu.start();
            k7::MessageService::instance().hideNotice();
        }
    } catch (...) {
        koniecOczekiwania();
        k7::MessageService::instance().hideNotice();
        throw;
    }
}

QString TekstTworzeniaBazy()
{
    return QStringLiteral("Tworzenie bazy danych na serwerze…");
}

QString TekstOczekiwaniaNaUtworzenie()
{
    return QStringLiteral("Inne stanowisko tworzy bazę danych na serwerze…");
}

QString TekstTworzeniaInnego(int sekundy)
{
    return QStringLiteral(
               "Inne stanowisko tworzy teraz bazę danych na serwerze i nie zakończyło tego w ciągu "
               "%1 s.\n"
               "„Ponów” czeka na nie dalej: program uruchomi się, gdy baza danych będzie gotowa.\n"
               "„Zakończ” zamyka program.")
        .arg(sekundy);
}

QString TekstZamknietejBazy(const QString& baza, int sekundy)
{
    return QStringLiteral(
               "Baza danych %1 jest na serwerze całkowicie zamknięta (full shutdown), a jej tworzenie nie "
               "zostało dokończone. Żadne stanowisko jej teraz nie tworzy; stan ten trwa od co najmniej %2 "
               "s.\n"
               "Administrator serwera może ją otworzyć poleceniem „gfix -online” albo, jeśli nie zawiera "
               "danych, usunąć jej plik: program utworzy wtedy bazę danych od nowa.\n"
               "„Ponów” sprawdza bazę danych ponownie.\n"
               "„Zakończ” zamyka program.")
        .arg(baza)
        .arg(sekundy);
}

QString TekstOczekiwaniaNaOtwarcie()
{
    return QStringLiteral(
        "Baza danych na serwerze jest całkowicie zamknięta (full shutdown); oczekiwanie na jej "
        "otwarcie…");
}

QString TekstBrakuBlokady(const QString& baza, const QString& przyczyna)
{
    return QStringLiteral(
               "Serwer bazy danych nie może utworzyć pliku %1.tworzenie, którego potrzebuje do "
               "utworzenia bazy danych %1: folder bazy danych nie istnieje, serwer nie ma prawa w nim "
               "zapisywać albo brakuje miejsca na dysku.\n"
               "Serwer bazy danych podaje:\n%2")
        .arg(baza, przyczyna);
}

QString TekstResztki(const QString& baza)
{
    return QStringLiteral(
               "Plik bazy danych %1 na serwerze jest pusty lub nieczytelny: zostawiło go przerwane "
               "tworzenie bazy danych. Baza danych zostanie utworzona ponownie.")
        .arg(baza);
}

QString TekstObcegoPliku(const QString& baza, const QString& przyczyna)
{
    return QStringLiteral("Plik %1 na serwerze nie jest bazą danych, którą można otworzyć, i może zawierać "
                          "dane, więc program go nie zmienia.\n"
                          "Serwer bazy danych podaje:\n%2\n"
                          "Sprawdź ten plik na serwerze albo wskaż w ustawieniach inną bazę danych.")
        .arg(baza, przyczyna);
}

void UstawPunktPrzywracania(std::function<void(qint64)> punkt)
{
    g_punktPrzywracania = std::move(punkt);
}
