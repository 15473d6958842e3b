#include "data/Usluga.h"

#include "platform/dataset/Connection.h"
#include "platform/system/Exception.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

// The messages of gfix's facility (3): a validation's summary (message 24) and its counts.
static constexpr ISC_STATUS PierwszyKomunikatGfix = 335740928;

// The repair's validation reports what it found as a status of gfix's messages (its summary, then the
// counts, which may come apart: the start carrying the summary, a later query the rest): a report, not a
// failure.
static bool RaportWalidacji(const ISC_STATUS* status, QStringList& linie)
{
    if (status[0] != isc_arg_gds || status[1] < PierwszyKomunikatGfix ||
        status[1] >= PierwszyKomunikatGfix + 65536)
        return false;
    linie << k7::db::Connection::statusText(status).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
}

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

Usluga::Usluga(const QString& serwer, const QString& uzytkownik, const QString& haslo)
    : m_czasBlokady(k7::db::Connection::kDefaultLockTimeout)
{
    std::vector<char> spb{isc_spb_version, isc_spb_current_version};
    dopisz(spb, isc_spb_user_name, (uzytkownik.isEmpty() ? QStringLiteral("SYSDBA") : uzytkownik).toUtf8(),
           1);
    if (!haslo.isEmpty())
        dopisz(spb, isc_spb_password, haslo.toUtf8(), 1);
    const QByteArray nazwa =
        (serwer.isEmpty() ? QStringLiteral("service_mgr") : serwer + QStringLiteral(":service_mgr")).toUtf8();
    ISC_STATUS_ARRAY status;
    if (isc_service_attach(status, 0, nazwa.constData(), &m_usluga, short(spb.size()), spb.data()))
        blad(status);
}

Usluga::~Usluga()
{
    ISC_STATUS_ARRAY status;
    if (m_usluga)
        isc_service_detach(status, &m_usluga);
}

void Usluga::blad(const ISC_STATUS* status)
{
    m_kody.clear();
    m_bledySystemu.clear();
    for (int i = 0; status[i] != isc_arg_end && i < ISC_STATUS_LENGTH - 1;) {
        if (status[i] == isc_arg_gds)
            m_kody.push_back(status[i + 1]);
        else if (status[i] == isc_arg_unix)
            m_bledySystemu.push_back(status[i + 1]);
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    throw k7::EDatabaseError(k7::db::Connection::statusText(status));
}

bool Usluga::bladZawiera(ISC_STATUS kod) const
{
    return std::find(m_kody.begin(), m_kody.end(), kod) != m_kody.end();
}

bool Usluga::bladSystemu(int numer) const
{
    return std::find(m_bledySystemu.begin(), m_bledySystemu.end(), ISC_STATUS(numer)) != m_bledySystemu.end();
}

bool Usluga::uruchom(const std::vector<char>& zadanie, QStringList* raport)
{
    QElapsedTimer czas;
    czas.start();
    for (;;) {
        ISC_STATUS_ARRAY status;
        if (!isc_service_start(status, &m_usluga, nullptr, short(zadanie.size()), zadanie.data()))
            return true;
        if (raport && RaportWalidacji(status, *raport))
            return false;
        // Busy: this attachment's last action still runs on the server (one a killed start left behind
        // cannot be on it: an attachment is never shared).
        if (!(status[0] == isc_arg_gds && status[1] == isc_svc_in_use))
            blad(status);
        if (czas.elapsed() >= qint64(std::max(m_czasBlokady, 1)) * 1000) {
            try {
                blad(status);
            } catch (const k7::EDatabaseError& e) {
                throw k7::EDatabaseError(
                    QStringLiteral("Serwer baz danych wykonuje jeszcze poprzednią czynność usługi i nie "
                                   "zakończył jej w ciągu %1 s (%2).")
                        .arg(std::max(m_czasBlokady, 1))
                        .arg(QString::fromUtf8(e.what()).trimmed()));
            }
        }
        QThread::msleep(100);
    }
}

void Usluga::czekajNaKoniec(QStringList* raport)
{
    const char pytanie[] = {isc_info_svc_running};
    char odpowiedz[16];
    // How long a report may stay as it is before it counts as whole: a loaded server completes it in
    // pauses, and a report cut short could lack the lines that count the errors.
    QElapsedTimer takiSam;
    takiSam.start();
    for (;;) {
        ISC_STATUS_ARRAY status;
        if (isc_service_query(status, &m_usluga, nullptr, 0, nullptr, short(sizeof pytanie), pytanie,
                              short(sizeof odpowiedz), odpowiedz)) {
            // The action's report, which the server repeats to every query once it has it, and may still
            // complete meanwhile (the start can carry only its first lines): the longest is kept, and
            // whether the action still runs cannot be asked then, so the next start's "busy" is waited out.
            QStringList teraz;
            if (!RaportWalidacji(status, teraz))
                blad(status);
            if (raport && teraz.size() > raport->size()) {
                *raport = teraz;
                takiSam.restart();
            } else if (takiSam.elapsed() >= 1000) {
                return;
            }
        } else if (odpowiedz[0] != isc_info_svc_running ||
                   isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(odpowiedz + 1), 4) == 0) {
            return;
        }
        QThread::msleep(20);
    }
}

