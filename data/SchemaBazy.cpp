#include "data/SchemaBazy.h"

#include "data/AktualizacjaBazy.h"
#include "data/NaprawaBazy.h"
#include "data/NowaBazaSerwera.h"
#include "data/WersjaBazy.h"

#include <optional>

#include "common/Util.h"
#include "data/Uskryptysql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/SqlCommand.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ibase.h>

namespace {

// Columns shared by the line tables of the stored documents, after their document number.
const char* const kolumnyPozycji = "LP INTEGER NOT NULL, "
                                   "NAZWA VARCHAR(250), "
                                   "ILOSC NUMERIC(18, 4), "
                                   "VAT VARCHAR(3), "
                                   "JM VARCHAR(10), "
                                   "NETTO NUMERIC(18, 4), "
                                   "NETTO_JEDN NUMERIC(18, 4), "
                                   "KWOTAVAT NUMERIC(18, 4), "
                                   "BRUTTO NUMERIC(18, 4), "
                                   "PKWIU VARCHAR(20), "
                                   "KLASA VARCHAR(10), "
                                   "RABATPR NUMERIC(18, 4), "
                                   "WYDANO SMALLINT";

// Header columns shared by invoices, pro forma and advance invoices, after their number; the order
// and the older sizes of ZAMOWIENIE and UWAGI are those of schema version 0.
const char* const kolumnyNaglowka = "ID_SPRZEDAWCY VARCHAR(100), "
                                    "ID_KONTRAHENTA VARCHAR(100), "
                                    "RODZAJ INTEGER, "
                                    "NETTO NUMERIC(18, 4), "
                                    "WARTOSCVAT NUMERIC(18, 4), "
                                    "BRUTTO NUMERIC(18, 4), "
                                    "DATA_WYST DATE, "
                                    "DATA_PL DATE, "
                                    "DATA_SP DATE, "
                                    "TERMIN_PL VARCHAR(20), "
                                    "FORMA_PL VARCHAR(20), "
                                    "ZAMOWIENIE VARCHAR(100), "
                                    "SP_WYSYLKI VARCHAR(20), "
                                    "MIES_SP INTEGER, "
                                    "RODZ_WY INTEGER, "
                                    "RABAT INTEGER, "
                                    "ZAPLACONA SMALLINT, "
                                    "NUMERFAKT INTEGER, "
                                    "WPLACONO NUMERIC(18, 4), "
                                    "POZOSTALO NUMERIC(18, 4), "
                                    "MIEJSCE_WYST VARCHAR(20), "
                                    "WALUTA VARCHAR(10), "
                                    "KURS NUMERIC(18, 4), "
                                    "UWAGI VARCHAR(250)";

// Identity, address and bank columns that sellers share with contractors.
const char* const kolumnyFirmy = "NAZWISKO VARCHAR(50), "
                                 "FIRMA VARCHAR(250), "
                                 "ULICA VARCHAR(50), "
                                 "MIEJSCOWOSC VARCHAR(30), "
                                 "KOD VARCHAR(10), "
                                 "TELEFON VARCHAR(35), "
                                 "FAKS VARCHAR(35), "
                                 "EMAIL VARCHAR(50), "
                                 "GG VARCHAR(10), "
                                 "NIP VARCHAR(30), "
                                 "REGON VARCHAR(30), "
                                 "BANK VARCHAR(50), "
                                 "NR_RKU1 VARCHAR(2), "
                                 "NR_RKU2 VARCHAR(8), "
                                 "NR_RKU3 VARCHAR(100)";

QString s(const char* t)
{
    return QString::fromLatin1(t);
}

} // namespace

QStringList TabeleBazowe()
{
    return {"FAKTURY",          "WYST_POZYCJE",
            "FAKTURY_PROFORMA", "WYST_POZYCJE_PROFORMA",
            "FAKTURY_ZAL",      "WYST_POZYCJE_ZAL",
            "FAKTURY_EXPO",     "WYST_POZYCJE_EXPO",
            "FAKTURY_KORYG",    "WYST_POZYCJE_KORYG",
            "FAKTURY_NOTY",     "KONTRAHENCI",
            "SPRZEDAWCY",       "TOWARY",
            "GRUPYK",           "GRUPY_KONTR",
            "GRUPYT",           "GRUPY_TOWARY",
            "NUMERACJE",        "NOTES",
            "WYSYLKI"};
}

// The tables of rows per rate name their constraints: an unnamed one would take an INTEG_ name that a
// constraint of an older schema had, which the upgrade chain looks for.
QString SchematStawekKorekt()
{
    // Every constraint named: an engine-numbered one could take the INTEG_47 that the upgrade chain drops.
    return s(
        "CREATE TABLE KORYG_STAWKI (NR_F_KORYG VARCHAR(25) CONSTRAINT NN_KORYG_STAWKI_NR NOT NULL, "
        "LP INTEGER CONSTRAINT NN_KORYG_STAWKI_LP NOT NULL, VAT VARCHAR(10), NETTO NUMERIC(18, 4), "
        "KWOTAVAT NUMERIC(18, 4), BRUTTO NUMERIC(18, 4), CONSTRAINT PK_KORYG_STAWKI PRIMARY KEY (NR_F_KORYG, "
        "LP))");
}

