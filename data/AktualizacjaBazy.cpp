#include "data/AktualizacjaBazy.h"

#include "common/Util.h"
#include "data/KluczeNumerow.h"
#include "data/KopiaBazy.h"
#include "data/Korekty.h"
#include "data/OdnowaLancucha.h"
#include "data/PodzialZaliczki.h"
#include "data/RozliczenieZaliczek.h"
#include "data/SchemaBazy.h"
#include "data/TabelaStawek.h"
#include "data/TozsamoscDokumentu.h"
#include "data/Uskryptysql.h"
#include "data/Usluga.h"
#include "data/WersjaBazy.h"
#include "data/Zaleznosci.h"
#include "data/ZapytanieSql.h"
#include "data/ZmianyZapisanych.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/SqlCommand.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/widgets/ButtonText.h"
#include "platform/widgets/MessageService.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QList>
#include <QScopeGuard>
#include <QVariant>

#include <functional>
#include <optional>

namespace {

using k7::db::Connection;
using k7::db::SqlCommand;

std::function<void(const QString&, bool)> g_punktKroku;
std::function<void(const PostepAktualizacji&)> g_postep;
bool g_naKopii = true;

// Attachments to db's database other than db's own and the engine's.
bool innePolaczenia(Connection& db)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> "
                                         "CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"))
               .toInt() > 0;
}

// A file of this machine, which the embedded engine opens ("/path"), not a server's ("host:/path").
bool BazaLokalna(const QString& baza)
{
    return baza.startsWith(QLatin1Char('/')) && QFileInfo(baza).isFile();
}

class Lancuch
{
public:
    Lancuch(Connection& db, Connection& db2, SqlCommand& cmd, const QString& plik)
        : DB(db), DB2(db2), update_db(cmd), plikUstawien(plik)
    {
    }

    int uruchom();

    static QStringList nazwyKolumn(Connection& c, const QString& tabela)
    {
        c.clearMetadataCache();
        QStringList k;
        for (const auto& col : c.columns(tabela))
            k << col.name.toUpper();
        return k;
    }

private:
    // ---- catalogue ----
    QStringList tabele()
    {
        DB.clearMetadataCache();
        QStringList t = DB.tableNames() + DB.viewNames();
        for (auto& n : t)
            n = n.toUpper();
        return t;
    }
    bool jest(const QString& nazwa) { return tabele().contains(nazwa.toUpper()); }
    QStringList kolumny(const QString& tabela) { return nazwyKolumn(DB, tabela); }

    // ---- statements ----
    void ddl(const QString& sql)
    {
        update_db.setSql(sql);
        WykonajDDL(update_db);
    }
    // Each index (name, statement) the database does not have yet.
    template <std::size_t N> void dodajIndeksy(const std::pair<const char*, const char*> (&indeksy)[N])
    {
        for (const auto& [nazwa, sql] : indeksy)
            if (DB.selectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N"),
                               {{QStringLiteral("N"), QString::fromLatin1(nazwa)}})
                    .toInt() == 0)
                ddl(sql);
    }
    // The database's record first: it decides; the settings' copy follows (for a copy, once it is in
    // place: the file itself is still at its version).
    void zapiszWersje(int v)
    {
        zmieniona = zmieniona || v != wersja;
        wersja = v;
        if (blokada)
            blokada->zapisz(v);
        if (!naKopii)
            k7::IniFile(plikUstawien).writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), v);
    }
    bool w(int od, int do_) const { return !przerwany && wersja >= od && wersja <= do_; }
    void postep(const QString& krok, int odnowione = -1) const
    {
        if (g_postep)
            g_postep({wersjaPoczatkowa, wersja, krok, odnowione});
    }
    // The count of documents a quiet step's renewal has brought up to date, as it goes.
    std::function<void(int)> odnowione() const
    {
        return [this](int dokumenty) { postep(QStringLiteral("UPDATEBAZ_%1").arg(wersja), dokumenty); };
    }

    // One step: it runs when the version lies in od..do_, and body gives the version it reached. It fails
    // when body raises, or gives back the version it started at (a routine that failed has said why);
    // the version written is then ponow for a raised failure (the version it started at when ponow < 0),
    // the step's origin and the engine's text go to the log, and the pass ends there: no later step runs
    // on what this one left. The user is told once, at the end of the start; a statement that waited the
    // lock timeout for what another workstation holds is told at once (przebieg).
    void krok(int od, int do_, int ponow, const QString& origin, const std::function<int()>& body,
              bool przesuwa = true)
    {
        if (!w(od, do_))
            return;
        const int start = wersja;
        postep(origin);
        if (g_punktKroku)
            g_punktKroku(origin, false);
        PrzechwytBledowSkryptow skrypty;
        std::optional<QString> przyczyna;
        int koniec = start;
        try {
            koniec = body();
            if (przesuwa && koniec == start)
                przyczyna = skrypty.ostatni();
        } catch (const std::exception& e) {
            przyczyna = TekstWyjatku(e);
            koniec = ponow >= 0 ? ponow : start;
            zawiodl(e);
        }
        // A full disk met by any statement of the step is the cause, whatever failed after it.
        if (przyczyna && !skrypty.brakMiejsca().isEmpty()) {
            brakMiejsca = true;
            przyczyna = skrypty.brakMiejsca();
        }
        if (!przyczyna) {
            try {
                zapiszWersje(koniec);
                if (g_punktKroku)
                    g_punktKroku(origin, true);
                return;
            } catch (const std::exception& e) {
                // The step's work is done but its version could not be written: it runs again.
                przyczyna = TekstWyjatku(e);
                koniec = start;
                zawiodl(e);
            }
        }
        przerwany = true;
        blad = origin;
        try {
            zapiszWersje(koniec);
        } catch (const std::exception&) {
            wersja = koniec;
        }
        ZapiszLog(origin + QLatin1Char('\n'), przyczyna->isEmpty() ? QStringLiteral("?") : *przyczyna, false);
    }
    // What a failure says of the pass: a full disk ends it for good (a new attachment would meet the same
    // disk); a lock timeout is another workstation's rows, except on a copy, which no other one can reach.
    void zawiodl(const std::exception& e)
    {
        if (k7::db::engineFailureOf(e) == k7::db::EngineFailure::DiskFull)
            brakMiejsca = true;
        else if (k7::db::isLockTimeout(e) && !naKopii)
            blokadaInnego = true;
    }
    // A logged step: its origin and its retry version are its own.
    void logowany(int od, int do_, int ponow, const char* origin, const std::function<int()>& body)
    {
        krok(od, do_, ponow, QString::fromLatin1(origin), body);
    }
    // A quiet step: a failure leaves the version at the step's start; its origin names that version.
    void cichy(int od, int do_, const std::function<int()>& body)
    {
        krok(od, do_, -1, QStringLiteral("UPDATEBAZ_%1").arg(wersja), body);
    }
    // Work that later steps rely on and that does not move the version.
    void przygotowanie(int od, int do_, const char* origin, const std::function<void()>& body)
    {
        krok(
            od, do_, -1, QString::fromLatin1(origin),
            [&] {
                body();
                return wersja;
            },
            false);
    }

    // A new counter starts at 1. The fill runs also when the column is there already: a start killed
    // between the two statements left it empty.
    void dodajLicznik(const QString& kolumna)
    {
        if (!kolumny(QStringLiteral("NUMERACJE")).contains(kolumna))
            ddl("ALTER TABLE NUMERACJE ADD " + kolumna + " INT;");
        DB.execSql("UPDATE NUMERACJE SET " + kolumna + " = 1 WHERE " + kolumna + " IS NULL");
    }
    // The order column and the per-rate table of the corrections, which the views of this release read.
    void tabeleKorekt()
    {
        if (!kolumny(QStringLiteral("FAKTURY_KORYG")).contains("KOLEJNOSC"))
            ddl("ALTER TABLE FAKTURY_KORYG ADD KOLEJNOSC INTEGER;");
        if (!jest(QStringLiteral("KORYG_STAWKI")))
            ddl(SchematStawekKorekt() + QLatin1Char(';'));
        DB.clearMetadataCache();
    }
    // The table of the advances' rows per rate, which the advance views of this release read.
    void tabelaZaliczek()
    {
        if (!jest(QStringLiteral("ZALICZKI_STAWKI")))
            ddl(SchematStawekZaliczek() + QLatin1Char(';'));
        DB.clearMetadataCache();
    }
    // The table of the documents' rate tables, which the views of this release read.
    void tabelaStawekDokumentu()
    {
        if (!jest(QStringLiteral("STAWKI_DOKUMENTU")))
            ddl(SchematStawekDokumentu() + QLatin1Char(';'));
        DB.clearMetadataCache();
    }
    // A rate of exchange is quoted for a unit of the currency (100 HUF): each header with a rate keeps its
    // unit. The rows stored so far were all taken at a unit of 1, which the default gives them. The
    // constraints are named as the new schema names them: an engine-numbered one could take an INTEG_ name
    // that an older schema's step looks for.
    void przeliczniki()
    {
        const std::pair<const char*, const char*> tabele[] = {{"FAKTURY", "NN_FAKTURY_PRZELICZNIK"},
                                                              {"FAKTURY_PROFORMA", "NN_PROFORMA_PRZELICZNIK"},
                                                              {"FAKTURY_ZAL", "NN_FAKTURY_ZAL_PRZELICZNIK"}};
        for (const auto& [tabela, wiezy] : tabele)
            if (jest(QLatin1String(tabela)) && !kolumny(QLatin1String(tabela)).contains("PRZELICZNIK"))
                ddl(QStringLiteral("ALTER TABLE %1 ADD PRZELICZNIK INTEGER DEFAULT 1 CONSTRAINT %2 NOT NULL;")
                        .arg(QLatin1String(tabela), QLatin1String(wiezy)));
        DB.clearMetadataCache();
    }
    // A purchase's rate is quoted for a unit of its currency as a sale's is. Its views read the column, so
    // it is there before any step makes them (the purchases' table itself is made at version 32).
    void przelicznikZakupow()
    {
        if (jest(QStringLiteral("ZAKUPOWE")) && !kolumny(QStringLiteral("ZAKUPOWE")).contains("PRZELICZNIK"))
            ddl("ALTER TABLE ZAKUPOWE ADD PRZELICZNIK INTEGER DEFAULT 1 CONSTRAINT NN_ZAKUPOWE_PRZELICZNIK "
                "NOT NULL;");
        DB.clearMetadataCache();
    }
    int jednostkiZakupow();
    void tozsamosci();
    bool tozsamosciCale();
    void kopiujLogo();
    bool przebiegNaKopii();
    bool kopiaZapasowa();
    bool wMiejscuZamiastKopii();
    void kwotyPrzed();
    bool kwotyNaszejBazy(const MetrykaKwot& m);
    void odlozKwoty(const QString& plik);
    void zglosZmiany();
    void przebieg();
    bool ponowicPoBlokadzie();
    void ponow();
    int krok9();
    void kroki();
    // The numbers stored more than once: in the log, and named in one box.
    void zglosDuplikaty(const std::vector<DuplikatNumeru>& duplikaty);
    void kluczeNumerow();

    Connection& DB;
    Connection& DB2;
    SqlCommand& update_db;
    QString plikUstawien;
    int wersja = 0;
    int wersjaPoczatkowa = 0; // the version this pass started from
    bool przerwany = false;
    QString blad;                     // origin of the step that ended the pass; empty when none failed
    bool kluczeSprawdzone = false;    // this pass ran the keys' step
    bool blokadaInnego = false;       // the pass ended on a lock timeout: another workstation holds rows
    bool brakMiejsca = false;         // the pass ended on a full disk
    QString przyczynaBrakuKopii;      // why no copy for the steps could be made, in Polish
    QString wstepBrakuKopii;          // ... and what that copy was for, when not the steps' own
    QString zapasowa;                 // the backup of an upgrade in the file, once made
    bool zakonczony = false;          // ... and the user chose to end the program
    bool zmieniona = false;           // this pass changed the version
    BlokadaWersji* blokada = nullptr; // held while the steps run
    std::optional<QString> duplikaty; // the box of numbers stored twice, shown once the lock is released
    std::optional<ZapisaneKwoty> przed; // the documents' figures before the steps, when they ran
    MetrykaKwot metryka;                // ... and what they were read for
    QString plikBazy;                   // the database as the caller's connection names it
    bool lokalna = false;               // a local file: upgraded on a copy
    bool naKopii = false;               // the steps run on the copy
};