QStringList Usluga::wykonaj(const std::vector<char>& zadanie)
{
    QStringList linie;
    if (!uruchom(zadanie, &linie)) {
        czekajNaKoniec(&linie);
        return linie;
    }
    // An empty line is no end: an action that writes nothing (a backup, a mend) answers with one while it
    // still runs. The end is the server's word that it runs no more, once its output has been read whole.
    const char pytanie[] = {isc_info_svc_line, isc_info_svc_running};
    std::vector<char> odpowiedz(16384);
    for (;;) {
        ISC_STATUS_ARRAY status;
        if (isc_service_query(status, &m_usluga, nullptr, 0, nullptr, short(sizeof pytanie), pytanie,
                              short(odpowiedz.size()), odpowiedz.data())) {
            if (!RaportWalidacji(status, linie))
                blad(status);
            czekajNaKoniec(&linie);
            return linie;
        }
        const char* p = odpowiedz.data();
        const char* const koniec = p + odpowiedz.size();
        int dlugosc = 0;
        bool trwa = true;
        while (p < koniec && *p != isc_info_end) {
            const char znacznik = *p++;
            if (znacznik == isc_info_svc_line) {
                dlugosc = int(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), 2));
                p += 2;
                const QString linia = QString::fromUtf8(p, dlugosc).trimmed();
                if (!linia.isEmpty())
                    linie << linia;
                p += dlugosc;
            } else if (znacznik == isc_info_svc_running) {
                trwa = isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), 4) != 0;
                p += 4;
            } else {
                break;
            }
        }
        if (dlugosc == 0) {
            if (!trwa) {
                // A validation's report is the status the server gives once the action has ended.
                const char stan[] = {isc_info_svc_running};
                char wynik[16];
                if (isc_service_query(status, &m_usluga, nullptr, 0, nullptr, short(sizeof stan), stan,
                                      short(sizeof wynik), wynik) &&
                    !RaportWalidacji(status, linie))
                    blad(status);
                return linie;
            }
            QThread::msleep(20);
        }
    }
}