QString SchematStawekZaliczek()
{
    return s("CREATE TABLE ZALICZKI_STAWKI (NR_F_ZAL VARCHAR(25) CONSTRAINT NN_ZALICZKI_STAWKI_NR NOT NULL, "
             "LP INTEGER CONSTRAINT NN_ZALICZKI_STAWKI_LP NOT NULL, VAT VARCHAR(10), "
             "NETTO NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), BRUTTO NUMERIC(18, 4), "
             "CONSTRAINT PK_ZALICZKI_STAWKI PRIMARY KEY (NR_F_ZAL, LP))");
}

QString SchematStawekDokumentu()
{
    return s(
        "CREATE TABLE STAWKI_DOKUMENTU (RODZINA SMALLINT CONSTRAINT NN_STAWKI_DOKUMENTU_RODZINA NOT NULL, "
        "NR_DOKUMENTU VARCHAR(30) CONSTRAINT NN_STAWKI_DOKUMENTU_NR NOT NULL, "
        "LP INTEGER CONSTRAINT NN_STAWKI_DOKUMENTU_LP NOT NULL, VAT VARCHAR(10), "
        "NETTO NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), BRUTTO NUMERIC(18, 4), "
        "NETTO_ZL NUMERIC(18, 4), KWOTAVAT_ZL NUMERIC(18, 4), BRUTTO_ZL NUMERIC(18, 4), "
        "CONSTRAINT PK_STAWKI_DOKUMENTU PRIMARY KEY (RODZINA, NR_DOKUMENTU, LP))");
}