void Lancuch::kopiujLogo()
{
    // The program-wide logo of older versions becomes the logo of the remembered seller. Any failure
    // here leaves the sellers without a logo and does not fail the step.
    try {
        if (!k7::IniFile(plikUstawien).readBool(QStringLiteral("Admin"), QStringLiteral("Logo"), false))
            return;
        const QByteArray dane = DB.selectValue(QStringLiteral("SELECT LOGO FROM ADMIN1")).toByteArray();
        QImage obraz;
        if (dane.isEmpty() || !obraz.loadFromData(dane))
            return;
        QByteArray bmp;
        QBuffer bufor(&bmp);
        bufor.open(QIODevice::WriteOnly);
        if (!obraz.save(&bufor, "BMP"))
            return;
        const QString sprzedawca =
            k7::IniFile(plikUstawien)
                .readString(QStringLiteral("MainForm"), QStringLiteral("Id_sprzed"), QString());
        DB.execSql(QStringLiteral("UPDATE SPRZEDAWCY SET LOGO = :LOGO WHERE IDENT = :IDENT AND LOGO IS NULL"),
                   {{QStringLiteral("LOGO"), bmp}, {QStringLiteral("IDENT"), sprzedawca}});
    } catch (const std::exception&) {
        // Nothing of it may stay in the way of the next step.
        try {
            if (DB.inTransaction())
                DB.rollback();
        } catch (const std::exception&) {
        }
    }
}

int Lancuch::krok9()
{
    // The counters stay in their column while it is widened: nothing is held outside the database.
    return Script_ALTER_NUMERACJE(update_db) ? 13 : 12;
}

int Lancuch::uruchom()
{
    const QString admin = QStringLiteral("ADMIN"), dbVer = QStringLiteral("DB_VER");
    const bool wpis = k7::IniFile(plikUstawien).valueExists(admin, dbVer);
    const int kopia = k7::IniFile(plikUstawien).readInteger(admin, dbVer, 0);
    plikBazy = DB.database();
    lokalna = g_naKopii && BazaLokalna(plikBazy);

    // One connection serves for the catalogue as well. A local database gets the version's table on the
    // copy its upgrade runs on: the file itself stays as it is until every step is done.
    try {
        DB.open();
        DB.clearMetadataCache();
        if (!lokalna)
            UtworzTabeleWersji(DB);
    } catch (const std::exception& e) {
        if (k7::db::engineFailureOf(e) == k7::db::EngineFailure::DiskFull)
            throw; // said as a full disk by the caller
        ObslugaWyjatku(QStringLiteral("TForm_MainFaktury"), QStringLiteral("connected()"), e, true);
        return -1;
    }

    // The pass starts at the version the database records, whatever this workstation's copy says (missing,
    // older, 0). Only a database that records none (one from before the table, a new file, one whose
    // record UtworzBazy cleared for a part of the chain it lacks) takes the copy.
    bool zapisana = false;
    const auto poczatek = [&] {
        const std::optional<int> wBazie =
            DB.tableExists(QString::fromLatin1(TabelaWersjiBazy)) ? WersjaWBazie(DB) : std::nullopt;
        zapisana = wBazie.has_value();
        return wBazie.value_or(kopia);
    };
    wersja = poczatek();
    // The mark of a server pass cut short (checked by the start already) is cleared by this pass.
    bool przebiegPrzerwany = false;
    if (!lokalna)
        try {
            przebiegPrzerwany = PrzerwanyPrzebieg(DB).has_value();
        } catch (const std::exception& e) {
            ZapiszLog(QStringLiteral("PrzerwanyPrzebieg()"), e, false);
        }
    bool wMiejscu = !(lokalna && wersja < AktualnaWersjaBazy) &&
                    (!zapisana || wersja < AktualnaWersjaBazy || przebiegPrzerwany);
    bool bezKopii = false;
    if (lokalna && wersja < AktualnaWersjaBazy) {
        // Another connection of this program (the only one that can hold a local file) may be upgrading it:
        // its lock goes first, and the pass starts from what it left. Alone, nothing is written to the file.
        if (DB.tableExists(QString::fromLatin1(TabelaWersjiBazy)) && innePolaczenia(DB)) {
            try {
                BlokadaWersji b(DB);
                wersja = poczatek();
                b.zakoncz(false);
            } catch (const k7::EAbort&) {
                return std::min(poczatek(), AktualnaWersjaBazy - 1);
            }
        }
        // A file with a second name is upgraded in the file, its backup made first: a copy renamed over
        // one name would leave the other one at the old version.
        const bool dowiazania = wersja < AktualnaWersjaBazy && LiczbaNazwPliku(plikBazy) > 1;
        if (dowiazania ? !kopiaZapasowa() : wersja < AktualnaWersjaBazy && !przebiegNaKopii()) {
            // No copy could be made: the user has heard why, and chose the upgrade in the file itself (as
            // a server's database is upgraded) or the end of the start.
            if (!wMiejscuZamiastKopii()) {
                zakonczony = true;
            } else {
                bezKopii = wMiejscu = true;
                lokalna = false;
                przed.reset();
                przerwany = false;
                blad.clear();
            }
        } else if (dowiazania) {
            bezKopii = wMiejscu = true;
            lokalna = false;
        }
    }
    if (wMiejscu) {
        if (lokalna || bezKopii)
            UtworzTabeleWersji(DB);
        // One workstation at a time; one that waited goes on from where the other one left the database.
        std::optional<BlokadaWersji> blokadaWersji;
        try {
            blokadaWersji.emplace(DB);
        } catch (const k7::EAbort&) {
            // The user ended the start rather than wait longer for another workstation's upgrade.
            return std::min(poczatek(), AktualnaWersjaBazy - 1);
        }
        BlokadaWersji& b = *blokadaWersji;
        wersja = poczatek();
        wersjaPoczatkowa = wersja;
        if (wersja < AktualnaWersjaBazy)
            postep(QString());
        blokada = &b;
        // The mark of a pass cut short is cleared at this one's end, whether any step runs.
        if (wersja < AktualnaWersjaBazy || przebiegPrzerwany)
            b.rozpocznij(wersja);
        if (wersja < AktualnaWersjaBazy)
            kwotyPrzed();
        try {
            if (!zapisana && wersja >= AktualnaWersjaBazy)
                b.zapisz(wersja); // the copy's version becomes the database's, for every workstation
            przebieg();
        } catch (...) {
            blokada = nullptr;
            throw;
        }
        blokada = nullptr;
        b.zakoncz(zmieniona);
    }
    if (lokalna)
        QFile::remove(KopiaDoAktualizacji(plikBazy)); // what a start cut short left, also at this version
    // The backup of an upgrade in the file stays until that upgrade is done; the box of one that is not names
    // it.
    if (!zapasowa.isEmpty() && wersja >= AktualnaWersjaBazy && !zakonczony)
        QFile::remove(zapasowa);
    if (duplikaty)
        k7::messageBox(QStringLiteral("Uwaga"), *duplikaty, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    if (!wpis || kopia != wersja)
        k7::IniFile(plikUstawien).writeInteger(admin, dbVer, wersja);
    if (zakonczony)
        return wersja;
    kluczeNumerow();
    if (wersja == AktualnaWersjaBazy)
        zglosZmiany();
    if (wersja < AktualnaWersjaBazy) {
        // The log keeps the step's own record: the box names the step and says what to do.
        const QString krok = blad.isEmpty() ? QStringLiteral("?") : blad;
        QString tekst = brakMiejsca ? TekstBrakuMiejscaAktualizacji(krok, plikBazy, lokalna)
                                    : TekstNieukonczonejAktualizacji(krok);
        if (!zapasowa.isEmpty() && QFileInfo::exists(zapasowa))
            tekst += QStringLiteral("\nKopia zapasowa bazy danych sprzed aktualizacji jest w pliku %1.")
                         .arg(QDir::toNativeSeparators(zapasowa));
        try {
            k7::messageBox(QStringLiteral("Obsługa wyjątków programu"), tekst, k7::MessageIcon::Warning,
                           k7::MessageButton::Ok);
        } catch (...) {
        }
    }
    return wersja;
}

bool Lancuch::kwotyNaszejBazy(const MetrykaKwot& m)
{
    if (m.baza != plikBazy || m.docelowa != AktualnaWersjaBazy || m.utworzona != UtworzenieBazy(DB))
        return false;
    if (wersja < AktualnaWersjaBazy) {
        // Before a pass: a server's database keeps the steps a pass cut short reached; a local file stays
        // the one they were read from, at its version, until its copy is put in place.
        return lokalna ? m.wersja == wersja && m.plik == TozsamoscPliku(plikBazy) : m.wersja <= wersja;
    }
    // At the version the pass was to reach: a local file is the very copy that pass put in place.
    return m.wersja < AktualnaWersjaBazy && (!lokalna || m.kopia == TozsamoscPliku(plikBazy));
}

void Lancuch::odlozKwoty(const QString& plik)
{
    const QString gdzie = OdlozKwoty(plik);
    ZapiszLog(QStringLiteral("AktualizujBaze()"),
              QStringLiteral("Plik kwot %1 nie należy do aktualizacji tej bazy danych i nie został użyty%2.")
                  .arg(QDir::toNativeSeparators(plik),
                       gdzie.isEmpty()
                           ? QString()
                           : QStringLiteral(" (odłożony jako %1)").arg(QDir::toNativeSeparators(gdzie))),
              false);
}

void Lancuch::kwotyPrzed()
{
    // What the documents state before the steps, to tell the user what they changed: as a pass of a
    // server's database cut short kept it, else read now and kept until the pass has told it. A file
    // kept for another database or release is never read as this one's "before".
    const QString plik = PlikKwotPrzed(plikBazy);
    try {
        if (QFileInfo::exists(plik)) {
            const std::optional<MetrykaKwot> m = CzytajMetrykeKwot(plik);
            if (!m || !kwotyNaszejBazy(*m))
                odlozKwoty(plik);
            else if (!lokalna && (przed = CzytajKwoty(plik)))
                metryka = *m;
        }
        if (!przed) {
            przed = OdczytajZapisaneKwoty(DB);
            metryka = {plikBazy,
                       UtworzenieBazy(DB),
                       wersja,
                       AktualnaWersjaBazy,
                       QDateTime::currentDateTime(),
                       lokalna ? TozsamoscPliku(plikBazy) : QString(),
                       QString()};
            // A local file's figures are kept once its copy is made: they name the copy as well.
            if (!lokalna)
                ZapiszKwoty(*przed, metryka, plik);
        }
    } catch (const std::exception& e) {
        przed.reset();
        ZapiszLog(QStringLiteral("OdczytajZapisaneKwoty()"), e, false);
    }
}

void Lancuch::zglosZmiany()
{
    const QString plik = PlikKwotPrzed(plikBazy);
    try {
        if (!przed) {
            // A pass that reached this version in a start cut short before it told what changed.
            if (!QFileInfo::exists(plik))
                return;
            const std::optional<MetrykaKwot> m = CzytajMetrykeKwot(plik);
            if (m && kwotyNaszejBazy(*m))
                przed = CzytajKwoty(plik);
            if (!przed) {
                odlozKwoty(plik);
                return;
            }
            metryka = *m;
        }
        // Figures of periods the business may have filed already: said once, named by the pass's start,
        // so that a start cut short while it told writes the same file again, not a second one.
        ZglosZmianyKwot(PorownajZapisaneKwoty(*przed, OdczytajZapisaneKwoty(DB)), plikBazy,
                        QStringLiteral("zmiany-aktualizacji"), QStringLiteral("aktualizacji bazy danych"),
                        metryka.odczytane);
        if (g_punktKroku)
            g_punktKroku(QStringLiteral("ZglosZmianyKwot()"), true);
        QFile::remove(plik);
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("ZglosZmianyKwot()"), e, false);
    }
}

