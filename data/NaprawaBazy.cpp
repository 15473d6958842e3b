#include "data/NaprawaBazy.h"

#include "common/Util.h"
#include "platform/dataset/Connection.h"
#include "platform/system/Exception.h"

#include <ibase.h>

#include <utility>
#include <vector>

namespace {

std::function<void(const SprawdzenieBazy&)> g_punkt;

// "host:path" split into the server ("host", "host/port", "[::1]/port") and the path on it.
std::pair<QString, QString> SerwerISciezka(const QString& baza)
{
    int dwukropek = baza.indexOf(QLatin1Char(':'));
    if (baza.startsWith(QLatin1Char('['))) {
        const int koniec = baza.indexOf(QLatin1Char(']'));
        dwukropek = koniec < 0 ? -1 : baza.indexOf(QLatin1Char(':'), koniec);
    }
    if (dwukropek <= 0)
        return {};
    return {baza.left(dwukropek), baza.mid(dwukropek + 1)};
}

void Dopisz(std::vector<char>& spb, char znacznik, const QByteArray& tekst, int dlugosc)
{
    spb.push_back(znacznik);
    for (int i = 0; i < dlugosc; ++i)
        spb.push_back(char((tekst.size() >> (8 * i)) & 0xff));
    spb.insert(spb.end(), tekst.begin(), tekst.end());
}

// One action of the server's service manager, run to its end: the lines it wrote. Raises EDatabaseError
// with the engine's text when it cannot be reached or the action fails.
class Usluga
{
public:
    Usluga(const QString& serwer, const QString& uzytkownik, const QString& haslo)
    {
        std::vector<char> spb{isc_spb_version, isc_spb_current_version};
        Dopisz(spb, isc_spb_user_name, uzytkownik.toUtf8(), 1);
        Dopisz(spb, isc_spb_password, haslo.toUtf8(), 1);
        const QByteArray nazwa = (serwer + QStringLiteral(":service_mgr")).toUtf8();
        ISC_STATUS_ARRAY status;
        if (isc_service_attach(status, 0, nazwa.constData(), &m_usluga, short(spb.size()), spb.data()))
            throw k7::EDatabaseError(k7::db::Connection::statusText(status));
    }
    ~Usluga()
    {
        ISC_STATUS_ARRAY status;
        if (m_usluga)
            isc_service_detach(status, &m_usluga);
    }
    Usluga(const Usluga&) = delete;
    Usluga& operator=(const Usluga&) = delete;

    QStringList wykonaj(const std::vector<char>& zadanie)
    {
        ISC_STATUS_ARRAY status;
        if (isc_service_start(status, &m_usluga, nullptr, short(zadanie.size()), zadanie.data()))
            throw k7::EDatabaseError(k7::db::Connection::statusText(status));
        QStringList linie;
        const char pytanie[] = {isc_info_svc_line};
        std::vector<char> odpowiedz(16384);
        for (;;) {
            if (isc_service_query(status, &m_usluga, nullptr, 0, nullptr, short(sizeof pytanie), pytanie,
                                  short(odpowiedz.size()), odpowiedz.data()))
                throw k7::EDatabaseError(k7::db::Connection::statusText(status));
            const char* p = odpowiedz.data();
            if (*p != isc_info_svc_line)
                break;
            ++p;
            const int dlugosc = int(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), 2));
            p += 2;
            if (dlugosc <= 0)
                break; // the action has ended
            const QString linia = QString::fromUtf8(p, dlugosc).trimmed();
            if (!linia.isEmpty())
                linie << linia;
        }
        return linie;
    }

private:
    isc_svc_handle m_usluga = 0;
};

std::vector<char> Zadanie(char akcja, const QString& sciezka)
{
    std::vector<char> z{akcja};
    Dopisz(z, isc_spb_dbname, sciezka.toUtf8(), 2);
    return z;
}

// The repair action with its options (isc_spb_rpr_*).
std::vector<char> Naprawa(const QString& sciezka, quint32 opcje)
{
    std::vector<char> z = Zadanie(isc_action_svc_repair, sciezka);
    z.push_back(char(isc_spb_options));
    for (int i = 0; i < 4; ++i)
        z.push_back(char((opcje >> (8 * i)) & 0xff));
    return z;
}