QStringList SchematBazyGlownej()
{
    QStringList l;
    // FAKTURY_KORYG comes first and names its key, so that no constraint of it can be the INTEG_47
    // that an older schema carried and the upgrade chain drops.
    l << s("CREATE TABLE FAKTURY_KORYG (NR_F_KORYG VARCHAR(25) NOT NULL, DATA_WYST DATE, DATA_PL DATE, "
           "FORMA_PL VARCHAR(20), NETTO NUMERIC(18, 4), WARTOSCVAT NUMERIC(18, 4), BRUTTO NUMERIC(18, 4), "
           "RODZAJ_KOR VARCHAR(40), PRZYCZ_KOR VARCHAR(100), NR_FAKTURY VARCHAR(25), KOLEJNOSC INTEGER, "
           "CONSTRAINT PK_FAKTURY_KORYG PRIMARY KEY (NR_F_KORYG))");
    l << s("CREATE TABLE WYST_POZYCJE_KORYG (NR_F_KORYG VARCHAR(25) NOT NULL, LP INTEGER NOT NULL, "
           "NAZWA VARCHAR(250), ILOSC NUMERIC(18, 4), VAT VARCHAR(3), JM VARCHAR(10), "
           "NETTO_JEDN NUMERIC(18, 4), NETTO NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), BRUTTO NUMERIC(18, 4), "
           "PKWIU VARCHAR(20), KLASA VARCHAR(10), NR_FAKTURY VARCHAR(25), "
           "CONSTRAINT PK_WYST_POZYCJE_KORYG PRIMARY KEY (NR_F_KORYG, LP))");
    l << s("CREATE TABLE FAKTURY (NR_FAKTURY VARCHAR(25) NOT NULL, ") + s(kolumnyNaglowka) +
             s(", PRZELICZNIK INTEGER DEFAULT 1 CONSTRAINT NN_FAKTURY_PRZELICZNIK NOT NULL, "
               "CONSTRAINT PK_FAKTURY PRIMARY KEY (NR_FAKTURY))");
    l << s("CREATE TABLE WYST_POZYCJE (NR_FAKTURY VARCHAR(25) NOT NULL, ") + s(kolumnyPozycji) +
             s(", CONSTRAINT PK_WYST_POZYCJE PRIMARY KEY (NR_FAKTURY, LP))");
    l << s("CREATE TABLE FAKTURY_PROFORMA (NR_F_PROFORMA VARCHAR(25) NOT NULL, ") + s(kolumnyNaglowka) +
             s(", PRZELICZNIK INTEGER DEFAULT 1 CONSTRAINT NN_PROFORMA_PRZELICZNIK NOT NULL, "
               "CONSTRAINT PK_FAKTURY_PROFORMA PRIMARY KEY (NR_F_PROFORMA))");
    l << s("CREATE TABLE WYST_POZYCJE_PROFORMA (NR_F_PROFORMA VARCHAR(25) NOT NULL, ") + s(kolumnyPozycji) +
             s(", CONSTRAINT PK_WYST_POZYCJE_PROFORMA PRIMARY KEY (NR_F_PROFORMA, LP))");
    l << s("CREATE TABLE FAKTURY_ZAL (NR_F_ZAL VARCHAR(25) NOT NULL, ") + s(kolumnyNaglowka) +
             s(", NR_POD VARCHAR(25), PRZELICZNIK INTEGER DEFAULT 1 CONSTRAINT NN_FAKTURY_ZAL_PRZELICZNIK "
               "NOT NULL, CONSTRAINT PK_FAKTURY_ZAL PRIMARY KEY (NR_F_ZAL))");
    l << s("CREATE TABLE WYST_POZYCJE_ZAL (NR_F_ZAL VARCHAR(25) NOT NULL, ") + s(kolumnyPozycji) +
             s(", CONSTRAINT PK_WYST_POZYCJE_ZAL PRIMARY KEY (NR_F_ZAL, LP))");
    l << s("CREATE TABLE FAKTURY_EXPO (NR_F_EXPO VARCHAR(25) NOT NULL, ID_SPRZEDAWCY VARCHAR(100), "
           "ID_KONTRAHENTA VARCHAR(100), ID_ODBIORCY VARCHAR(100), DATA_WYST DATE, WAGA VARCHAR(20), "
           "MIEJSCE_WYST VARCHAR(20), WARUNKI VARCHAR(250), NETTO NUMERIC(18, 4), WARTOSCVAT NUMERIC(18, 4), "
           "BRUTTO NUMERIC(18, 4), WALUTA VARCHAR(10), CONSTRAINT PK_FAKTURY_EXPO PRIMARY KEY (NR_F_EXPO))");
    l << s(
        "CREATE TABLE WYST_POZYCJE_EXPO (NR_F_EXPO VARCHAR(25) NOT NULL, LP INTEGER NOT NULL, "
        "NAZWA VARCHAR(250), ILOSC NUMERIC(18, 4), VAT VARCHAR(3), JM VARCHAR(10), NETTO NUMERIC(18, 4), "
        "NETTO_JEDN NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), BRUTTO NUMERIC(18, 4), KODTARYFY VARCHAR(20), "
        "KRAJ VARCHAR(20), CONSTRAINT PK_WYST_POZYCJE_EXPO PRIMARY KEY (NR_F_EXPO, LP))");
    l << s(
        "CREATE TABLE FAKTURY_NOTY (NR_NOTY VARCHAR(25) NOT NULL, NR_FAKTURY VARCHAR(25), DATA_WYST DATE, "
        "TRESCPRZED VARCHAR(2000), TRESCPO VARCHAR(2000), CONSTRAINT PK_FAKTURY_NOTY PRIMARY KEY (NR_NOTY))");
    l << s("CREATE TABLE KONTRAHENCI (IDENT VARCHAR(100) NOT NULL, NR INTEGER, ") + s(kolumnyFirmy) +
             s(", RABAT INTEGER, UWAGI VARCHAR(250), KRAJ VARCHAR(100), NR_REJ VARCHAR(20), "
               "USUNIETY SMALLINT DEFAULT 0, CONSTRAINT PK_KONTRAHENCI PRIMARY KEY (IDENT))");
    l << s("CREATE TABLE SPRZEDAWCY (IDENT VARCHAR(100) NOT NULL, ") + s(kolumnyFirmy) +
             s(", NR_DOWODU VARCHAR(30), DOWOD_DATA VARCHAR(10), DOWOD_WYDAWCA VARCHAR(100), "
               "ID_NUMERACJI INTEGER, CONSTRAINT PK_SPRZEDAWCY PRIMARY KEY (IDENT))");
    l << s("CREATE TABLE TOWARY (IDENT VARCHAR(100) NOT NULL, NAZWA VARCHAR(250), NETTO NUMERIC(18, 4), "
           "VAT VARCHAR(3), BRUTTO NUMERIC(18, 4), JM VARCHAR(10), KOD VARCHAR(100), OPIS VARCHAR(250), "
           "PKWIU VARCHAR(20), KLASA VARCHAR(10), MINIMUM NUMERIC(18, 4), MAGAZYN NUMERIC(18, 4), "
           "CONSTRAINT PK_TOWARY PRIMARY KEY (IDENT))");
    l << s("CREATE TABLE GRUPYK (IDENT VARCHAR(100) NOT NULL, OPIS VARCHAR(250), "
           "CONSTRAINT PK_GRUPYK PRIMARY KEY (IDENT))");
    l << s("CREATE TABLE GRUPY_KONTR (ID_GRUPY VARCHAR(100), ID_KONTRAHENTA VARCHAR(100))");
    l << s("CREATE TABLE GRUPYT (IDENT VARCHAR(100) NOT NULL, OPIS VARCHAR(250), "
           "CONSTRAINT PK_GRUPYT PRIMARY KEY (IDENT))");
    l << s("CREATE TABLE GRUPY_TOWARY (ID_GRUPY VARCHAR(100), ID_TOWARU VARCHAR(100))");
    l << s(
        "CREATE TABLE NUMERACJE (ID_NUMERACJI INTEGER NOT NULL, FORMAT VARCHAR(50), AKTUALNY_NUMER INTEGER, "
        "NRFAKTURYPR INTEGER, NRFAKTURYEXPO INTEGER, NRFAKTURYZAL INTEGER, NRFAKTURYKOR INTEGER, "
        "NRFAKTURYWEW INTEGER, NRNOTYKOR INTEGER, CONSTRAINT PK_NUMERACJE PRIMARY KEY (ID_NUMERACJI))");
    l << s("CREATE TABLE NOTES (DATA DATE NOT NULL, PN VARCHAR(2000), WT VARCHAR(2000), SR VARCHAR(2000), "
           "CZ VARCHAR(2000), PT VARCHAR(2000), SO VARCHAR(2000), ND VARCHAR(2000), "
           "CONSTRAINT PK_NOTES PRIMARY KEY (DATA))");
    l << s("CREATE TABLE WYSYLKI (ID INTEGER, OPIS VARCHAR(100))");
    // One numbering scheme, so that the first seller has one to name.
    l << s("INSERT INTO NUMERACJE (ID_NUMERACJI, FORMAT, AKTUALNY_NUMER, NRFAKTURYPR, NRFAKTURYEXPO, "
           "NRFAKTURYZAL, NRFAKTURYKOR, NRFAKTURYWEW, NRNOTYKOR) VALUES (1, '#N/#MM/#YYYY', 1, 1, 1, 1, 1, "
           "1, 1)");
    return l;
}