bool Lancuch::przebiegNaKopii()
{
    // The steps run on a copy of the file, made while no attachment holds it, and the copy takes the
    // file's place only when every step is done: a start killed at any moment, or a step that failed,
    // leaves the database as it was, and the next start begins again from there. The window of the pass
    // shows from its first second, before the figures are read.
    wersjaPoczatkowa = wersja;
    postep(QString());
    kwotyPrzed();
    const QString plikKopii = KopiaDoAktualizacji(plikBazy);
    bool naMiejscu = false;
    const auto powrot = qScopeGuard([&] {
        try {
            DB.setDatabase(plikBazy);
            if (!naMiejscu)
                QFile::remove(plikKopii);
            DB.open();
            DB.clearMetadataCache();
        } catch (const std::exception& e) {
            ZapiszLog(QStringLiteral("AktualizujBaze()"), e, false);
        }
    });
    const auto niepowodzenie = [&](const char* origin, const std::exception& e) {
        przerwany = true;
        blad = QString::fromLatin1(origin);
        zawiodl(e);
        ZapiszLog(blad + QLatin1Char('\n'), e, false);
    };
    try {
        DB.close();
        if (PlikOtwartyWProcesie(plikBazy))
            throw k7::EInOutError(
                QStringLiteral("Plik %1 jest otwarty przez inne połączenie programu: nie można go skopiować.")
                    .arg(QDir::toNativeSeparators(plikBazy)));
        try {
            UtworzKopieDoAktualizacji(plikBazy);
        } catch (const EBrakKopii& e) {
            // The cause for the user, the system's reason with it in the log.
            niepowodzenie("KopiaDoAktualizacji()", e);
            przyczynaBrakuKopii = e.message();
            return false;
        }
        if (przed) {
            metryka.kopia = TozsamoscPliku(plikKopii);
            ZapiszKwoty(*przed, metryka, PlikKwotPrzed(plikBazy));
        }
        DB.setDatabase(plikKopii);
        DB.open();
        DB.clearMetadataCache();
        UtworzTabeleWersji(DB);
    } catch (const std::exception& e) {
        niepowodzenie("KopiaDoAktualizacji()", e);
        return true;
    }

    const int start = wersja;
    naKopii = true;
    {
        // The copy's lock, given back before the copy is swept: the sweep needs the file to itself.
        std::optional<BlokadaWersji> b;
        const auto zawiodlaBlokada = [&](const std::exception& e) {
            if (!przerwany)
                niepowodzenie("BlokadaWersji()", e);
            naKopii = false;
            wersja = start;
        };
        try {
            b.emplace(DB);
        } catch (const std::exception& e) {
            zawiodlaBlokada(e);
            return true;
        }
        blokada = &*b;
        try {
            przebieg();
        } catch (...) {
            blokada = nullptr;
            naKopii = false;
            wersja = start;
            throw;
        }
        blokada = nullptr;
        try {
            b->zakoncz(wersja != start);
        } catch (const std::exception& e) {
            zawiodlaBlokada(e);
            return true;
        }
    }
    naKopii = false;
    if (wersja < AktualnaWersjaBazy || zakonczony) {
        wersja = start;
        return true;
    }
    try {
        DB.close();
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("AktualizujBaze()"), e, false);
    }
    // What the steps left for garbage collection goes before the copy is the database: the file the rename
    // puts in place is sound for the engine's validation at once, whatever happens to this process next.
    // A copy that could not be swept is still whole; the next attachment collects its garbage.
    try {
        ZamiecKopieAktualizacji(plikBazy);
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("ZamiecKopieAktualizacji()"), e, false);
    }
    try {
        UmiescKopieAktualizacji(plikBazy);
        naMiejscu = true;
    } catch (const std::exception& e) {
        niepowodzenie("UmiescKopieAktualizacji()", e);
        wersja = start;
        return true;
    }
    if (g_punktKroku)
        g_punktKroku(QStringLiteral("UmiescKopieAktualizacji()"), true);
    DB.setDatabase(plikBazy);
    DB.open();
    DB.clearMetadataCache();
    return true;
}