// The online validation writes what it walks as well: only its lines of errors and warnings count.
QStringList BledyOnline(const QStringList& linie)
{
    QStringList bledy;
    for (const QString& l : linie) {
        const QString t = l.toLower();
        if (t.contains(QLatin1String("corrupt")) || t.contains(QLatin1String("error")) ||
            t.contains(QLatin1String("damaged")) || t.contains(QLatin1String("warning")) ||
            t.contains(QLatin1String("orphan")) || t.contains(QLatin1String("lost")))
            bledy << l;
    }
    return bledy;
}

} // namespace

bool NaSerwerze(const QString& baza)
{
    return !baza.startsWith(QLatin1Char('/')) && !SerwerISciezka(baza).first.isEmpty();
}

SprawdzenieBazy SprawdzINaprawBaze(k7::db::Connection& db)
{
    const auto [serwer, sciezka] = SerwerISciezka(db.database());
    if (serwer.isEmpty())
        throw k7::EDatabaseError(QStringLiteral("Not a server database: ") + db.database());
    SprawdzenieBazy wynik;
    Usluga usluga(serwer, db.userName(), db.password());
    // The full validation runs only on a database no one else is attached to: this program's own attachment
    // goes first, and comes back whatever the check found.
    const bool otwarta = db.isConnected();
    db.close();
    try {
        // The engine writes nothing for a sound database: every line reports something.
        wynik.bledy = usluga.wykonaj(Naprawa(sciezka, isc_spb_rpr_validate_db | isc_spb_rpr_full));
        wynik.pelne = true;
    } catch (const k7::EDatabaseError& e) {
        // Another workstation is attached: its tables and indexes are checked online instead.
        ZapiszLog(QStringLiteral("SprawdzINaprawBaze()"), e, false);
    }
    if (wynik.pelne && !wynik.bledy.isEmpty()) {
        ZapiszLog(QStringLiteral("SprawdzINaprawBaze()"),
                  QStringLiteral("Walidacja bazy danych po przerwanej aktualizacji zgłosiła błędy: ") +
                      wynik.bledy.join(QStringLiteral("; ")),
                  false);
        try {
            usluga.wykonaj(Naprawa(sciezka, isc_spb_rpr_mend_db | isc_spb_rpr_full));
            usluga.wykonaj(Naprawa(sciezka, isc_spb_rpr_sweep_db));
            const QStringList pozostale =
                usluga.wykonaj(Naprawa(sciezka, isc_spb_rpr_validate_db | isc_spb_rpr_full));
            wynik.naprawiona = pozostale.isEmpty();
            if (!pozostale.isEmpty())
                ZapiszLog(QStringLiteral("SprawdzINaprawBaze()"),
                          QStringLiteral("Po naprawie walidacja nadal zgłasza: ") +
                              pozostale.join(QStringLiteral("; ")),
                          false);
        } catch (const k7::EDatabaseError& e) {
            ZapiszLog(QStringLiteral("SprawdzINaprawBaze()"), e, false);
        }
    }
    if (otwarta)
        db.open();
    if (!wynik.pelne) {
        wynik.bledy = BledyOnline(usluga.wykonaj(Zadanie(isc_action_svc_validate, sciezka)));
        if (!wynik.bledy.isEmpty())
            ZapiszLog(QStringLiteral("SprawdzINaprawBaze()"),
                      QStringLiteral("Walidacja bazy danych po przerwanej aktualizacji (inne stanowisko jest "
                                     "połączone, sprawdzone tylko tabele) zgłosiła błędy: ") +
                          wynik.bledy.join(QStringLiteral("; ")),
                      false);
    }
    return wynik;
}

void NaprawPoPrzerwanymPrzebiegu(k7::db::Connection& db)
{
    try {
        const SprawdzenieBazy w = SprawdzINaprawBaze(db);
        if (g_punkt)
            g_punkt(w);
        ZapiszLog(QStringLiteral("NaprawPoPrzerwanymPrzebiegu()"),
                  QStringLiteral("Sprawdzenie bazy danych po przerwanej aktualizacji: %1, %2.")
                      .arg(w.pelne ? QStringLiteral("pełna walidacja") : QStringLiteral("walidacja tabel"),
                           w.bledy.isEmpty() ? QStringLiteral("bez błędów")
                           : w.naprawiona    ? QStringLiteral("błędy naprawione")
                                             : QStringLiteral("zgłoszone błędy pozostają")),
                  false);
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("NaprawPoPrzerwanymPrzebiegu()"), e, false);
    }
    try {
        if (!db.isConnected())
            db.open();
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("NaprawPoPrzerwanymPrzebiegu()"), e, false);
    }
}

void UstawPunktSprawdzenia(std::function<void(const SprawdzenieBazy&)> punkt)
{
    g_punkt = std::move(punkt);
}