QStringList SchematBazyRoboczej()
{
    // No keys: the data-set layer edits these rows by their engine row key.
    return {
        s("CREATE TABLE POZYCJE (LP INTEGER, NAZWA VARCHAR(250), ILOSC NUMERIC(18, 4), VAT VARCHAR(3), "
          "JM VARCHAR(10), NETTO_JEDN NUMERIC(18, 4), NETTO NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), "
          "BRUTTO NUMERIC(18, 4), BRUTTO_JEDN NUMERIC(18, 4), PKWIU VARCHAR(20), KLASA VARCHAR(10), "
          "RABAT NUMERIC(18, 4), RABATPR INTEGER, SYMBOL VARCHAR(1), ID_TOWARU VARCHAR(100))"),
        s("CREATE TABLE STAWKIVAT (VAT VARCHAR(3), NETTO NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), "
          "BRUTTO NUMERIC(18, 4), ZAPLACONO NUMERIC(18, 4), POZOSTALO NUMERIC(18, 4), SYMBOL VARCHAR(1), "
          "VATPL NUMERIC(18, 4), BRUTTOPL NUMERIC(18, 4))"),
        s("CREATE TABLE POZYCJE_KOR (LP INTEGER, NAZWA CHAR(250), ILOSC NUMERIC(18, 4), VAT CHAR(3), "
          "JM CHAR(10), NETTO_JEDN NUMERIC(18, 4), NETTO NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), "
          "BRUTTO NUMERIC(18, 4), BRUTTO_JEDN NUMERIC(18, 4), PKWIU CHAR(20), KLASA CHAR(10), "
          "RABAT NUMERIC(18, 4), RABATPR INTEGER, SYMBOL CHAR(1))"),
        s("CREATE TABLE POZYCJE_EXPO (LP INTEGER, NAZWA CHAR(250), ILOSC NUMERIC(18, 4), VAT CHAR(3), "
          "JM CHAR(10), NETTO_JEDN NUMERIC(18, 4), NETTO NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), "
          "BRUTTO NUMERIC(18, 4), BRUTTO_JEDN NUMERIC(18, 4), PKWIU CHAR(20), KLASA CHAR(10), "
          "RABAT NUMERIC(18, 4), RABATPR INTEGER, SYMBOL CHAR(1), NR_F_EXPO VARCHAR(15), "
          "KODTARYFY VARCHAR(20), KRAJ VARCHAR(20))"),
        s("CREATE TABLE WYKRES (NETTO NUMERIC(18, 4), MIESIAC VARCHAR(20), DATA_WYST DATE)"),
        // The goods-issue dialog's lines being ticked: on the desk, where no other desk's dialog empties
        // or ticks them (the main database's table of that name is no longer used).
        s("CREATE TABLE POZYCJEWD (NR_FAKTURY VARCHAR(25) NOT NULL, LP INTEGER NOT NULL, NAZWA VARCHAR(250), "
          "ILOSC NUMERIC(18, 4), VAT VARCHAR(3), JM VARCHAR(10), NETTO NUMERIC(18, 4), "
          "NETTO_JEDN NUMERIC(18, 4), KWOTAVAT NUMERIC(18, 4), BRUTTO NUMERIC(18, 4), PKWIU VARCHAR(20), "
          "KLASA VARCHAR(10), RABATPR NUMERIC(18, 4), WYDANO SMALLINT)"),
    };
}

QStringList SchematBazyKodow()
{
    return {s("CREATE TABLE KODY (KOD VARCHAR(6), MIEJSCOWOSC VARCHAR(100))")};
}

QStringList TabeleLancucha()
{
    return {"NOTYKSG", "ADMIN1",   "PODPIS",      "POZYCJEWD", "UWAGI_OBRAZ", "STAWKIVAT_ZAL_ROZL",
            "KP",      "ZAKUPOWE", "POZYCJE_ZAK", "ZDARZENIA", "KSIEGA"};
}