bool Lancuch::kopiaZapasowa()
{
    // Copied while no attachment holds the file, as the copy for the steps is. A backup left by an upgrade in
    // the file cut short is of the file before it: kept, not replaced by what that upgrade left.
    wersjaPoczatkowa = wersja;
    postep(QString());
    const QString plik = KopiaZapasowaAktualizacji(plikBazy);
    const auto powrot = qScopeGuard([&] {
        try {
            DB.open();
            DB.clearMetadataCache();
        } catch (const std::exception& e) {
            ZapiszLog(QStringLiteral("AktualizujBaze()"), e, false);
        }
    });
    try {
        if (!QFileInfo::exists(plik)) {
            DB.close();
            if (PlikOtwartyWProcesie(plikBazy))
                throw EBrakKopii(
                    QStringLiteral(
                        "Plik %1 jest otwarty przez inne połączenie programu: nie można go skopiować.")
                        .arg(QDir::toNativeSeparators(plikBazy)));
            UtworzKopieZapasowaAktualizacji(plikBazy);
        }
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("KopiaZapasowaAktualizacji()\n"), e, false);
        przyczynaBrakuKopii = TekstWyjatku(e);
        if (const auto* b = dynamic_cast<const EBrakKopii*>(&e))
            przyczynaBrakuKopii = b->message();
        wstepBrakuKopii =
            QStringLiteral(
                "Plik bazy danych %1 ma więcej niż jedną nazwę (dowiązania twarde: %2). Aktualizacja na "
                "kopii rozdzieliłaby te nazwy, więc baza danych jest aktualizowana w swoim pliku, po "
                "wykonaniu kopii zapasowej %3. Nie można utworzyć tej kopii zapasowej.")
                .arg(QDir::toNativeSeparators(PlikBazyWlasciwy(plikBazy)))
                .arg(LiczbaNazwPliku(plikBazy))
                .arg(QDir::toNativeSeparators(plik));
        return false;
    }
    zapasowa = plik;
    ZapiszLog(QStringLiteral("AktualizujBaze()"),
              QStringLiteral("Plik bazy danych %1 ma więcej niż jedną nazwę: aktualizacja w pliku, kopia "
                             "zapasowa %2.")
                  .arg(QDir::toNativeSeparators(PlikBazyWlasciwy(plikBazy)), QDir::toNativeSeparators(plik)),
              false);
    return true;
}

bool Lancuch::wMiejscuZamiastKopii()
{
    // The log keeps the system's reason (przebiegNaKopii): the box says it in Polish and asks.
    const k7::ButtonText wPliku(k7::MessageButton::Yes, QStringLiteral("Aktualizuj w pliku"));
    const k7::ButtonText zakoncz(k7::MessageButton::Abort, QStringLiteral("Zakończ"));
    return k7::messageBox(QStringLiteral("Aktualizacja bazy danych"),
                          TekstBrakuKopii(przyczynaBrakuKopii, wstepBrakuKopii), k7::MessageIcon::Warning,
                          k7::MessageButton::Yes | k7::MessageButton::Abort,
                          k7::MessageButton::Abort) == k7::MessageButton::Yes;
}

void Lancuch::przebieg()
{
    for (;;) {
        kroki();
        // Another workstation's rows are not a leftover of a killed start: a pass on a new attachment
        // would only wait for them once more.
        if (!blad.isEmpty() && !blokadaInnego && !brakMiejsca && wersja < AktualnaWersjaBazy)
            ponow();
        if (!blokadaInnego)
            return;
        if (!ponowicPoBlokadzie()) {
            zakonczony = true;
            return;
        }
        przerwany = false;
        blokadaInnego = false;
        blad.clear();
    }
}

bool Lancuch::ponowicPoBlokadzie()
{
    // Each try has waited the lock timeout once: the user frees the rows there, or ends this start. The
    // question holds no workstation that starts meanwhile: the lock is released while it is up.
    blokada->zwolnij();
    {
        const k7::ButtonText zakoncz(k7::MessageButton::Abort, QStringLiteral("Zakończ"));
        if (k7::messageBox(QStringLiteral("Aktualizacja bazy danych"), TekstBlokadyAktualizacji(blad),
                           k7::MessageIcon::Warning, k7::MessageButton::Retry | k7::MessageButton::Abort,
                           k7::MessageButton::Retry) != k7::MessageButton::Retry)
            return false;
    }
    try {
        blokada->wez();
    } catch (const k7::EAbort&) {
        return false;
    }
    // Another workstation may have gone on meanwhile: the steps go on from the version it left.
    wersja = WersjaWBazie(DB).value_or(wersja);
    if (wersja < AktualnaWersjaBazy)
        blokada->rozpocznij(wersja);
    return true;
}

void Lancuch::ponow()
{
    // A start killed in the middle of a step can leave what the engine does not clean up by itself (the
    // pages of a table killed in its commit), and the step fails on it. The steps go on once more, on a
    // new attachment, with those leftovers gone.
    const QString pierwszy = blad;
    try {
        DB.close();
        DB.open();
        DB.clearMetadataCache();
        ZwolnijOsieroconeStrony(DB);
    } catch (const std::exception& e) {
        ZapiszLog(pierwszy + QLatin1Char('\n'), e, false);
        return;
    }
    przerwany = false;
    blad.clear();
    kroki();
}

