#include "data/NaprawaBazy.h"

#include "common/Util.h"
#include "data/KopiaBazy.h"
#include "data/Usluga.h"
#include "data/WersjaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/system/Exception.h"
#include "platform/widgets/ButtonText.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <ibase.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

std::function<void(const SprawdzenieBazy&)> g_punkt;
std::function<void(bool)> g_punktNaprawy;

// The repair action with its options (isc_spb_rpr_*).
std::vector<char> Naprawa(const QString& sciezka, quint32 opcje)
{
    std::vector<char> z = Usluga::zadanie(isc_action_svc_repair, sciezka);
    Usluga::dopiszLiczbe(z, char(isc_spb_options), opcje);
    return z;
}

// The engine's physical copy of the database file (level 0), page by page: it reads no record, so a damaged
// one does not stop it, and it is the file as it was before the mending.
std::vector<char> Kopia(const QString& sciezka, const QString& plik)
{
    std::vector<char> z = Usluga::zadanie(isc_action_svc_nbak, sciezka);
    Usluga::dopisz(z, isc_spb_nbk_file, plik.toUtf8(), 2);
    Usluga::dopiszLiczbe(z, isc_spb_nbk_level, 0);
    return z;
}

} // namespace

QString PlikKopiiNaprawy(const QString& sciezka)
{
    QString nazwa = sciezka;
    if (nazwa.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        nazwa.chop(4);
    return nazwa + QStringLiteral("_przed_naprawa.nbk");
}

namespace {

// A backup under way is written here, and renamed over the kept one once it is whole.
QString PlikNowejKopii(const QString& sciezka)
{
    return PlikKopiiNaprawy(sciezka) + QStringLiteral(".nowa");
}

// Room for the backup and for the live database to grow meanwhile.
qint64 MiejsceNaKopie(qint64 rozmiarBazy)
{
    return rozmiarBazy + std::max<qint64>(rozmiarBazy / 10, qint64(16) * 1024 * 1024);
}

[[noreturn]] void BrakMiejscaNaKopie(const QString& folder, const QString& szczegoly)
{
    throw EBrakMiejscaNaKopie(
        QStringLiteral(
            "Brak miejsca na dysku na kopię bazy danych przed naprawą (folder %1 na serwerze): %2.")
            .arg(QDir::toNativeSeparators(folder), szczegoly));
}

// The engine's failure of the backup, told as what it is by the codes the server gave. `tuWidac`: the
// server is this machine, and the backup was left to it only because this account may not write there.
[[noreturn]] void BladKopii(const k7::EDatabaseError& e, const Usluga& usluga, const QString& sciezka,
                            const QString& plik, bool tuWidac)
{
    const QString tekst = QString::fromUtf8(e.what()).trimmed();
    const QString folder = QFileInfo(sciezka).absolutePath();
    if (k7::db::engineFailureOf(e) == k7::db::EngineFailure::DiskFull || usluga.bladSystemu(ENOSPC) ||
        usluga.bladSystemu(EDQUOT))
        BrakMiejscaNaKopie(folder, QStringLiteral("serwer baz danych przerwał kopię (%1)").arg(tekst));
    if (usluga.bladSystemu(EEXIST))
        throw k7::EDatabaseError(
            tuWidac
                ? QStringLiteral("Obok bazy danych jest już kopia bazy danych z poprzedniej naprawy: %1. "
                                 "Folder bazy danych należy do serwera baz danych i ten program nie ma "
                                 "prawa jej zastąpić. Przenieś ją w bezpieczne miejsce jako "
                                 "administrator i uruchom program ponownie.")
                      .arg(plik)
                : QStringLiteral(
                      "Na serwerze jest już kopia bazy danych z poprzedniej naprawy: %1. Ten komputer nie "
                      "widzi dysku serwera, więc jej nie zastąpi. Przenieś ją w bezpieczne miejsce albo "
                      "uruchom program na komputerze serwera.")
                      .arg(plik));
    throw;
}

// The page size and the on-disk structure's version of a database file's header page (page type 1).
std::optional<std::pair<int, int>> NaglowekPliku(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray n = f.read(20);
    if (n.size() < 20 || n[0] != 1)
        return std::nullopt;
    const auto slowo = [&n](int i) { return int(quint16(uchar(n[i])) | quint16(uchar(n[i + 1])) << 8); };
    return std::make_pair(slowo(16), slowo(18));
}

// A whole backup: the database's header, page size and structure, and whole pages, no more of them than the
// database file holds.
bool KopiaCala(const QString& kopia, const QString& baza)
{
    const auto k = NaglowekPliku(kopia);
    const auto b = NaglowekPliku(baza);
    const qint64 rozmiar = QFileInfo(kopia).size();
    return k && b && *k == *b && k->first > 0 && rozmiar > 0 && rozmiar % k->first == 0 &&
           rozmiar <= QFileInfo(baza).size();
}

// The backup holds every document: it gets the database file's mode and group, never more.
void PrawaJakBazy(const QString& kopia, const QString& baza)
{
    struct stat sb
    {
    };
    if (::stat(QFile::encodeName(baza).constData(), &sb) != 0)
        throw k7::EInOutError(QStringLiteral("Nie można odczytać uprawnień pliku bazy danych %1.").arg(baza));
    const int fd = ::open(QFile::encodeName(kopia).constData(), O_RDONLY | O_CLOEXEC);
    struct stat sk
    {
    };
    bool odczytana = false;
    if (fd >= 0) {
        DopasujDoBazy(fd, baza);
        odczytana = ::fstat(fd, &sk) == 0;
        ::close(fd);
    }
    if (!odczytana)
        throw k7::EInOutError(QStringLiteral("Nie można odczytać kopii bazy danych %1.").arg(kopia));
    const bool szersze = (sk.st_mode & 0777 & ~(sb.st_mode & 0666)) != 0 ||
                         (sk.st_gid != sb.st_gid && (sk.st_mode & 0070) != 0);
    if (szersze)
        throw k7::EInOutError(
            QStringLiteral(
                "Kopii bazy danych %1 nie można nadać uprawnień pliku bazy danych: byłaby dostępna "
                "dla innych użytkowników niż baza.")
                .arg(kopia));
}

// This account may put a backup in place beside the database: the folder is writable to it and the file is
// its own (a server installed for the system owns its files, and its folder is no place for our renames).
bool KopiaTegoKonta(const QString& sciezka)
{
    struct stat sb
    {
    };
    return ::access(QFile::encodeName(QFileInfo(sciezka).absolutePath()).constData(), W_OK) == 0 &&
           ::stat(QFile::encodeName(sciezka).constData(), &sb) == 0 && sb.st_uid == ::geteuid();
}

// The backup before a mend: the engine's physical copy of the file, made by the server beside it. When the
// server is this machine, the free space is checked first; where this account may also write there, the
// copy is written under a name of its own and put in place of the kept one only once it is whole and has
// the database's rights. Otherwise the server writes it under the kept name, which it refuses when one is
// there (nothing here can replace it).
QString KopiaPrzedNaprawa(Usluga& usluga, const QString& serwer, const QString& sciezka)
{
    const QString kopia = PlikKopiiNaprawy(sciezka);
    const QString nowa = PlikNowejKopii(sciezka);
    const QString folder = QFileInfo(sciezka).absolutePath();
    const bool tuWidac = SerwerLokalny(serwer) && QFileInfo::exists(sciezka);
    const bool tegoKonta = tuWidac && KopiaTegoKonta(sciezka);
    if (tegoKonta)
        QFile::remove(nowa); // a backup cut short: never whole
    if (tuWidac) {
        const qint64 potrzeba = MiejsceNaKopie(QFileInfo(sciezka).size());
        const qint64 wolne = WolneMiejsceNaDysku(folder);
        if (wolne >= 0 && wolne < potrzeba)
            BrakMiejscaNaKopie(
                folder,
                QStringLiteral("potrzeba %1, wolne %2").arg(TekstRozmiaru(potrzeba), TekstRozmiaru(wolne)));
    }
    if (!tegoKonta) {
        try {
            usluga.wykonaj(Kopia(sciezka, kopia));
        } catch (const k7::EDatabaseError& e) {
            BladKopii(e, usluga, sciezka, kopia, tuWidac);
        }
        return kopia;
    }
    try {
        usluga.wykonaj(Kopia(sciezka, nowa));
        if (!KopiaCala(nowa, sciezka))
            throw k7::EInOutError(
                QStringLiteral("Kopia bazy danych %1 jest niepełna: nie zawiera całego pliku bazy danych.")
                    .arg(nowa));
        PrawaJakBazy(nowa, sciezka);
        const QByteArray z = QFile::encodeName(nowa), na = QFile::encodeName(kopia);
        if (::rename(z.constData(), na.constData()) != 0)
            throw k7::EInOutError(QStringLiteral("Nie można zastąpić kopii bazy danych %1 nową: %2.")
                                      .arg(kopia, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (const k7::EDatabaseError& e) {
        QFile::remove(nowa);
        BladKopii(e, usluga, sciezka, kopia, true);
    } catch (...) {
        QFile::remove(nowa);
        throw;
    }
    const int d = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return kopia;
}

// The full validation and the mending need the database to themselves: the engine refuses them while
// another attachment is there.
bool InnePolaczenie(const Usluga& usluga)
{
    return usluga.bladZawiera(isc_cant_validate);
}

// Waits a moment with the events flowing (a notice on screen is painted meanwhile).
void chwila(int ms)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QThread::msleep(ms);
}

// One action that needs the database to itself: another program's attachment for a moment (a start that
// looks whether the check still runs) is waited out, up to czasBlokady seconds.
QStringList Wylacznie(Usluga& usluga, const std::vector<char>& zadanie, int czasBlokady)
{
    QElapsedTimer czas;
    czas.start();
    for (;;) {
        try {
            return usluga.wykonaj(zadanie);
        } catch (const k7::EDatabaseError&) {
            if (!InnePolaczenie(usluga) || czas.elapsed() >= qint64(std::max(czasBlokady, 1)) * 1000)
                throw;
        }
        chwila(100);
    }
}

QString Tekst(const std::exception& e)
{
    return QString::fromUtf8(e.what()).trimmed();
}

const QRegularExpression& Liczba()
{
    static const QRegularExpression r(QStringLiteral("^Number of (.+?)\\s*:\\s*(\\d+)$"));
    return r;
}

const QRegularExpression& Godzina()
{
    static const QRegularExpression r(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d+\\s+"));
    return r;
}

// Row 3 of WERSJA_BAZY: the version of the pass the due check follows (empty: none due), and whether a
// workstation's check runs meanwhile without the lock.
struct StanSprawdzenia
{
    std::optional<int> przerwany; // row 2: a pass cut short
    std::optional<int> nalezne;
    bool wToku = false;
    int wiek = 0; // seconds since that check began, by the server's clock
};

// The server's clock in seconds, as row 3 keeps when a check began.
constexpr const char* Teraz = "DATEDIFF(SECOND FROM TIMESTAMP '2000-01-01 00:00:00' TO CURRENT_TIMESTAMP)";

// A check that began this long ago and shows no attachment at three looks in a row died with its start.
constexpr int WiekPorzuconego = 60;

StanSprawdzenia CzytajStan(k7::db::Connection& db)
{
    StanSprawdzenia s;
    const QVariant p = db.selectValue(QStringLiteral("SELECT WERSJA FROM WERSJA_BAZY WHERE ID = 2"));
    if (!p.isNull())
        s.przerwany = p.toInt();
    const QVariant n = db.selectValue(QStringLiteral("SELECT WERSJA FROM WERSJA_BAZY WHERE ID = 3"));
    if (!n.isNull())
        s.nalezne = n.toInt();
    const QVariant w = db.selectValue(
        QStringLiteral("SELECT IIF(PRZEBIEGI = 0, NULL, %1 - PRZEBIEGI) FROM WERSJA_BAZY WHERE ID = 3")
            .arg(QLatin1String(Teraz)));
    s.wToku = !w.isNull();
    s.wiek = w.toInt();
    return s;
}

// Attachments of other programs (this connection's own is not one; the engine's own workers neither).
int InnePolaczenia(k7::db::Connection& db)
{
    return db
        .selectValue(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                                    "MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
        .toInt();
}

// Logs what the check found and tells it; false when the start must end.
bool Zglos(const SprawdzenieBazy& s)
{
    if (g_punkt)
        g_punkt(s);
    QString wynik;
    if (!s.niepowodzenie.isEmpty())
        wynik = QStringLiteral("nie powiodło się: ") + s.niepowodzenie;
    else if (s.bledy.isEmpty())
        wynik = QStringLiteral("bez błędów");
    else if (!s.pelne)
        wynik = QStringLiteral("błędy: ") + s.bledy.join(QStringLiteral("; "));
    else if (s.naprawiona)
        wynik = QStringLiteral("błędy naprawione: ") + s.bledy.join(QStringLiteral("; "));
    else
        wynik = QStringLiteral("błędy pozostają: ") + s.pozostale.join(QStringLiteral("; "));
    if (!s.ostrzezenia.isEmpty())
        wynik += QStringLiteral(" (ostrzeżenia: %1)").arg(s.ostrzezenia.join(QStringLiteral("; ")));
    if (!s.niesprawdzone.isEmpty())
        wynik += QStringLiteral(" (niesprawdzone, zajęte przez inne stanowisko: %1)")
                     .arg(s.niesprawdzone.join(QStringLiteral("; ")));
    if (!s.kopia.isEmpty())
        wynik += QStringLiteral(", kopia: ") + s.kopia;
    ZapiszLog(
        QStringLiteral("NaprawPoPrzerwanymPrzebiegu()"),
        QStringLiteral("Sprawdzenie bazy danych po przerwanej aktualizacji (%1): %2.")
            .arg(s.pelne ? QStringLiteral("pełna walidacja") : QStringLiteral("walidacja tabel"), wynik),
        false);
    if (s.bledy.isEmpty() && s.niepowodzenie.isEmpty())
        return true;
    const QString tytul = QStringLiteral("Sprawdzenie bazy danych");
    if (s.czysta()) {
        k7::messageBox(tytul, TekstSprawdzeniaBazy(s), k7::MessageIcon::Information, k7::MessageButton::Ok);
        return true;
    }
    if (!s.niepowodzenie.isEmpty()) {
        k7::messageBox(tytul, TekstSprawdzeniaBazy(s), k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }
    const k7::ButtonText zakoncz(k7::MessageButton::Abort, QStringLiteral("Zakończ"));
    const k7::ButtonText uruchom(k7::MessageButton::Ignore, QStringLiteral("Uruchom mimo to"));
    return k7::messageBox(tytul, TekstSprawdzeniaBazy(s), k7::MessageIcon::Warning,
                          k7::MessageButton::Abort | k7::MessageButton::Ignore,
                          k7::MessageButton::Abort) == k7::MessageButton::Ignore;
}

} // namespace

bool NaSerwerze(const QString& baza)
{
    return !baza.startsWith(QLatin1Char('/')) && !SerwerISciezka(baza).first.isEmpty();
}

OcenaWalidacji OcenWalidacje(const QStringList& linie)
{
    OcenaWalidacji o;
    bool bezBlokady = false; // the table named next could not be locked for its check
    for (const QString& linia : linie) {
        QString l = linia.trimmed();
        l.remove(Godzina());
        if (l.isEmpty() || l.startsWith(QLatin1String("Summary of validation")))
            continue;
        // The full validation: a count of each kind it found.
        if (const QRegularExpressionMatch m = Liczba().match(l); m.hasMatch()) {
            if (m.captured(2).toLongLong() == 0)
                continue;
            // The engine's own division: warnings are no damage (back versions whose transaction died with
            // its process, collected by the engine itself; a page nothing points at, space only, which is
            // what a mended page becomes), errors are.
            (m.captured(1).endsWith(QLatin1String(" warnings")) ? o.ostrzezenia : o.bledy) << l;
            continue;
        }
        // The online validation: the lines of its walk through the tables and indexes, then what it found.
        static const QRegularExpression przebieg(
            QStringLiteral("^(Validation (started|finished)|Relation \\d+ \\([^)]*\\)( is ok)?|"
                           "process pointer page .*|Index \\d+ \\([^)]*\\))$"));
        if (przebieg.match(l).hasMatch())
            continue;
        // A table another transaction writes to cannot be locked for its check: the engine counts that as
        // the table's one error, which says nothing of its pages.
        if (l == QLatin1String("Acquire relation lock failed")) {
            bezBlokady = true;
            continue;
        }
        static const QRegularExpression bledyTabeli(
            QStringLiteral("^(Relation \\d+ \\([^)]*\\)) : (\\d+) ERRORS found$"));
        if (const QRegularExpressionMatch m = bledyTabeli.match(l); m.hasMatch() && bezBlokady) {
            bezBlokady = false;
            if (m.captured(2) == QLatin1String("1")) {
                o.niesprawdzone << m.captured(1);
                continue;
            }
        }
        if (l.startsWith(QLatin1String("Warning:")) || l.endsWith(QLatin1String("WARNINGS found")))
            o.ostrzezenia << l;
        else
            o.bledy << l;
    }
    return o;
}

SprawdzenieBazy SprawdzINaprawBaze(k7::db::Connection& db, int czasBlokady)
{
    SprawdzenieBazy wynik;
    const auto [serwer, sciezka] = SerwerISciezka(db.database());
    if (serwer.isEmpty()) {
        wynik.niepowodzenie = QStringLiteral("Baza danych %1 nie jest bazą na serwerze.").arg(db.database());
        return wynik;
    }
    const bool otwarta = db.isConnected();
    db.close();
    try {
        Usluga usluga(serwer, db.userName(), db.password());
        usluga.ustawCzasBlokady(czasBlokady);
        // Read only: a validation allowed to write may change the database before its backup is made, and
        // then not report what it changed.
        const quint32 pelna = isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db;
        const OcenaWalidacji o = OcenWalidacje(Wylacznie(usluga, Naprawa(sciezka, pelna), czasBlokady));
        wynik.pelne = true;
        wynik.bledy = o.bledy;
        wynik.ostrzezenia = o.ostrzezenia;
        if (!wynik.bledy.isEmpty()) {
            // Nothing is mended without the file as it was kept first.
            wynik.kopia = KopiaPrzedNaprawa(usluga, serwer, sciezka);
            Wylacznie(usluga, Naprawa(sciezka, isc_spb_rpr_mend_db | isc_spb_rpr_full), czasBlokady);
            usluga.wykonaj(Naprawa(sciezka, isc_spb_rpr_sweep_db));
            wynik.pozostale = OcenWalidacje(Wylacznie(usluga, Naprawa(sciezka, pelna), czasBlokady)).bledy;
            wynik.naprawiona = wynik.pozostale.isEmpty();
        }
    } catch (const EBrakMiejscaNaKopie& e) {
        wynik.niepowodzenie = Tekst(e);
        wynik.brakMiejsca = true;
    } catch (const std::exception& e) {
        wynik.niepowodzenie = Tekst(e);
    }
    if (otwarta)
        try {
            db.open();
        } catch (const std::exception& e) {
            if (wynik.niepowodzenie.isEmpty())
                wynik.niepowodzenie = Tekst(e);
        }
    return wynik;
}

SprawdzenieBazy SprawdzTabele(k7::db::Connection& db)
{
    SprawdzenieBazy wynik;
    const auto [serwer, sciezka] = SerwerISciezka(db.database());
    try {
        if (serwer.isEmpty())
            throw k7::EDatabaseError(QStringLiteral("Not a server database: ") + db.database());
        Usluga usluga(serwer, db.userName(), db.password());
        // The version table is held by this start's own lock meanwhile.
        std::vector<char> z = Usluga::zadanie(isc_action_svc_validate, sciezka);
        Usluga::dopisz(z, isc_spb_val_tab_excl, QByteArray(TabelaWersjiBazy), 2);
        const OcenaWalidacji o = OcenWalidacje(usluga.wykonaj(z));
        wynik.bledy = o.bledy;
        wynik.ostrzezenia = o.ostrzezenia;
        wynik.niesprawdzone = o.niesprawdzone;
    } catch (const std::exception& e) {
        wynik.niepowodzenie = Tekst(e);
    }
    return wynik;
}

bool NaprawPoPrzerwanymPrzebiegu(k7::db::Connection& db, int czasBlokady)
{
    const auto koniecOczekiwania = [](bool& czeka) {
        if (czeka)
            k7::MessageService::instance().hideNotice();
        czeka = false;
    };
    QElapsedTimer czas;
    czas.start();
    bool czeka = false;
    bool nalezne = false; // a check was found due: from then on, a failure ends the start
    int pustych = 0;      // looks in a row that found a check under way and no other program attached
    try {
        for (;;) {
            if (!db.isConnected())
                db.open();
            db.clearMetadataCache();
            if (!db.tableExists(QString::fromLatin1(TabelaWersjiBazy)))
                return true;
            UtworzTabeleWersji(db); // the row of the check, in a database from before it
            StanSprawdzenia stan = CzytajStan(db);
            // Another workstation's check runs: the database stays its own until it ends. Its attachments
            // come and go between its steps (a start that attaches meanwhile waits for the step to end);
            // none at three looks in a row, long after it began, means it died with its start.
            if (stan.wToku) {
                pustych = InnePolaczenia(db) == 0 ? pustych + 1 : 0;
                if (pustych < 3 || stan.wiek < WiekPorzuconego) {
                    db.close();
                    if (czasBlokady > 0 && czas.elapsed() >= qint64(czasBlokady) * 1000) {
                        koniecOczekiwania(czeka);
                        const k7::ButtonText zakoncz(k7::MessageButton::Abort, QStringLiteral("Zakończ"));
                        if (k7::messageBox(QStringLiteral("Sprawdzenie bazy danych"),
                                           TekstSprawdzeniaInnego(czasBlokady), k7::MessageIcon::Warning,
                                           k7::MessageButton::Retry | k7::MessageButton::Abort,
                                           k7::MessageButton::Retry) != k7::MessageButton::Retry)
                            return false;
                        czas.restart();
                        continue;
                    }
                    if (!czeka)
                        k7::MessageService::instance().showNotice(QString(), TekstOczekiwaniaNaSprawdzenie());
                    czeka = true;
                    chwila(250);
                    continue;
                }
                ZapiszLog(QStringLiteral("NaprawPoPrzerwanymPrzebiegu()"),
                          QStringLiteral("Sprawdzenie bazy danych rozpoczęte przez inne stanowisko nie trwa "
                                         "(żadne stanowisko nie jest połączone): ten start je przejmuje."),
                          false);
            }
            koniecOczekiwania(czeka);
            if (!stan.nalezne && !(stan.przerwany && PrzerwanyPrzebieg(db)))
                return true;

            nalezne = true;
            // One workstation at a time: a pass or a check of another one is waited for as a pass.
            std::optional<BlokadaWersji> blokada;
            try {
                blokada.emplace(db);
            } catch (const k7::EAbort&) {
                return false;
            }
            const bool przejety = stan.wToku;
            stan = CzytajStan(db);
            if (stan.wToku && !przejety) {
                blokada.reset(); // another one began its check meanwhile
                continue;
            }
            // The pass's own mark is cleared by the pass; the check stays due until it is done.
            if (stan.przerwany) {
                db.execSql(
                    QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = COALESCE(WERSJA, :W) WHERE ID = 3"),
                    {{QStringLiteral("W"), *stan.przerwany}});
                db.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = NULL WHERE ID = 2"));
                stan.nalezne = stan.nalezne.value_or(*stan.przerwany);
            }
            if (!stan.nalezne) {
                blokada->zakoncz(false);
                return true;
            }
            // The lock's own attachment is not another workstation's.
            if (InnePolaczenia(db) > 1) {
                // The full validation cannot run beside them: the tables are checked, under the lock, so
                // that no start checks or upgrades meanwhile.
                const SprawdzenieBazy s = SprawdzTabele(db);
                blokada->zakoncz(false);
                return Zglos(s);
            }
            db.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = %1 WHERE ID = 3")
                           .arg(QLatin1String(Teraz)));
            blokada.reset();
            if (g_punktNaprawy)
                g_punktNaprawy(false);
            SprawdzenieBazy s = SprawdzINaprawBaze(db, czasBlokady);
            if (g_punktNaprawy)
                g_punktNaprawy(true);
            if (!db.isConnected())
                db.open();
            db.execSql(s.czysta() ? QStringLiteral(
                                        "UPDATE WERSJA_BAZY SET PRZEBIEGI = 0, WERSJA = NULL WHERE ID = 3")
                                  : QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = 0 WHERE ID = 3"));
            return Zglos(s);
        }
    } catch (const std::exception& e) {
        koniecOczekiwania(czeka);
        ZapiszLog(QStringLiteral("NaprawPoPrzerwanymPrzebiegu()"), e, false);
        // Before a check was found due, the database is left to the start-up check, which tells why it
        // cannot be opened.
        if (!nalezne)
            return true;
        k7::messageBox(QStringLiteral("Sprawdzenie bazy danych"),
                       TekstSprawdzeniaBazy(SprawdzenieBazy{.niepowodzenie = Tekst(e)}),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }
    return true;
}

QString TekstSprawdzeniaBazy(const SprawdzenieBazy& s)
{
    const QString ponownie =
        QStringLiteral("Baza danych zostanie sprawdzona ponownie przy następnym uruchomieniu programu.");
    // A check or repair that could not run to its end: the start ends, with what to do.
    const QStringList koniec = {
        ponownie,
        QStringLiteral("Program zostanie zamknięty: baza danych nie zostanie zaktualizowana ani otwarta, "
                       "dopóki sprawdzenie i naprawa się nie powiodą."),
        s.brakMiejsca
            ? QStringLiteral("Zwolnij miejsce na dysku serwera w folderze bazy danych i uruchom program "
                             "ponownie.")
            : QStringLiteral(
                  "Zamknij program na pozostałych stanowiskach i uruchom go ponownie. Gdy błąd się "
                  "powtórzy, przekaż ten komunikat administratorowi serwera baz danych.")};
    // Damage that remains: the user decides.
    const QStringList pytanie = {
        QStringLiteral("„Zakończ” zamyka program: baza danych nie zostanie zaktualizowana ani otwarta."),
        QStringLiteral("„Uruchom mimo to” otwiera bazę danych z błędami.")};
    QStringList t;
    if (!s.niepowodzenie.isEmpty() && s.bledy.isEmpty()) {
        t << QStringLiteral("Nie udało się sprawdzić bazy danych po przerwanej aktualizacji:")
          << s.niepowodzenie << QString() << koniec;
        return t.join(QLatin1Char('\n'));
    }
    t << (s.pelne
              ? QStringLiteral("Sprawdzenie bazy danych po przerwanej aktualizacji wykryło błędy:")
              : QStringLiteral("Sprawdzenie tabel bazy danych po przerwanej aktualizacji wykryło błędy:"));
    for (const QString& b : s.bledy)
        t << QStringLiteral("  ") + b;
    t << QString();
    if (!s.pelne) {
        t << QStringLiteral(
                 "Naprawa wymaga, by żadne inne stanowisko nie było połączone z bazą danych: zostanie "
                 "wykonana przy uruchomieniu programu, gdy pozostałe stanowiska będą zamknięte.")
          << QString() << pytanie;
        return t.join(QLatin1Char('\n'));
    }
    if (s.kopia.isEmpty()) {
        t << QStringLiteral("Nie udało się wykonać kopii bazy danych, więc baza nie została naprawiona:")
          << s.niepowodzenie << QString() << koniec;
        return t.join(QLatin1Char('\n'));
    }
    t << QStringLiteral("Przed naprawą wykonano kopię bazy danych na serwerze:") << s.kopia << QString();
    if (s.naprawiona)
        t << QStringLiteral(
            "Błędy zostały naprawione: ponowne sprawdzenie nie wykazało błędów. Rekordy, których "
            "nie dało się odczytać, zostały usunięte; kopia zawiera bazę sprzed naprawy.");
    else if (!s.niepowodzenie.isEmpty())
        t << QStringLiteral("Naprawa nie powiodła się:") << s.niepowodzenie << QString() << koniec;
    else {
        t << QStringLiteral("Po naprawie sprawdzenie nadal wykazuje:");
        for (const QString& b : s.pozostale)
            t << QStringLiteral("  ") + b;
        t << QString() << ponownie << pytanie;
    }
    return t.join(QLatin1Char('\n'));
}

QString TekstOczekiwaniaNaSprawdzenie()
{
    return QStringLiteral("Inne stanowisko sprawdza bazę danych…");
}

QString TekstSprawdzeniaInnego(int sekundy)
{
    return QStringLiteral("Inne stanowisko sprawdza teraz bazę danych po przerwanej aktualizacji i nie "
                          "zakończyło sprawdzenia w ciągu %1 s.\n"
                          "„Ponów” czeka na nie dalej: program uruchomi się, gdy sprawdzenie się zakończy.\n"
                          "„Zakończ” zamyka program.")
        .arg(sekundy);
}

void UstawPunktSprawdzenia(std::function<void(const SprawdzenieBazy&)> punkt)
{
    g_punkt = std::move(punkt);
}

void UstawPunktNaprawy(std::function<void(bool)> punkt)
{
    g_punktNaprawy = std::move(punkt);
}