QStringList WidokiBazy()
{
    return {"V_REJESTR_FAKTUR_VATN",
            "V_REJESTR_FAKTUR_VAT_SUMAN",
            "V_REJESTR_FKTR_KORYGUJACYCHN",
            "V_REJESTR_FKTR_KOR_SUMN",
            "V_REJESTR_FAKTUR_ALLN",
            "V_REJESTR_FAKTUR_ALL_SUMAN",
            "V_REJESTR_FAKTUR_ZAK",
            "V_REJESTR_FAKTUR_ZAK_SUMA",
            "V_ZESTAWIENIE_FAKTUR_VAT",
            "V_ZESTAWIENIE_FKTR_KORYGUJACYCH",
            "V_ZESTAWIENIE_FAKTUR_ALL",
            "V_PKPIR",
            "V_PKPIR_ALL"};
}

namespace {

// The table a schema statement ("CREATE TABLE <name> (", "INSERT INTO <name> (") makes or fills.
QString tabelaInstrukcji(const QString& sql)
{
    for (const QString& poczatek : {QStringLiteral("CREATE TABLE "), QStringLiteral("INSERT INTO ")})
        if (sql.startsWith(poczatek))
            return sql.mid(poczatek.size()).section(QLatin1Char(' '), 0, 0).toUpper();
    return {};
}

void wykonaj(k7::db::Connection& baza, const QStringList& instrukcje)
{
    k7::db::SqlCommand polecenie(&baza);
    for (const QString& sql : instrukcje) {
        polecenie.setSql(sql);
        WykonajDDL(polecenie);
    }
}

// Who a database is opened as: the embedded engine needs no password, a server does.
struct Logowanie
{
    QString uzytkownik = QStringLiteral("SYSDBA");
    QString haslo;
};

// Creates one database file under a temporary name and moves it into place only when all its
// statements ran: a start killed meanwhile leaves no file under the real name, and the next start
// begins again. What the killed start left under the temporary name is thrown away.
void utworzPlik(const QString& sciezka, const QStringList& instrukcje, bool wymuszonyZapis = true)
{
    const QString robocza = sciezka + QStringLiteral(".nowa");
    QFile::remove(robocza);
    k7::db::Connection::createDatabase(robocza, QStringLiteral("SYSDBA"), QString());
    try {
        UstawWymuszonyZapis(robocza, QStringLiteral("SYSDBA"), QString(), wymuszonyZapis);
        k7::db::Connection baza(robocza, QStringLiteral("SYSDBA"), QString());
        baza.open();
        wykonaj(baza, instrukcje);
        baza.close();
        if (!QFile::rename(robocza, sciezka))
            throw k7::Exception(QStringLiteral("Nie można utworzyć pliku %1").arg(sciezka));
    } catch (...) {
        QFile::remove(robocza);
        throw;
    }
}

QString g_wzorce = QString::fromLatin1(FolderWzorcowBaz);

// Why a file could not be written, in the words the user acts on.
QString przyczynaZapisu(int kod)
{
    switch (kod) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak prawa zapisu w folderze");
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    default:
        return QString::fromLocal8Bit(std::strerror(kod));
    }
}