void Lancuch::kroki()
{
    // Every step that makes the views again makes them as this release has them: what they read is there
    // first (version 40 fills it).
    przygotowanie(0, 40, "UPDATEBAZ_KORYG_STAWKI", [&] { tabeleKorekt(); });
    przygotowanie(0, 41, "UPDATEBAZ_ZALICZKI_STAWKI", [&] { tabelaZaliczek(); });
    przygotowanie(0, 42, "UPDATEBAZ_STAWKI_DOKUMENTU", [&] { tabelaStawekDokumentu(); });
    przygotowanie(0, 48, "UPDATEBAZ_PRZELICZNIK", [&] { przeliczniki(); });
    przygotowanie(0, 51, "UPDATEBAZ_PRZELICZNIK_ZAKUPOW", [&] { przelicznikZakupow(); });
    logowany(0, 0, 0, "UPDATEBAZ_0", [&] {
        if (!jest("NOTYKSG"))
            ddl("CREATE TABLE NOTYKSG ( nr_nk VARCHAR(30), wystawca VARCHAR(30), odbiorca VARCHAR(30), "
                "uznaje NUMERIC(18,4), obciaza NUMERIC(18,4), tresc VARCHAR(1000), data_wy DATE);");
        dodajLicznik("NR_NK");
        if (kolumny("FAKTURY_ZAL").contains("NR_POD"))
            ddl("ALTER TABLE FAKTURY_ZAL ALTER NR_POD TYPE Varchar(30);");
        return 1;
    });
    logowany(1, 1, 1, "UPDATEBAZ_1", [&] {
        const QStringList k = kolumny("FAKTURY");
        if (!k.contains("LICZOD"))
            ddl("ALTER TABLE FAKTURY ADD LICZOD VARCHAR(10);");
        if (!k.contains("KURSZ"))
            ddl("ALTER TABLE FAKTURY ADD KURSZ VARCHAR(20);");
        return 2;
    });
    logowany(2, 2, 2, "UPDATEBAZ_2", [&] {
        if (!jest("ADMIN1"))
            ddl("CREATE TABLE ADMIN1 ( id CHAR, logo BLOB);");
        return 3;
    });
    logowany(3, 3, 3, "UPDATEBAZ_3", [&] {
        if (!jest("PODPIS"))
            ddl("CREATE TABLE PODPIS ( id CHAR, logo BLOB);");
        return 4;
    });
    logowany(4, 4, 4, "UPDATEBAZ_4", [&] {
        // No longer used: the goods issue ticks its lines in the desk's work database. Still made and kept,
        // for desks of older versions working on the same database.
        if (!jest("POZYCJEWD"))
            ddl("CREATE TABLE POZYCJEWD (\n"
                "NR_FAKTURY VARCHAR(25) NOT NULL,\nLP INTEGER NOT NULL,\nNAZWA VARCHAR(250),\n"
                "ILOSC NUMERIC(18, 4),\nVAT VARCHAR(3),\nJM VARCHAR(10),\nNETTO NUMERIC(18, 4),\n"
                "NETTO_JEDN NUMERIC(18, 4),\nKWOTAVAT NUMERIC(18, 4),\nBRUTTO NUMERIC(18, 4),\n"
                "PKWIU VARCHAR(20),\nKLASA VARCHAR(10),\nRABATPR NUMERIC(18, 4),\nWYDANO SMALLINT);");
        return 5;
    });
    logowany(5, 9, 5, "UPDATEBAZ_5", [&] {
        const QStringList k = kolumny("SPRZEDAWCY");
        if (!k.contains("SWIFT"))
            ddl("ALTER TABLE SPRZEDAWCY ADD SWIFT VARCHAR(20);");
        if (!k.contains("ADRES_BANKU"))
            ddl("ALTER TABLE SPRZEDAWCY ADD ADRES_BANKU VARCHAR(90);");
        if (!k.contains("WWW"))
            ddl("ALTER TABLE SPRZEDAWCY ADD WWW VARCHAR(50);");
        if (!k.contains("SKYPE"))
            ddl("ALTER TABLE SPRZEDAWCY ADD SKYPE VARCHAR(30);");
        if (!k.contains("PESEL"))
            ddl("ALTER TABLE SPRZEDAWCY ADD \nPESEL BigInt;");
        return 10;
    });
    logowany(10, 10, 10, "UPDATEBAZ_10", [&] {
        ddl("ALTER TABLE FAKTURY ALTER ZAMOWIENIE TYPE Varchar(255);");
        ddl("ALTER TABLE FAKTURY_PROFORMA ALTER ZAMOWIENIE TYPE Varchar(255);");
        ddl("ALTER TABLE FAKTURY_ZAL ALTER ZAMOWIENIE TYPE Varchar(255);");
        return 11;
    });
    logowany(11, 11, 11, "UPDATEBAZ_11", [&] {
        const QStringList t = tabele();
        if (t.contains("V_REJESTR_FAKTUR_ALL_SUMA"))
            Script_DROP_V_REJESTR_FAKTUR_ALL_SUMA(update_db);
        if (t.contains("V_REJESTR_FAKTUR_ALL"))
            Script_DROP_V_REJESTR_FAKTUR_ALL(update_db);
        if (t.contains("V_REJESTR_FKTR_KORYGUJACYCH_SUM"))
            Script_DROP_V_REJESTR_FKTR_KORYGUJACYCH_SUM(update_db);
        if (t.contains("V_REJESTR_FAKTUR_VAT_SUMA"))
            Script_DROP_V_REJESTR_FAKTUR_VAT_SUMA(update_db);
        if (t.contains("V_REJESTR_FAKTUR_VAT"))
            Script_DROP_V_REJESTR_FAKTUR_VAT(update_db);
        if (t.contains("V_REJESTR_FKTR_KORYGUJACYCH"))
            Script_DROP_V_REJESTR_FKTR_KORYGUJACYCH(update_db);
        const bool ok = t.contains("UWAGI_OBRAZ") || Script_UWAGI_OBRAZ(update_db);
        return ok ? 12 : 11;
    });
    logowany(12, 12, 12, "UPDATEBAZ_12", [&] { return krok9(); });
    // The scratch file's column of this step is each workstation's own: DodajKolumnyRobocze adds it at
    // every connect, whatever the shared version.
    logowany(13, 13, 13, "UPDATEBAZ_13", [&] { return 14; });
    logowany(14, 14, 14, "UPDATEBAZ_14", [&] {
        const bool ok = jest("STAWKIVAT_ZAL_ROZL") || Script_CREATE_TABLE_STAWKIVAT_ZAL_ROZL(update_db);
        return ok ? 15 : 14;
    });
    cichy(15, 15, [&] {
        const bool maLogo = kolumny("SPRZEDAWCY").contains("LOGO");
        if (!kolumny("NUMERACJE").contains("NR_RRFUN")) {
            // Existing rows take the default 1: the engine refuses a bare NOT NULL column on a table with
            // rows.
            ddl("ALTER TABLE NUMERACJE ADD NR_RRFUN INT DEFAULT 1 NOT NULL;");
            ddl("UPDATE NUMERACJE SET NR_RRFUN = '1' WHERE NR_RRFUN IS NULL;");
        }
        if (!maLogo)
            ddl("ALTER TABLE SPRZEDAWCY ADD LOGO BLOB;");
        // Also when the column was there: a start killed after adding it has not copied the logo yet.
        kopiujLogo();
        return 16;
    });
    logowany(16, 16, 16, "UPDATEBAZ_16", [&] {
        // Only a database of an older schema has the constraint: where it is, its drop must succeed.
        if (DB.selectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE "
                                          "RDB$CONSTRAINT_NAME = 'INTEG_47' AND RDB$RELATION_NAME = "
                                          "'FAKTURY_KORYG'"))
                .toInt() > 0)
            ddl("ALTER TABLE FAKTURY_KORYG DROP CONSTRAINT INTEG_47;");
        return 21;
    });
    logowany(17, 21, 21, "UPDATEBAZ_8", [&] {
        const QStringList k = kolumny("FAKTURY_EXPO");
        if (!k.contains("DATA_PL"))
            ddl("ALTER TABLE FAKTURY_EXPO ADD \nDATA_PL Date;");
        if (!k.contains("TERMIN_PL"))
            ddl("ALTER TABLE FAKTURY_EXPO ADD \nTERMIN_PL Varchar(20);");
        if (!k.contains("FORMA_PL"))
            ddl("ALTER TABLE FAKTURY_EXPO ADD \nFORMA_PL Varchar(20);");
        return 25;
    });
    cichy(22, 25, [&] {
        bool ok = true;
        const std::pair<const char*, const char*> tabeleUwag[] = {
            {"FAKTURY", "ALTER TABLE FAKTURY ALTER UWAGI TYPE Varchar(500);"},
            {"FAKTURY_PROFORMA", "ALTER TABLE Faktury_proforma ALTER UWAGI TYPE Varchar(500);"},
            {"FAKTURY_ZAL", "ALTER TABLE Faktury_zal ALTER UWAGI TYPE Varchar(500);"}};
        for (const auto& [tabela, sql] : tabeleUwag) {
            if (!kolumny(tabela).contains("UWAGI"))
                continue;
            try {
                ddl(sql);
            } catch (const std::exception& e) {
                if (k7::db::isLockTimeout(e))
                    throw;
                ZglosBladSkryptu("UPDATEBAZ_22", e, false);
                ok = false;
            }
        }
        return ok ? 26 : wersja;
    });
    cichy(26, 26, [&] {
        if (!jest("KP"))
            ddl("CREATE TABLE KP ( id Varchar(30), faktura Varchar(30), kwota Numeric(18,4), data Date, "
                "miejsce Varchar(50), PRIMARY KEY (ID));");
        return 30;
    });
    logowany(27, 30, 30, "UPDATEBAZ_11", [&] {
        const int start = wersja;
        const QStringList t = tabele();
        const std::pair<const char*, void (*)(SqlCommand&)> porzucane[] = {
            {"V_REJESTR_FAKTUR_ALL_SUMAN", Script_DROP_V_REJESTR_FAKTUR_ALL_SUMAN},
            {"V_REJESTR_FAKTUR_ALLN", Script_DROP_V_REJESTR_FAKTUR_ALLN},
            {"V_REJESTR_FKTR_KOR_SUMN", Script_DROP_V_REJESTR_FKTR_KOR_SUMN},
            {"V_REJESTR_FAKTUR_VAT_SUMAN", Script_DROP_V_REJESTR_FAKTUR_VAT_SUMAN},
            {"V_REJESTR_FAKTUR_VATN", Script_DROP_V_REJESTR_FAKTUR_VATN},
            {"V_REJESTR_FKTR_KORYGUJACYCHN", Script_DROP_V_REJESTR_FKTR_KORYGUJACYCHN},
            {"V_ZESTAWIENIE_FAKTUR_ALL", Script_DROP_V_ZESTAWIENIE_FAKTUR_ALL},
            {"V_ZESTAWIENIE_FAKTUR_VAT", Script_DROP_V_ZESTAWIENIE_FAKTUR_VAT},
            {"V_ZESTAWIENIE_FKTR_KORYGUJACYCH", Script_DROP_V_ZESTAWIENIE_FKTR_KORYGUJACYCH}};
        for (const auto& [widok, skrypt] : porzucane)
            if (t.contains(widok))
                skrypt(update_db);
        // Every view must have been made, not only the last: the chain would not come back for one
        // that failed.
        bool ok = Script_V_REJESTR_FAKTUR_VAT(update_db);
        ok = Script_V_REJESTR_FAKTUR_VAT_SUMA(update_db) && ok;
        ok = Script_V_REJESTR_FKTR_KORYGUJACYCHN(update_db) && ok;
        ok = Script_V_REJESTR_FKTR_KORYGUJACYCH_SUM(update_db) && ok;
        ok = Script_V_REJESTR_FAKTUR_ALL(update_db) && ok;
        ok = Script_V_REJESTR_FAKTUR_ALL_SUMA(update_db) && ok;
        ok = Script_V_ZESTAWIENIE_FAKTUR_VAT(update_db) && ok;
        ok = Script_V_ZESTAWIENIE_FKTR_KORYGUJACYCH(update_db) && ok;
        ok = Script_V_ZESTAWIENIE_FAKTUR_ALL(update_db) && ok;
        if (!ok)
            przerwany = true;
        return ok ? 31 : start;
    });
    cichy(31, 31, [&] {
        const QStringList k = kolumny("KONTRAHENCI");
        const std::pair<const char*, const char*> nowe[] = {
            {"SWIFT", "ALTER TABLE KONTRAHENCI ADD SWIFT VARCHAR(20);"},
            {"ADRES_BANKU", "ALTER TABLE KONTRAHENCI ADD ADRES_BANKU VARCHAR(90);"},
            {"WWW", "ALTER TABLE KONTRAHENCI ADD WWW VARCHAR(50);"},
            {"SKYPE", "ALTER TABLE KONTRAHENCI ADD SKYPE VARCHAR(30);"},
            {"FORMA", "ALTER TABLE KONTRAHENCI ADD FORMA Varchar(30);"},
            {"TERMIN", "ALTER TABLE KONTRAHENCI ADD TERMIN Varchar(30);"},
            {"RODZAJ", "ALTER TABLE KONTRAHENCI ADD RODZAJ Varchar(30);"},
            {"WALUTA", "ALTER TABLE KONTRAHENCI ADD WALUTA Varchar(3);"}};
        for (const auto& [kolumna, sql] : nowe)
            if (!k.contains(kolumna))
                ddl(sql);
        return 32;
    });
    cichy(32, 32, [&] {
        dodajLicznik("NR_KP");
        dodajLicznik("NR_ZAK");
        const QStringList f = kolumny("FAKTURY");
        if (!f.contains("ZDARZENIE"))
            ddl("ALTER TABLE FAKTURY ADD ZDARZENIE VARCHAR(50);");
        if (!f.contains("KOL"))
            ddl("ALTER TABLE FAKTURY ADD KOL VARCHAR(2);");
        bool ok = true;
        QStringList t = tabele();
        if (!t.contains("ZAKUPOWE")) {
            ok = Script_Zakupowe(update_db) && ok;
            if (ok)
                przelicznikZakupow();
        }
        if (!t.contains("POZYCJE_ZAK"))
            ok = Script_Pozycje_Zakupowe(update_db) && ok;
        if (t.contains("V_REJESTR_FAKTUR_ZAK_SUMA"))
            Script_DROP_V_REJESTR_FAKTUR_ZAK_SUMA(update_db);
        if (t.contains("V_REJESTR_FAKTUR_ZAK"))
            Script_DROP_V_REJESTR_FAKTUR_ZAK(update_db);
        ok = Script_V_REJESTR_FAKTUR_ZAK(update_db) && ok;
        ok = Script_V_REJESTR_FAKTUR_ZAK_SUMA(update_db) && ok;
        return ok ? 33 : 32;
    });
    cichy(33, 33, [&] {
        dodajLicznik("NR_PKPIR");
        bool ok = true;
        const QStringList t = tabele();
        if (!t.contains("ZDARZENIA"))
            ddl("CREATE TABLE ZDARZENIA (IDENT Varchar(50));");
        // The five events go in together. An empty table here is this step's own, left by a start
        // killed after the table was made; a table with rows keeps them as they are.
        if (DB.selectValue(QStringLiteral("SELECT COUNT(*) FROM ZDARZENIA")).toInt() == 0) {
            DB.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
            try {
                for (const char* z :
                     {"Lista płac", "Kupno wyrobów, usług i towarów", "Spłata kredytu bankowego",
                      "Sprzedaż wyrobów, usług i towarów", "Zakup materiałów"})
                    DB.execSql(QStringLiteral("INSERT INTO ZDARZENIA (IDENT) VALUES (:IDENT)"),
                               {{QStringLiteral("IDENT"), QString::fromUtf8(z)}});
                DB.commit();
            } catch (...) {
                if (DB.inTransaction())
                    DB.rollback();
                throw;
            }
        }
        if (!t.contains("KSIEGA"))
            ok = Script_Ksiega(update_db) && ok;
        if (t.contains("V_PKPIR_ALL"))
            Script_DROP_V_PKPIR_ALL(update_db);
        if (t.contains("V_PKPIR"))
            Script_DROP_V_PKPIR(update_db);
        ok = Script_V_PKPIR(update_db) && ok;
        ok = Script_V_PKPIR_ALL(update_db) && ok;
        return ok ? 34 : 33;
    });
    cichy(34, 34, [&] {
        if (kolumny("FAKTURY").contains("DODATKOWYTEKST"))
            ddl("ALTER TABLE FAKTURY ALTER DODATKOWYTEKST TYPE VARCHAR(1000);");
        else
            ddl("ALTER TABLE FAKTURY ADD DODATKOWYTEKST VARCHAR(1000);");
        return 35;
    });
    cichy(35, 35, [&] {
        if (!kolumny("KONTRAHENCI").contains("PESEL"))
            ddl("ALTER TABLE KONTRAHENCI ADD PESEL VARCHAR(30);");
        // The register's list of invoices is read in these orders and periods: with an index the first
        // screen of a large list comes without sorting every invoice first. The two computed keys are
        // the start-up order (issue date, then the natural number order) and the natural number order.
        const std::pair<const char*, const char*> indeksy[] = {
            {"IX_FAKTURY_DATA_NUMER",
             "CREATE INDEX IX_FAKTURY_DATA_NUMER ON FAKTURY COMPUTED BY (LPAD(COALESCE(DATEDIFF(DAY FROM "
             "DATE "
             "'1899-12-30' TO DATA_WYST), 0), 6, '0') || LPAD(CHAR_LENGTH(TRIM(NR_FAKTURY)), 3, '0') || "
             "TRIM(NR_FAKTURY));"},
            {"IX_FAKTURY_NUMER", "CREATE INDEX IX_FAKTURY_NUMER ON FAKTURY COMPUTED BY "
                                 "(LPAD(CHAR_LENGTH(TRIM(NR_FAKTURY)), 3, '0') || TRIM(NR_FAKTURY));"},
            {"IX_FAKTURY_DATA_WYST", "CREATE INDEX IX_FAKTURY_DATA_WYST ON FAKTURY (DATA_WYST);"},
            {"IX_FAKTURY_DATA_WYST_MALEJACO",
             "CREATE DESCENDING INDEX IX_FAKTURY_DATA_WYST_MALEJACO ON FAKTURY (DATA_WYST);"},
            {"IX_FAKTURY_DATA_SP", "CREATE INDEX IX_FAKTURY_DATA_SP ON FAKTURY (DATA_SP);"},
            {"IX_FAKTURY_BRUTTO", "CREATE INDEX IX_FAKTURY_BRUTTO ON FAKTURY (BRUTTO);"},
            // The book and the registers read one period of each of their parts: purchase invoices,
            // manual book entries and corrective invoices by their issue date.
            {"IX_ZAKUPOWE_DATA_WYST", "CREATE INDEX IX_ZAKUPOWE_DATA_WYST ON ZAKUPOWE (DATA_WYST);"},
            {"IX_KSIEGA_DATA_WYST", "CREATE INDEX IX_KSIEGA_DATA_WYST ON KSIEGA (DATA_WYST);"},
            {"IX_FAKTURY_KORYG_DATA_WYST",
             "CREATE INDEX IX_FAKTURY_KORYG_DATA_WYST ON FAKTURY_KORYG (DATA_WYST);"}};
        dodajIndeksy(indeksy);
        return 36;
    });
    cichy(36, 36, [&] {
        // The contractor and goods lists are read in their identifiers' order: with an index on that
        // order their first screen comes without sorting every row, and type-ahead reads the rows at the
        // typed letters straight away.
        const std::pair<const char*, const char*> indeksy[] = {
            {"IX_KONTRAHENCI_IDENT_LOWER",
             "CREATE INDEX IX_KONTRAHENCI_IDENT_LOWER ON KONTRAHENCI COMPUTED BY (lower(ident));"},
            {"IX_TOWARY_IDENT_LOWER",
             "CREATE INDEX IX_TOWARY_IDENT_LOWER ON TOWARY COMPUTED BY (lower(ident));"}};
        dodajIndeksy(indeksy);
        return 37;
    });
    cichy(37, 37, [&] {
        // The engine's default page cache (16 MB) is smaller than a list of 100 000 contractors or goods:
        // each pass over it read every page again from the disk. The file keeps a larger size from the
        // next start on.
        // Only speed depends on it: a file whose header cannot be written (a server's, not the owner's) is
        // used as it is.
        try {
            Connection::setPageBuffers(DB.database(), DB.userName(), DB.password(), Connection::kPageBuffers);
        } catch (const std::exception& e) {
            ZapiszLog(QStringLiteral("AktualizujBaze()"), e, false);
        }
        return 38;
    });
    cichy(38, 38, [&] {
        // Advance invoices enter the sales registers, the summaries and the book: a final settlement is
        // told from the other advances by a column, filled for the stored ones from the settlement file.
        if (!kolumny(QStringLiteral("FAKTURY_ZAL")).contains("KONCOWA"))
            ddl("ALTER TABLE FAKTURY_ZAL ADD KONCOWA SMALLINT;");
        k7::db::Query q(&DB,
                        QStringLiteral("SELECT NR_F_ZAL, NUMERFAKT FROM FAKTURY_ZAL WHERE KONCOWA IS NULL"));
        q.open();
        QList<std::pair<QString, int>> koncowe;
        for (q.first(); !q.eof(); q.next())
            koncowe.append(
                {q.field(0)->asString(),
                 CzytajRozliczenieZaliczki(q.field(0)->asString(), q.field(1)->asInteger()) ? 1 : 0});
        q.close();
        DB.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        try {
            for (const auto& [numer, koncowa] : koncowe)
                DB.execSql(QStringLiteral("UPDATE FAKTURY_ZAL SET KONCOWA = :K WHERE NR_F_ZAL = :NR"),
                           {{QStringLiteral("K"), koncowa}, {QStringLiteral("NR"), numer}});
            DB.commit();
        } catch (...) {
            if (DB.inTransaction())
                DB.rollback();
            throw;
        }
        return Script_WidokiZaliczek(update_db) ? 39 : 38;
    });
    cichy(39, 39, [&] {
        // The views read the documents' tables: their texts of this release replace the stored ones.
        return Script_WidokiDokumentow(update_db) ? 40 : 39;
    });
    cichy(40, 40, [&] {
        // Corrections keep the order they were made in and their differences per rate as their editor
        // computed them; the register reads those rows. Stored corrections get both from their lines.
        tabeleKorekt();
        UzupelnijKorekty(DB);
        // What is still due is read for every listed document: its cash receipts and corrections are found
        // by its number through an index, not by reading them all for each row.
        const std::pair<const char*, const char*> indeksy[] = {
            {"IX_KP_FAKTURA", "CREATE INDEX IX_KP_FAKTURA ON KP (FAKTURA);"},
            {"IX_FAKTURY_KORYG_NR_FAKTURY",
             "CREATE INDEX IX_FAKTURY_KORYG_NR_FAKTURY ON FAKTURY_KORYG (NR_FAKTURY);"}};
        dodajIndeksy(indeksy);
        // The amount still due and the book's views of this release.
        return Script_WidokiDokumentow(update_db) ? 41 : 40;
    });
    cichy(41, 41, [&] {
        // Each advance keeps the rows it states per rate as data/PodzialZaliczki splits it; the registers
        // add them up. Stored advances get them from their lines, advances before final settlements.
        tabelaZaliczek();
        // An advance in a foreign currency states the date of the rate table its rate came from.
        if (!kolumny(QStringLiteral("FAKTURY_ZAL")).contains("KURSZ"))
            ddl("ALTER TABLE FAKTURY_ZAL ADD KURSZ VARCHAR(20);");
        UzupelnijZaliczki(DB);
        return Script_WidokiDokumentow(update_db) ? 42 : 41;
    });
    cichy(42, 42, [&] {
        // Each sales document keeps its rate table as its save works it out; the registers and the book add
        // the rows up. Stored documents get them from their lines; the views of this release read them.
        tabelaStawekDokumentu();
        UzupelnijStawkiDokumentow(DB, false, odnowione());
        return Script_WidokiDokumentow(update_db) ? 43 : 42;
    });
    cichy(43, 43, [&] {
        // Every stored chain renewed by the one routine that every writer now calls: a correction of an
        // advance stored by an earlier release gets the money received split again (not the order's
        // difference), imported advances get their rows, later corrections start from the earlier ones.
        // The paid flag gains who set it; the flags stored so far count as set by hand and stay.
        if (!kolumny(QStringLiteral("FAKTURY")).contains("ZAPLACONA_ZRODLO"))
            ddl("ALTER TABLE FAKTURY ADD ZAPLACONA_ZRODLO SMALLINT;");
        // What is due on a final settlement and the book's advance chains: the views of this release, made
        // first because the renewal reads what is due through them (a start after a kill between the
        // views' drop and their making finds them missing otherwise).
        if (!Script_WidokiDokumentow(update_db))
            return 43;
        DB.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        try {
            OdnowWszystkieLancuchy(DB, odnowione());
            WplaconoKoncowychZeStarychDanych(DB);
            DB.commit();
        } catch (...) {
            if (DB.inTransaction())
                DB.rollback();
            throw;
        }
        return 44;
    });
    cichy(44, 44, [&] {
        // The stored numbers get their unique keys; a table that holds a number twice keeps its rows and
        // stays without its key, which every later start tries again (kluczeNumerow).
        zglosDuplikaty(DodajKluczeNumerow(DB, update_db));
        kluczeSprawdzone = true;
        return 45;
    });
    cichy(45, 45, [&] {
        // The book and the summaries take a document's net in PLN from its rate rows, as the register does.
        return Script_WidokiDokumentow(update_db) ? 46 : 45;
    });
    cichy(46, 46, [&] {
        // What was issued stands: earlier releases deleted documents that others named (a correction, a
        // receipt, the next advance, a note), which then attached to whatever took the number next. Those
        // stay stored and attached to nothing (their numbers are never given again); the log names them.
        // The corrections' register lists a correction whose document is gone.
        const std::vector<WskazanieBezDokumentu> sieroty = WskazaniaBezDokumentu(DB);
        if (!sieroty.empty()) {
            QStringList lista;
            for (const WskazanieBezDokumentu& w : sieroty)
                lista << QStringLiteral("%1 %2 -> %3").arg(w.rodzaj, w.dokument, w.wskazany);
            ZapiszLog(QStringLiteral("AktualizujBaze() 47"),
                      QStringLiteral("Dokumenty wskazujące numer, którego nie ma żaden zapisany dokument "
                                     "(pozostają zapisane, nie są przypisane do żadnego dokumentu): ") +
                          lista.join(QStringLiteral(", ")),
                      false);
        }
        return Script_WidokiDokumentow(update_db) ? 47 : 46;
    });
    cichy(47, 47, [&] {
        // Paid flags stored before their source was kept counted as set by hand, so no change of the chain
        // cleared them. One that leaves nothing due is the receipts' when the document has any, else the
        // program's; one with something still due stays the user's.
        DB.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        try {
            ZrodlaZaplaconychZeStarychDanych(DB);
            DB.commit();
        } catch (...) {
            if (DB.inTransaction())
                DB.rollback();
            throw;
        }
        return 48;
    });
    cichy(48, 48, [&] {
        // Each document keeps the unit its rate is quoted for, and the views divide by it. The figures
        // stored so far stay as they are: every document got the unit 1 they were worked out at.
        przeliczniki();
        // Purchases keep their rate tables as their save works them out; the purchase register and the book
        // add those rows up. Stored purchases get them from their lines (documents with rows keep them).
        UzupelnijStawkiDokumentow(DB, false, odnowione());
        return Script_WidokiDokumentow(update_db) ? 49 : 48;
    });
    cichy(49, 49, [&] {
        // A new number is checked against the documents naming it, and an advance chain is walked by the
        // previous member, under the numbering's lock: found through an index, not by reading every advance
        // and note.
        const std::pair<const char*, const char*> zaliczki[] = {
            {"IX_FAKTURY_ZAL_NR_POD", "CREATE INDEX IX_FAKTURY_ZAL_NR_POD ON FAKTURY_ZAL (NR_POD);"}};
        dodajIndeksy(zaliczki);
        // A database of an older release may have no notes' table; the check then counts none.
        if (DB.tableExists(QStringLiteral("FAKTURY_NOTY"))) {
            const std::pair<const char*, const char*> noty[] = {
                {"IX_FAKTURY_NOTY_NR_FAKTURY",
                 "CREATE INDEX IX_FAKTURY_NOTY_NR_FAKTURY ON FAKTURY_NOTY (NR_FAKTURY);"}};
            dodajIndeksy(noty);
        }
        return 50;
    });
    cichy(50, 50, [&] {
        // A purchase's lines are found by its number: its save replaces them under the numbering's lock,
        // and its view and printout read them. Without an index each of those read every purchase line.
        const std::pair<const char*, const char*> zakupy[] = {
            {"IX_POZYCJE_ZAK_NR_FAKTURY",
             "CREATE INDEX IX_POZYCJE_ZAK_NR_FAKTURY ON POZYCJE_ZAK (NR_FAKTURY);"}};
        dodajIndeksy(zakupy);
        return 51;
    });
    cichy(51, 51, [&] { return jednostkiZakupow(); });
    cichy(52, 52, [&] {
        tozsamosci();
        return 53;
    });
    // Purchases join the identities: their list's paid mark and deletion name the purchase, not its number.
    // Step 52 now covers every table: only a database that took it from an earlier release runs it again.
    cichy(53, 53, [&] {
        if (!tozsamosciCale())
            tozsamosci();
        return 54;
    });
    // So do accounting notes: their archive's deletion names the note, not its number.
    cichy(54, 54, [&] {
        if (!tozsamosciCale())
            tozsamosci();
        return 55;
    });
}