void Usluga::wykonajZWejsciem(const std::vector<char>& zadanie, const QByteArray& dane,
                              const std::function<void(qint64)>& postep)
{
    uruchom(zadanie);
    ISC_STATUS_ARRAY status;
    // Each query waits at most a second for the action; the server says how much of the input it takes
    // next, and the next query carries that much (never more: the server refuses a larger portion).
    const char pytanie[] = {isc_info_svc_line, isc_info_svc_stdin};
    std::vector<char> odpowiedz(16384);
    std::vector<char> wysylka;
    qint64 wyslane = 0;
    quint32 zadane = 0;
    for (;;) {
        // The wait: its length (2 bytes), then one second (4 bytes).
        wysylka = {char(isc_info_svc_timeout), 4, 0, 1, 0, 0, 0};
        qint64 porcja = 0;
        if (zadane > 0) {
            // An empty portion tells the server that the input has ended.
            porcja = std::min<qint64>({qint64(zadane), dane.size() - wyslane, 60000});
            wysylka.push_back(char(isc_info_svc_line));
            wysylka.push_back(char(porcja & 0xff));
            wysylka.push_back(char((porcja >> 8) & 0xff));
            wysylka.insert(wysylka.end(), dane.constData() + wyslane, dane.constData() + wyslane + porcja);
            wyslane += porcja;
        }
        wysylka.push_back(char(isc_info_end));
        if (isc_service_query(status, &m_usluga, nullptr, static_cast<unsigned short>(wysylka.size()),
                              wysylka.data(), short(sizeof pytanie), pytanie, short(odpowiedz.size()),
                              odpowiedz.data()))
            blad(status);
        if (porcja > 0 && postep)
            postep(wyslane);
        bool trwa = false;
        zadane = 0;
        const char* p = odpowiedz.data();
        const char* const koniec = p + odpowiedz.size();
        while (p < koniec && *p != isc_info_end) {
            const char znacznik = *p++;
            if (znacznik == isc_info_svc_line) {
                const int dlugosc = int(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), 2));
                p += 2 + dlugosc;
                trwa = trwa || dlugosc > 0;
            } else if (znacznik == isc_info_svc_stdin) {
                zadane = quint32(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), 4));
                p += 4;
                trwa = trwa || zadane > 0;
            } else if (znacznik == isc_info_svc_timeout || znacznik == isc_info_data_not_ready) {
                trwa = true;
            } else if (znacznik == isc_info_truncated) {
                trwa = true;
                break;
            } else {
                break;
            }
        }
        if (!trwa) {
            czekajNaKoniec();
            return;
        }
    }
}

QStringList Usluga::otwarteBazy()
{
    ISC_STATUS_ARRAY status;
    const char pytanie[] = {isc_info_svc_svr_db_info};
    std::vector<char> odpowiedz(16384);
    if (isc_service_query(status, &m_usluga, nullptr, 0, nullptr, short(sizeof pytanie), pytanie,
                          short(odpowiedz.size()), odpowiedz.data()))
        blad(status);
    QStringList bazy;
    const char* p = odpowiedz.data();
    const char* const koniec = p + odpowiedz.size();
    if (p >= koniec || *p++ != isc_info_svc_svr_db_info)
        return bazy;
    while (p < koniec && *p != isc_info_flag_end) {
        const char znacznik = *p++;
        if (znacznik == isc_spb_dbname) {
            const int dlugosc = int(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(p), 2));
            p += 2;
            bazy << QString::fromUtf8(p, dlugosc);
            p += dlugosc;
        } else if (znacznik == isc_spb_num_att || znacznik == isc_spb_num_db) {
            p += 4;
        } else {
            break;
        }
    }
    return bazy;
}

std::vector<char> Usluga::zadanie(char akcja, const QString& sciezka)
{
    std::vector<char> z{akcja};
    dopisz(z, isc_spb_dbname, sciezka.toUtf8(), 2);
    return z;
}

void Usluga::dopisz(std::vector<char>& spb, char znacznik, const QByteArray& tekst, int dlugosc)
{
    spb.push_back(znacznik);
    for (int i = 0; i < dlugosc; ++i)
        spb.push_back(char((tekst.size() >> (8 * i)) & 0xff));
    spb.insert(spb.end(), tekst.begin(), tekst.end());
}

void Usluga::dopiszLiczbe(std::vector<char>& z, char znacznik, quint32 liczba)
{
    z.push_back(znacznik);
    for (int i = 0; i < 4; ++i)
        z.push_back(char((liczba >> (8 * i)) & 0xff));
}

bool SerwerLokalny(const QString& serwer)
{
    QString host = serwer.trimmed().toLower();
    if (const int ukosnik = host.lastIndexOf(QLatin1Char('/')); ukosnik >= 0)
        host.truncate(ukosnik);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    // The names this computer's own server is given; another loopback address stands for another machine
    // where a test or a bench plays a server room on one computer.
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("::1");
}