// A database file as the build made it (the main one at the current version), copied under a temporary name
// and moved into place only once it is on the disk whole: a start killed meanwhile leaves no file under the
// real name, and the next start begins again. The file is for its owner and group (0660), as the engine
// makes a database file: the business's data is not for other users to read.
void kopiujWzorzec(const QString& wzorzec, const QString& sciezka)
{
    const QString robocza = sciezka + QStringLiteral(".nowa");
    QFile zrodlo(wzorzec);
    if (!zrodlo.open(QIODevice::ReadOnly))
        throw k7::EInOutError(QStringLiteral("Nie można odczytać wzorca bazy danych %1: %2")
                                  .arg(wzorzec, zrodlo.errorString()));
    const QByteArray dane = zrodlo.readAll();
    const auto blad = [&](int kod) {
        QFile::remove(robocza);
        throw k7::EInOutError(QStringLiteral("Nie można utworzyć pliku %1: %2")
                                  .arg(QDir::toNativeSeparators(sciezka), przyczynaZapisu(kod)));
    };
    QFile::remove(robocza);
    const QByteArray nazwa = QFile::encodeName(robocza);
    const int fd = ::open(nazwa.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
    if (fd < 0)
        blad(errno);
    if (::fchmod(fd, 0660) != 0) {
        const int kod = errno;
        ::close(fd);
        blad(kod);
    }
    qsizetype zapisane = 0;
    while (zapisane < dane.size()) {
        const ssize_t n = ::write(fd, dane.constData() + zapisane, size_t(dane.size() - zapisane));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int kod = n < 0 ? errno : ENOSPC;
            ::close(fd);
            blad(kod);
        }
        zapisane += n;
    }
    if (::fsync(fd) != 0) {
        const int kod = errno;
        ::close(fd);
        blad(kod);
    }
    if (::close(fd) != 0)
        blad(errno);
    if (::rename(nazwa.constData(), QFile::encodeName(sciezka).constData()) != 0)
        blad(errno);
    // The folder's entry too: a power cut must not leave the folder without the file once a start went on.
    const int katalog = ::open(QFile::encodeName(QFileInfo(sciezka).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (katalog >= 0) {
        ::fsync(katalog);
        ::close(katalog);
    }
}

// Makes the tables missing from a database that exists, with the statements that would have made them
// (and the seed rows of those tables). True when something was missing. A database that cannot be
// opened is left to the connections, which report it by its path.
// The statements of `instrukcje` whose table the database lacks; empty when it cannot be opened.
std::optional<QStringList> brakujaceInstrukcje(k7::db::Connection& baza, const QStringList& instrukcje)
{
    try {
        baza.open();
    } catch (const k7::Exception&) {
        return std::nullopt;
    }
    const QStringList jest = baza.tableNames();
    QStringList brakujace;
    for (const QString& sql : instrukcje)
        if (!jest.contains(tabelaInstrukcji(sql)))
            brakujace << sql;
    return brakujace;
}
std::optional<QStringList> brakujaceInstrukcje(const QString& sciezka, const QStringList& instrukcje,
                                               const Logowanie& kto)
{
    k7::db::Connection baza(sciezka, kto.uzytkownik, kto.haslo);
    return brakujaceInstrukcje(baza, instrukcje);
}

bool uzupelnijPlik(const QString& sciezka, const QStringList& instrukcje, const Logowanie& kto = {})
{
    k7::db::Connection baza(sciezka, kto.uzytkownik, kto.haslo);
    const std::optional<QStringList> brakujace = brakujaceInstrukcje(baza, instrukcje);
    if (!brakujace)
        return false;
    if (!brakujace->isEmpty())
        ZwolnijOsieroconeStrony(baza);
    wykonaj(baza, *brakujace);
    baza.close();
    return !brakujace->isEmpty();
}

// True when the main database lacks a table or view that the upgrade chain makes. One that records the
// current version all the same was damaged after its upgrade: its record is cleared, so that the next
// connect runs the whole chain from the settings' copy (zerujWersje), each step making only what is
// missing. One below the current version keeps its record: its chain goes on from there and makes them
// (a start killed in the middle of a step leaves the views that step remakes missing).
bool brakujeCzesciLancucha(const QString& sciezka, const Logowanie& kto = {})
{
    k7::db::Connection baza(sciezka, kto.uzytkownik, kto.haslo);
    try {
        baza.open();
    } catch (const k7::Exception&) {
        return false;
    }
    const QStringList tabele = baza.tableNames();
    const QStringList widoki = baza.viewNames();
    bool brak = false;
    for (const QString& t : TabeleLancucha())
        brak = brak || !tabele.contains(t);
    for (const QString& v : WidokiBazy())
        brak = brak || !widoki.contains(v);
    if (brak && tabele.contains(QLatin1String(TabelaWersjiBazy))) {
        try {
            baza.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = NULL WHERE ID = 1 AND WERSJA >= :A"),
                         {{QStringLiteral("A"), AktualnaWersjaBazy}});
        } catch (const k7::EDatabaseError& e) {
            // The start goes on with the database as it is; the missing part stays missing.
            ZapiszLog(QStringLiteral("UtworzBazy()"), e, false);
        }
    }
    baza.close();
    return brak;
}

QString tekstBledu(const ISC_STATUS* status)
{
    QString tekst;
    char bufor[1024];
    const ISC_STATUS* s = status;
    while (fb_interpret(bufor, sizeof bufor, &s)) {
        if (!tekst.isEmpty())
            tekst += QLatin1Char('\n');
        tekst += QString::fromUtf8(bufor);
    }
    return tekst;
}

// The engine's answer to an attach says that no file exists at the path (and nothing else is wrong):
// an I/O error of "open" whose system error is "no such file". The embedded engine gives the error's
// number (ENOENT, or ERROR_FILE_NOT_FOUND of Windows: both 2); a server sends the system's text.
bool brakPliku(const ISC_STATUS* status)
{
    bool otwarcie = false, brak = false;
    for (int i = 0; status[i] != isc_arg_end;) {
        const ISC_STATUS typ = status[i];
        if (typ == isc_arg_gds && status[i + 1] == isc_io_open_err)
            otwarcie = true;
        if ((typ == isc_arg_unix || typ == isc_arg_win32) && status[i + 1] == 2)
            brak = true;
        if (typ == isc_arg_interpreted || typ == isc_arg_string) {
            const QString tekst = QString::fromUtf8(reinterpret_cast<const char*>(status[i + 1])).toLower();
            if (tekst.contains(QLatin1String("no such file")) ||
                tekst.contains(QLatin1String("cannot find the file")) ||
                tekst.contains(QLatin1String("cannot find the path")))
                brak = true;
        }
        i += typ == isc_arg_cstring ? 3 : 2;
    }
    return otwarcie && brak;
}

bool brakBazyNaSerwerze(const QString& baza, const Logowanie& kto)
{
    const QByteArray dpb = ParametryPolaczenia(kto.uzytkownik, kto.haslo, std::nullopt);
    const QByteArray sciezka = baza.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (!isc_attach_database(status, 0, sciezka.constData(), &db, short(dpb.size()), dpb.constData())) {
        isc_detach_database(status, &db);
        return false;
    }
    if (brakPliku(status))
        return true;
    throw k7::EDatabaseError(tekstBledu(status));
}

} // namespace