void Lancuch::tozsamosci()
{
    // A document is known by an identity a deletion never frees, so that what was begun from it sees the
    // number given to another. One generator for every table: an identity also tells the families apart.
    // Each statement tests what is there first. The rows stored so far are numbered in one transaction in a
    // fixed order (table, number, place), from the highest identity given: a pass killed part way numbers
    // them alike when it runs again. The generator then goes on past them.
    const QString generator = QString::fromLatin1(GeneratorTozsamosci);
    if (DB.selectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :G"),
                       {{QStringLiteral("G"), generator}})
            .toInt() == 0)
        ddl(QStringLiteral("CREATE SEQUENCE %1;").arg(generator));
    QList<std::pair<QString, QString>> tabele; // table, number column
    for (const auto& [tabela, numer] : TabeleZTozsamoscia())
        if (jest(tabela))
            tabele.append({tabela, numer});
    for (const auto& [t, numer] : tabele) {
        if (!kolumny(t).contains(QString::fromLatin1(KolumnaTozsamosci)))
            ddl(QStringLiteral("ALTER TABLE %1 ADD ID_DOKUMENTU BIGINT;").arg(t));
        // Every insert gets one, whichever path writes the row (the editors, the import, the old data).
        ddl(QStringLiteral("CREATE OR ALTER TRIGGER TI_%1 FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                           "IF (NEW.ID_DOKUMENTU IS NULL) THEN NEW.ID_DOKUMENTU = NEXT VALUE FOR %2; END")
                .arg(t, generator));
    }
    DB.clearMetadataCache();
    qint64 najwyzsza = 0;
    DB.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
    try {
        for (const auto& [t, numer] : tabele)
            if (const auto w = WierszZapytania(
                    DB, QStringLiteral("SELECT COALESCE(MAX(ID_DOKUMENTU), 0) FROM %1").arg(t), {}, 1))
                najwyzsza = std::max(najwyzsza, (*w)[0].toLongLong());
        for (const auto& [t, numer] : tabele) {
            const std::optional<QVariantList> w = WierszZapytania(
                DB,
                QStringLiteral("EXECUTE BLOCK (OD BIGINT = ?) RETURNS (N BIGINT) AS "
                               "DECLARE K CHAR(8) CHARACTER SET OCTETS; BEGIN N = OD; "
                               "FOR SELECT RDB$DB_KEY FROM %1 WHERE ID_DOKUMENTU IS NULL "
                               "ORDER BY %2, RDB$DB_KEY INTO :K DO BEGIN N = N + 1; "
                               "UPDATE %1 SET ID_DOKUMENTU = :N WHERE RDB$DB_KEY = :K; END SUSPEND; END")
                    .arg(t, numer),
                {najwyzsza}, 1);
            if (w)
                najwyzsza = (*w)[0].toLongLong();
        }
        DB.commit();
    } catch (...) {
        if (DB.inTransaction())
            DB.rollback();
        throw;
    }
    const qint64 biezaca =
        DB.selectValue(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator)).toLongLong();
    if (biezaca < najwyzsza)
        DB.selectValue(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                           .arg(generator)
                           .arg(najwyzsza - biezaca));
    // Found by it, and given once.
    for (const auto& [t, numer] : tabele) {
        const QString indeks = QStringLiteral("UQ_%1_ID_DOK").arg(t);
        if (DB.selectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N"),
                           {{QStringLiteral("N"), indeks}})
                .toInt() == 0)
            ddl(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (ID_DOKUMENTU);").arg(indeks, t));
    }
}

