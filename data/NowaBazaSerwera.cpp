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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <ibase.h>

#include <cstdlib>
#include <optional>

namespace {

std::function<void(qint64)> g_punktPrzywracania;

const QString Pochodzenie = QStringLiteral("UtworzBazySerwera()");

// The documents and cards of a user's work: a database with a row in any of them is never dropped.
constexpr const char* TabeleDanych[] = {
    "FAKTURY",     "FAKTURY_KORYG", "FAKTURY_PROFORMA", "FAKTURY_ZAL", "FAKTURY_EXPO", "FAKTURY_NOTY",
    "KONTRAHENCI", "SPRZEDAWCY",    "TOWARY",           "ZAKUPOWE",    "KSIEGA"};

// The sweep interval written into the database's header by an attachment of its own.
void ustawInterwal(const QString& baza, const QString& uzytkownik, const QString& haslo, int interwal)
{
    QByteArray dpb = ParametryPolaczenia(uzytkownik, haslo);
    dpb.append(char(isc_dpb_sweep_interval));
    dpb.append(char(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(char((quint32(interwal) >> (8 * i)) & 0xff));
    const QByteArray sciezka = baza.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, sciezka.constData(), &db, short(dpb.size()), dpb.constData()))
        throw k7::EDatabaseError(k7::db::Connection::statusText(status));
    isc_detach_database(status, &db);
}

// What the server's statistics read from the database's header page, without an attachment (so also while
// a restore holds the database alone).
struct Naglowek
{
    bool jest = false;      // the header could be read
    QString plik;           // the file as the server resolved the path
    bool zamknieta = false; // in the engine's maintenance mode (single, multi or full shutdown)
    bool znacznik = false;  // the sweep interval of a creation not finished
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
    Naglowek n;
    for (const QString& l : linie) {
        if (const auto m = plik.match(l); m.hasMatch())
            n.plik = m.captured(1);
        else if (const auto m = atrybuty.match(l); m.hasMatch())
            n.zamknieta = m.captured(1).contains(QLatin1String("maintenance")) ||
                          m.captured(1).contains(QLatin1String("shutdown"));
        else if (const auto m = interwal.match(l); m.hasMatch()) {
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

enum class Przejecie {
    Usunieta, // dropped: the path is free for a new restore
    Zajeta,   // another attachment holds it, or it changed meanwhile: look again
    Obca      // not a creation cut short (no mark, or it holds a user's work): left alone
};

// A creation cut short: the database is attached alone (the maintenance mode lets one attachment in), checked
// once more from inside and dropped while this attachment is the only one, so that nothing can open it
// between the check and the drop.
Przejecie przejmij(const QString& baza, const QString& uzytkownik, const QString& haslo)
{
    const QByteArray dpb = ParametryPolaczenia(uzytkownik, haslo);
    const QByteArray sciezka = baza.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, sciezka.constData(), &db, short(dpb.size()), dpb.constData()))
        return Przejecie::Zajeta;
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
        QStringList nazwy;
        for (const char* t : TabeleDanych)
            nazwy << QLatin1Char('\'') + QLatin1String(t) + QLatin1Char('\'');
        // The names are the program's own. A table the restore has not finished has no format yet to read
        // its records with (stream_eof): it holds none.
        const qint64 wiersze = liczba(
            &db, &tr,
            QStringLiteral(
                "EXECUTE BLOCK RETURNS (N BIGINT) AS DECLARE T VARCHAR(63); DECLARE C BIGINT; "
                "BEGIN N = 0; FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                "RDB$RELATION_NAME IN (%1) INTO :T DO BEGIN EXECUTE STATEMENT 'SELECT COUNT(*) FROM "
                "\"' || T || '\"' INTO :C; N = N + C; WHEN GDSCODE stream_eof DO C = 0; END SUSPEND; END")
                .arg(nazwy.join(QLatin1Char(','))));
        isc_commit_transaction(status, &tr);
        if (tryb == 0)
            wynik = Przejecie::Zajeta; // brought online meanwhile: the next look ends the creation
        else if (interwal != ZnacznikTworzenia || wiersze > 0)
            wynik = Przejecie::Obca;
        else if (inne == 0 && !isc_drop_database(status, &db))
            return Przejecie::Usunieta;
    } catch (const k7::EDatabaseError& e) {
        ZapiszLog(Pochodzenie, e, false);
        if (tr)
            isc_rollback_transaction(status, &tr);
    }
    if (db)
        isc_detach_database(status, &db);
    return wynik;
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
    bool czeka = false;
    const auto koniecOczekiwania = [&czeka] {
        if (czeka)
            k7::MessageService::instance().hideNotice();
        czeka = false;
    };
    QElapsedTimer czas, bezczynna;
    czas.start();
    int bezczynnych = 0;      // looks in a row at a creation that nothing on the server has open
    int nieznanych = 0;       // looks in a row that could neither read the header nor tell the file missing
    bool przywrocona = false; // this start restored it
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
            if (!n.jest) {
                bool brak = false;
                try {
                    brak = BrakBazyNaSerwerze(baza, uzytkownik, haslo);
                } catch (const k7::Exception&) {
                    brak = false;
                }
                // A file whose header cannot be read is looked at again: one made a moment ago is read at the
                // next look. One that stays so is left to the start's checks.
                if (!brak) {
                    if (++nieznanych < 3) {
                        chwila(100);
                        continue;
                    }
                    koniecOczekiwania();
                    return TworzenieBazySerwera::Istnieje;
                }
                nieznanych = 0;
                koniecOczekiwania();
                k7::MessageService::instance().showNotice(QString(), TekstTworzeniaBazy());
                try {
                    przywroc(*usluga, sciezka, kopia);
                    przywrocona = true;
                } catch (const k7::EDatabaseError&) {
                    k7::MessageService::instance().hideNotice();
                    // Another workstation's restore created the file first: this one waits for it.
                    if (!usluga->bladZawiera(isc_gbak_db_exists) &&
                        !usluga->bladZawiera(isc_gbak_db_create_failed))
                        throw;
                    bool brakNadal = true;
                    try {
                        brakNadal = BrakBazyNaSerwerze(baza, uzytkownik, haslo);
                    } catch (const k7::Exception&) {
                        brakNadal = false; // there, and held by the other's restore
                    }
                    if (brakNadal)
                        throw;
                    continue;
                }
                k7::MessageService::instance().hideNotice();
                continue;
            }
            nieznanych = 0;
            if (!n.znacznik) {
                koniecOczekiwania();
                return przywrocona ? TworzenieBazySerwera::Utworzona : TworzenieBazySerwera::Istnieje;
            }
            if (!n.zamknieta) {
                // Online: the restore is complete. Whoever sees it first ends the creation; a workstation
                // whose user may not change the header leaves that to the one that restored it (or to the
                // next start of a user who may).
                koniecOczekiwania();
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
            // Being made, or cut short. The restore has the database open from its creation to its end but
            // for a moment before it brings it online: only a database nothing has open at several looks in
            // a row, half a second apart at least, is one whose restore has died.
            bool otwarta = true;
            try {
                otwarta = usluga->otwarteBazy().contains(n.plik.isEmpty() ? sciezka : n.plik);
            } catch (const k7::EDatabaseError&) {
                // Not known this time: counted as open.
            }
            if (otwarta) {
                bezczynnych = 0;
            } else if (bezczynnych++ == 0) {
                bezczynna.start();
            } else if (bezczynnych >= 3 && bezczynna.elapsed() >= 500) {
                bezczynnych = 0;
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
            }
            if (czasBlokady > 0 && czas.elapsed() >= qint64(czasBlokady) * 1000) {
                koniecOczekiwania();
                const k7::ButtonText zakoncz(k7::MessageButton::Abort, QStringLiteral("Zakończ"));
                if (k7::messageBox(QStringLiteral("Baza danych"), TekstTworzeniaInnego(czasBlokady),
                                   k7::MessageIcon::Warning,
                                   k7::MessageButton::Retry | k7::MessageButton::Abort,
                                   k7::MessageButton::Retry) != k7::MessageButton::Retry)
                    return TworzenieBazySerwera::Przerwane;
                czas.restart();
                bezczynnych = 0;
                continue;
            }
            if (!czeka)
                k7::MessageService::instance().showNotice(QString(), TekstOczekiwaniaNaUtworzenie());
            czeka = true;
            chwila(200);
        }
    } catch (...) {
        koniecOczekiwania();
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

void UstawPunktPrzywracania(std::function<void(qint64)> punkt)
{
    g_punktPrzywracania = std::move(punkt);
}