namespace {

const std::pair<const char*, QStringList (*)()> plikiLokalne[] = {{PlikBazyRoboczej, SchematBazyRoboczej},
                                                                  {PlikBazyKodow, SchematBazyKodow}};

// Makes the files of the program folder named in `pliki` that are missing; true when anything was made.
bool utworzPlikiLokalne(const QDir& katalog,
                        std::initializer_list<std::pair<const char*, QStringList (*)()>> pliki)
{
    bool zmiana = false;
    for (const auto& [nazwa, schemat] : pliki) {
        const QString sciezka = katalog.filePath(QString::fromLatin1(nazwa));
        // The scratch file holds only the document being edited, never a saved one: its commits need
        // not wait for the disk (each confirmation of the lines commits there). Files made with forced
        // writes by earlier versions are switched over here.
        const bool robocza = QLatin1String(nazwa) == QLatin1String(PlikBazyRoboczej);
        if (QFileInfo::exists(sciezka)) {
            if (robocza)
                try {
                    UstawWymuszonyZapis(sciezka, QStringLiteral("SYSDBA"), QString(), false);
                } catch (const k7::Exception&) {
                    // A file that cannot be opened is reported by the connections, by its path.
                }
            zmiana = uzupelnijPlik(sciezka, schemat()) || zmiana;
            continue;
        }
        // A folder that cannot be made fails the creation below, with the engine's reason.
        QDir().mkpath(QFileInfo(sciezka).absolutePath());
        const QString wzorzec = WzorzecBazy(QString::fromLatin1(nazwa));
        if (!wzorzec.isEmpty())
            kopiujWzorzec(wzorzec, sciezka);
        else
            utworzPlik(sciezka, schemat(), !robocza);
        zmiana = true;
    }
    return zmiana;
}

// Anything made again, or a main database without what the chain makes: the settings' copy of the version
// becomes 0. It decides only for a main database that records no version of its own (a new file, or one
// from before the version table), whose chain then runs whole; a database that records one goes on from
// it, and one at the current version that lacks a part of the chain is mended by the chain itself.
void zerujWersje(const QDir& katalog)
{
    k7::IniFile ini(katalog.filePath(QStringLiteral("Kalvento7.ini")));
    if (ini.readInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 0) != 0)
        ini.writeInteger(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), 0);
}

} // namespace

QString WzorzecBazy(const QString& plik)
{
    if (g_wzorce.isEmpty())
        return QString();
    const QString wzorzec = g_wzorce + QFileInfo(plik).fileName();
    return QFileInfo::exists(wzorzec) ? wzorzec : QString();
}

void UstawFolderWzorcowBaz(const QString& folder)
{
    g_wzorce = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void ZwolnijOsieroconeStrony(k7::db::Connection& db)
{
    const auto osierocone = [&] {
        return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$PAGES WHERE RDB$RELATION_ID NOT IN "
                                             "(SELECT RDB$RELATION_ID FROM RDB$RELATIONS)"))
                   .toInt() > 0;
    };
    QStringList zajete;
    for (int i = 1; i <= 8 && osierocone(); ++i) {
        zajete << QStringLiteral("K7_WOLNY_NUMER_%1").arg(i);
        db.execSql(QStringLiteral("CREATE TABLE %1 (X INTEGER)").arg(zajete.back()));
    }
    for (const QString& t : zajete)
        db.execSql(QStringLiteral("DROP TABLE %1").arg(t));
}

bool UtworzBazy(const QString& katalogProgramu)
{
    const QDir katalog(katalogProgramu);
    try {
        bool zmiana = utworzPlikiLokalne(
            katalog, {{PlikBazyGlownej, SchematBazyGlownej}, plikiLokalne[0], plikiLokalne[1]});
        // Asked also when something was made: it clears the record of a damaged database.
        zmiana = brakujeCzesciLancucha(katalog.filePath(QString::fromLatin1(PlikBazyGlownej))) || zmiana;
        if (zmiana)
            zerujWersje(katalog);
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("UtworzBazy()"), e, true);
        return false;
    }
    return true;
}

bool BrakBazyNaSerwerze(const QString& baza, const QString& uzytkownik, const QString& haslo)
{
    return brakBazyNaSerwerze(baza, Logowanie{uzytkownik, haslo});
}

namespace {

// The folder's [Connection] LockTimeout: how long a start waits for another workstation at a time.
int czasBlokady(const QDir& katalog)
{
    const int sekundy = k7::IniFile(katalog.filePath(QStringLiteral("Kalvento7.ini")))
                            .readInteger(QStringLiteral("Connection"), QStringLiteral("LockTimeout"), 0);
    return sekundy > 0 ? sekundy : k7::db::Connection::kDefaultLockTimeout;
}

// A pass of the upgrade cut short on the server may have left the engine's own structures damaged: the
// engine checks the database, and mends what it reports, before the program opens it. False: the start ends
// (a check that could not run, damage the user would not start with, or no wait longer for another's check).
bool sprawdzPoPrzerwanejAktualizacji(const QDir& katalog, const QString& baza, const Logowanie& kto)
{
    try {
        k7::db::Connection polaczenie(baza, kto.uzytkownik, kto.haslo);
        return NaprawPoPrzerwanymPrzebiegu(polaczenie, czasBlokady(katalog));
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("UtworzBazySerwera()"), e, false);
    }
    return true;
}

} // namespace