// Every table has its identities: the generator, and for each table its column, its trigger and its unique
// index (made last, once the rows are numbered).
bool Lancuch::tozsamosciCale()
{
    const auto ile = [&](const char* zapytanie, const QString& nazwa) {
        return DB.selectValue(QString::fromLatin1(zapytanie), {{QStringLiteral("N"), nazwa}}).toInt();
    };
    if (ile("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :N",
            QString::fromLatin1(GeneratorTozsamosci)) == 0)
        return false;
    for (const auto& [t, numer] : TabeleZTozsamoscia())
        if (jest(t) &&
            (!kolumny(t).contains(QString::fromLatin1(KolumnaTozsamosci)) ||
             ile("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N", "TI_" + t) == 0 ||
             ile("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N",
                 QStringLiteral("UQ_%1_ID_DOK").arg(t)) == 0))
            return false;
    return true;
}

int Lancuch::jednostkiZakupow()
{
    // Earlier releases stored every purchase at a unit of 1 whatever its currency, while the editor showed
    // the unit of the currencies' table: a purchase in forints at 1,1234 zł per 100 HUF filed a hundred
    // times its złoty. Each purchase in a currency quoted for more than one unit gets that unit and its rate
    // rows are worked out again at it; the register's figures that moved are told at the end of the pass.
    przelicznikZakupow();
    DB.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
    try {
        UstawJednostkiZakupow(DB, QFileInfo(plikUstawien).absoluteDir().filePath(QStringLiteral("waluty.ini")));
        UzupelnijStawkiDokumentow(DB);
        DB.commit();
    } catch (...) {
        if (DB.inTransaction())
            DB.rollback();
        throw;
    }
    // The purchases' register and book convert a purchase without rows at its unit as well.
    return Script_WidokiDokumentow(update_db) ? 52 : 51;
}