bool UtworzBazySerwera(const QString& katalogProgramu, const QString& baza, const QString& uzytkownik,
                       const QString& haslo)
{
    const QDir katalog(katalogProgramu);
    const Logowanie kto{uzytkownik, haslo};
    try {
        bool zmiana = utworzPlikiLokalne(katalog, {plikiLokalne[0], plikiLokalne[1]});
        // A new database at the current version, restored from the build's backup: no step runs on it.
        const QString kopia = WzorzecBazy(QString::fromLatin1(PlikKopiiWzorcaSerwera));
        if (!kopia.isEmpty()) {
            QFile plik(kopia);
            if (!plik.open(QIODevice::ReadOnly))
                throw k7::EInOutError(QStringLiteral("Nie można odczytać wzorca bazy danych %1: %2")
                                          .arg(kopia, plik.errorString()));
            switch (UtworzBazeSerweraZKopii(baza, uzytkownik, haslo, plik.readAll(), czasBlokady(katalog))) {
            case TworzenieBazySerwera::Przerwane:
                if (zmiana)
                    zerujWersje(katalog);
                return false;
            case TworzenieBazySerwera::Utworzona:
                zmiana = true;
                break;
            case TworzenieBazySerwera::Istnieje:
                break;
            }
        }
        bool brak = false;
        try {
            brak = brakBazyNaSerwerze(baza, kto);
        } catch (const k7::Exception&) {
            // No answer or no entry: the start-up check says so.
            if (zmiana)
                zerujWersje(katalog);
            return true;
        }
        if (brak) {
            // Made in place: a server file cannot be renamed from here. A creation cut short is finished
            // by the next start, which makes the tables still missing. Another workstation started at
            // the same moment may have made it first: then this one goes on with that one.
            bool utworzona = false;
            try {
                k7::db::Connection::createDatabase(baza, uzytkownik, haslo);
                utworzona = true;
            } catch (const k7::EDatabaseError&) {
                if (brakBazyNaSerwerze(baza, kto))
                    throw;
            }
            if (utworzona)
                WlaczWymuszonyZapis(baza, uzytkownik, haslo);
            zmiana = true;
        }
        // A check due after a pass cut short comes before anything else runs on the database.
        if (!sprawdzPoPrzerwanejAktualizacji(katalog, baza, kto)) {
            if (zmiana)
                zerujWersje(katalog);
            return false;
        }
        // The base tables are made by one workstation at a time, under the lock of the schema version.
        if (brakujaceInstrukcje(baza, SchematBazyGlownej(), kto).value_or(QStringList()).size() > 0) {
            k7::db::Connection polaczenie(baza, uzytkownik, haslo);
            polaczenie.open();
            UtworzTabeleWersji(polaczenie);
            BlokadaWersji blokada(polaczenie);
            zmiana = uzupelnijPlik(baza, SchematBazyGlownej(), kto) || zmiana;
            blokada.zakoncz(false);
        }
        zmiana = brakujeCzesciLancucha(baza, kto) || zmiana; // it clears a damaged database's record
        if (zmiana)
            zerujWersje(katalog);
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("UtworzBazy()"), e, true);
        return false;
    }
    return true;
}

QByteArray ParametryPolaczenia(const QString& uzytkownik, const QString& haslo,
                               std::optional<bool> wymuszonyZapis)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const auto tekst = [&dpb](char znacznik, const QString& wartosc) {
        const QByteArray b = wartosc.toUtf8().left(255);
        dpb.append(znacznik);
        dpb.append(char(b.size()));
        dpb.append(b);
    };
    tekst(char(isc_dpb_user_name), uzytkownik.isEmpty() ? QStringLiteral("SYSDBA") : uzytkownik);
    if (!haslo.isEmpty())
        tekst(char(isc_dpb_password), haslo);
    if (wymuszonyZapis) {
        dpb.append(char(isc_dpb_force_write));
        dpb.append(char(1));
        dpb.append(char(*wymuszonyZapis ? 1 : 0));
    }
    return dpb;
}

void WlaczWymuszonyZapis(const QString& baza, const QString& uzytkownik, const QString& haslo)
{
    UstawWymuszonyZapis(baza, uzytkownik, haslo, true);
}

void UstawWymuszonyZapis(const QString& baza, const QString& uzytkownik, const QString& haslo, bool wlaczony)
{
    const QByteArray dpb = ParametryPolaczenia(uzytkownik, haslo, wlaczony);
    const QByteArray sciezka = baza.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, sciezka.constData(), &db, short(dpb.size()), dpb.constData()))
        throw k7::EDatabaseError(tekstBledu(status));
    isc_detach_database(status, &db);
}

std::optional<bool> WymuszonyZapis(k7::db::Connection& baza)
{
    const QVariant v = baza.selectValue(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
    if (v.isNull())
        return std::nullopt;
    return v.toInt() != 0;
}