void Lancuch::zglosDuplikaty(const std::vector<DuplikatNumeru>& duplikaty)
{
    if (duplikaty.empty())
        return;
    QStringList lista;
    for (const DuplikatNumeru& d : duplikaty)
        lista << QStringLiteral("%1 '%2' x%3").arg(d.tabela, d.numer).arg(d.ile);
    ZapiszLog(QStringLiteral("KluczeNumerow()"),
              QStringLiteral("Numery zapisane więcej niż raz (tabele bez klucza): ") +
                  lista.join(QStringLiteral(", ")),
              false);
    // Not asked under the version lock, which would hold every workstation starting meanwhile.
    if (blokada) {
        this->duplikaty = KomunikatDuplikatow(duplikaty);
        return;
    }
    k7::messageBox(QStringLiteral("Uwaga"), KomunikatDuplikatow(duplikaty), k7::MessageIcon::Warning,
                   k7::MessageButton::Ok);
}

void Lancuch::kluczeNumerow()
{
    // A database past the keys' step whose table still lacks its key held a number twice: named again
    // at each start, and keyed once it no longer does. The catalogue alone tells that nothing is missing.
    if (kluczeSprawdzone || wersja < 45)
        return;
    try {
        if (BrakKluczaNumeru(DB))
            zglosDuplikaty(DodajKluczeNumerow(DB, update_db));
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("KluczeNumerow()"), e, false);
    }
}

// The scratch file is each workstation's own, whatever version the shared database records: its
// columns are added whenever they are missing. RABATOLD is the upgrade's column of version 14; the
// scratch lines keep their goods identifier in a column of their own, so that inserting, deleting and
// renumbering lines cannot detach it.
void DodajKolumnyRobocze(Connection& DB2, SqlCommand& update_db)
{
    QStringList kolumny;
    try {
        if (!DB2.isConnected())
            DB2.open();
        kolumny = Lancuch::nazwyKolumn(DB2, QStringLiteral("POZYCJE"));
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("DodajKolumnyRobocze()"), e, false);
        return;
    }
    if (kolumny.isEmpty())
        return;
    if (!kolumny.contains(QStringLiteral("RABATOLD"))) {
        k7::db::Connection* poprzednie = update_db.connection();
        update_db.setConnection(&DB2);
        try {
            Script_ALTER_TABLE_POZYCJE_DB2(update_db);
        } catch (const std::exception& e) {
            ZapiszLog(QStringLiteral("UPDATEBAZ_13\n"), e, true);
        }
        update_db.setConnection(poprzednie);
    }
    if (!kolumny.contains(QStringLiteral("ID_TOWARU"))) {
        try {
            DB2.execSql(QStringLiteral("ALTER TABLE POZYCJE ADD ID_TOWARU VARCHAR(100)"));
        } catch (const std::exception& e) {
            ZapiszLog(QStringLiteral("DodajTowarPozycji()"), e, false);
        }
    }
    DB2.clearMetadataCache();
}

} // namespace

QString TekstNieukonczonejAktualizacji(const QString& krok)
{
    return QStringLiteral("Nie udało się zaktualizować bazy danych do wersji %1: krok %2 zakończył się "
                          "błędem.\n"
                          "Nic nie zostało utracone: dane zapisane w bazie są nienaruszone.\n"
                          "Uruchom program ponownie. Jeśli błąd się powtórzy, zachowaj kopię folderu z bazą "
                          "danych i zwróć się o pomoc do serwisu, przekazując plik output.log.\n"
                          "Program zostanie teraz zamknięty.")
        .arg(AktualnaWersjaBazy)
        .arg(krok);
}

QString TekstBrakuMiejscaAktualizacji(const QString& krok, const QString& baza, bool naKopii)
{
    QString tekst =
        QStringLiteral("Nie udało się zaktualizować bazy danych do wersji %1: na dysku z bazą danych "
                       "zabrakło miejsca (krok %2).\n")
            .arg(AktualnaWersjaBazy)
            .arg(krok);
    if (BazaLokalna(baza)) {
        const QString folder = QFileInfo(PlikBazyWlasciwy(baza)).absolutePath();
        tekst += QStringLiteral("Wolne miejsce w folderze %1: %2.\n")
                     .arg(QDir::toNativeSeparators(folder), TekstRozmiaru(WolneMiejsceNaDysku(folder)));
    } else {
        // "server:path": the free space of the server's disk is not known here.
        const auto [serwer, sciezka] = SerwerISciezka(baza);
        const qsizetype koniec =
            std::max(sciezka.lastIndexOf(QLatin1Char('/')), sciezka.lastIndexOf(QLatin1Char('\\')));
        tekst += QStringLiteral("Folder bazy danych na serwerze %1: %2.\n")
                     .arg(serwer, koniec > 0 ? sciezka.left(koniec) : sciezka);
    }
    if (naKopii) {
        const qint64 rozmiar = QFileInfo(PlikBazyWlasciwy(baza)).size();
        tekst +=
            QStringLiteral("Aktualizacja działa na kopii bazy danych, więc potrzebuje więcej wolnego miejsca "
                           "niż zajmuje baza danych (%1). Baza danych pozostała bez zmian.\n")
                .arg(TekstRozmiaru(rozmiar));
    } else {
        tekst +=
            QStringLiteral("Dane zapisane w bazie są nienaruszone, a aktualizacja zostanie dokończona przy "
                           "następnym uruchomieniu.\n");
    }
    return tekst + QStringLiteral("Zwolnij miejsce na dysku i uruchom program ponownie.\n"
                                  "Program zostanie teraz zamknięty.");
}

QString TekstBrakuKopii(const QString& przyczyna, const QString& wstep)
{
    return (wstep.isEmpty() ? QStringLiteral("Nie można utworzyć kopii bazy danych, na której przebiega "
                                             "aktualizacja do wersji %1.")
                                  .arg(AktualnaWersjaBazy)
                            : wstep) +
           QStringLiteral(
               "\n%1\n\n"
               "„Aktualizuj w pliku”: baza danych zostanie zaktualizowana bezpośrednio w swoim pliku, "
               "jak w poprzednich wersjach programu. Przerwanie takiej aktualizacji (np. zanik zasilania) "
               "może wymagać jej dokończenia przy następnym uruchomieniu.\n"
               "„Zakończ”: program zostanie zamknięty, a baza danych pozostanie bez zmian. Zwolnij "
               "miejsce na dysku lub nadaj prawo zapisu do folderu i uruchom program ponownie.")
               .arg(przyczyna);
}

QString TekstBlokadyAktualizacji(const QString& krok)
{
    return QStringLiteral("Nie można teraz zaktualizować bazy danych do wersji %1: inne stanowisko używa tej "
                          "bazy danych (krok %2 nie doczekał się dostępu do jej danych).\n"
                          "Zamknij program na pozostałych stanowiskach, a następnie wybierz „Ponów”.\n"
                          "„Zakończ” zamyka program: dane zapisane w bazie są nienaruszone, a aktualizacja "
                          "zostanie dokończona przy następnym uruchomieniu.")
        .arg(AktualnaWersjaBazy)
        .arg(krok);
}

void UstawPostepAktualizacji(std::function<void(const PostepAktualizacji&)> postep)
{
    g_postep = std::move(postep);
}

void UstawPunktKrokow(std::function<void(const QString& krok, bool koniec)> punkt)
{
    g_punktKroku = std::move(punkt);
}

void UstawAktualizacjeNaKopii(bool naKopii)
{
    g_naKopii = naKopii;
}

int AktualizujBaze(k7::db::Connection& DB, k7::db::Connection& DB2, k7::db::SqlCommand& update_db,
                   const QString& plikUstawien)
{
    k7::db::Connection* poprzednie = update_db.connection();
    update_db.setConnection(&DB);
    int wynik = -1;
    try {
        DodajKolumnyRobocze(DB2, update_db);
        wynik = Lancuch(DB, DB2, update_db, plikUstawien).uruchom();
    } catch (const std::exception& e) {
        // The settings file could not be read or written: reported like the other failures of the start.
        // A full disk before any step (the version's table, its lock) is said as such.
        if (k7::db::engineFailureOf(e) == k7::db::EngineFailure::DiskFull) {
            ZapiszLog(QStringLiteral("AktualizujBaze()"), e, false);
            k7::messageBox(
                QStringLiteral("Obsługa wyjątków programu"),
                TekstBrakuMiejscaAktualizacji(QStringLiteral("AktualizujBaze()"), DB.database(), false),
                k7::MessageIcon::Warning, k7::MessageButton::Ok);
        } else {
            ObslugaWyjatku(QStringLiteral("TForm_MainFaktury"), QStringLiteral("connected()"), e, true);
        }
    }
    DB.clearMetadataCache();
    DB2.clearMetadataCache();
    update_db.setConnection(poprzednie ? poprzednie : &DB);
    return wynik;
}

int AktualizujBaze(k7::db::Connection& DB, k7::db::Connection& DB2, const QString& plikUstawien)
{
    k7::db::SqlCommand update_db(&DB);
    return AktualizujBaze(DB, DB2, update_db, plikUstawien);
}
