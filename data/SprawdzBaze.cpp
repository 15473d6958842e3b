#include "data/SprawdzBaze.h"

#include "common/Util.h"
#include "data/SchemaBazy.h"
#include "data/Usluga.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/ServiceStarter.h"
#include "platform/widgets/MessageService.h"

#include <QFile>
#include <QThread>

namespace {

QString nazwaProgramu()
{
    return QStringLiteral("Kalvento ") + WersjaProgramu();
}

// Without forced writes a commit may still sit in the system's cache when the power goes: said in the
// log, since the program cannot fix it on a database others use (gfix -write sync can).
void sprawdzWymuszonyZapis(k7::db::Connection& c, const QString& baza)
{
    try {
        if (WymuszonyZapis(c) == false)
            ZapiszLog(QStringLiteral("SprawdzBaze()"),
                      QStringLiteral("Baza danych %1 ma wyłączony wymuszony zapis (forced writes): zapisane "
                                     "dokumenty mogą zginąć przy awarii zasilania. Włącz go poleceniem "
                                     "\"gfix -write sync\".")
                          .arg(baza),
                      false);
    } catch (const std::exception&) {
        // A server too old to say has nothing to report.
    }
}

// False when the database cannot be opened: `blad` then tells why in Polish, `silnik` in the engine's words.
bool polacz(const QString& baza, const QString& uzytkownik, const QString& haslo, QString* blad = nullptr,
            QString* silnik = nullptr)
{
    try {
        k7::db::Connection c(baza, uzytkownik, haslo);
        c.open();
        sprawdzWymuszonyZapis(c, baza);
        c.close();
        return true;
    } catch (const std::exception& e) {
        if (blad)
            *blad = OpisBledu(e);
        if (silnik)
            *silnik = QString::fromUtf8(e.what());
        return false;
    }
}

enum class OdpowiedzSerwera {
    Dziala, // the service manager takes this login
    Odmowa, // the server runs and refuses the user name or password
    Milczy  // no server answers
};

// What the server's service manager says to this login. A refused login is an answer: the server runs.
OdpowiedzSerwera odpowiedzSerwera(const QString& baza, const QString& uzytkownik, const QString& haslo)
{
    const QString serwer = SerwerISciezka(baza).first;
    std::vector<char> spb{isc_spb_version, isc_spb_current_version};
    Usluga::dopisz(spb, isc_spb_user_name,
                   (uzytkownik.isEmpty() ? QStringLiteral("SYSDBA") : uzytkownik).toUtf8(), 1);
    if (!haslo.isEmpty())
        Usluga::dopisz(spb, isc_spb_password, haslo.toUtf8(), 1);
    const QByteArray nazwa =
        ((serwer.isEmpty() ? QStringLiteral("localhost") : serwer) + QStringLiteral(":service_mgr")).toUtf8();
    ISC_STATUS_ARRAY status;
    isc_svc_handle usluga = 0;
    if (!isc_service_attach(status, 0, nazwa.constData(), &usluga, short(spb.size()), spb.data())) {
        isc_service_detach(status, &usluga);
        return OdpowiedzSerwera::Dziala;
    }
    for (int i = 0; status[i] != isc_arg_end && i < ISC_STATUS_LENGTH - 1;) {
        if (status[i] == isc_arg_gds && status[i + 1] == isc_login)
            return OdpowiedzSerwera::Odmowa;
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    return OdpowiedzSerwera::Milczy;
}

void pokaz(const QStringList& linie)
{
    k7::messageBox(nazwaProgramu(), linie.join(QLatin1Char('\n')) + QLatin1Char('\n'),
                   k7::MessageIcon::Information, k7::MessageButton::Ok);
}

} // namespace

bool UruchomSerwisFirebird()
{
    const bool uruchomiony = k7::ServiceStarter::startDatabaseServer() == k7::ServiceStarter::Result::Started;
    QThread::msleep(200);
    return uruchomiony;
}

UstawieniaPolaczenia CzytajUstawieniaPolaczenia()
{
    const k7::IniFile ini(PlikUstawien());
    const QString sekcja = QStringLiteral("Connection");
    UstawieniaPolaczenia u;
    u.uzytkownik = ini.readString(sekcja, QStringLiteral("Username"), QStringLiteral("SYSDBA"));
    u.haslo = ini.readString(sekcja, QStringLiteral("Password"), QStringLiteral("tulipgrov"));
    u.serwer = ini.readString(sekcja, QStringLiteral("Server"), QStringLiteral("localhost"));
    u.baza = ini.readString(sekcja, QStringLiteral("Database"),
                            KatalogProgramu() + QStringLiteral("db/Kalvento7.fdb"));
    u.trybSerwera = ini.readBool(sekcja, QStringLiteral("ServerMode"), false);
    return u;
}

QString UstawieniaPolaczenia::tekstBazy() const
{
    return serwer.trimmed().isEmpty() ? baza : serwer + QLatin1Char(':') + baza;
}

bool SprawdzBaze()
{
    const QString domyslna = KatalogProgramu() + QStringLiteral("db/Kalvento7.fdb");
    const UstawieniaPolaczenia u = CzytajUstawieniaPolaczenia();
    const QString& uzytkownik = u.uzytkownik;
    const QString& haslo = u.haslo;
    QString baza = u.baza;
    const bool trybSerwera = u.trybSerwera;
    const QString koniec = QStringLiteral("Program \"%1\" zostanie zamknięty.").arg(nazwaProgramu());

    if (!trybSerwera) {
        // The embedded engine opens the file itself: there is no service to start.
        if (!QFile::exists(baza))
            baza = domyslna;
        if (!QFile::exists(baza))
            return true;
        QString blad;
        if (polacz(baza, uzytkownik, haslo, &blad))
            return true;
        pokaz({QStringLiteral("Program nie może zostać uruchomiony!"), blad, koniec});
        return false;
    }

    const QString tekst = u.tekstBazy();
    QString blad, silnik;
    if (polacz(tekst, uzytkownik, haslo, &blad, &silnik))
        return true;
    // A server that answers is there: the database or the login is what fails. The cause is told in Polish;
    // the engine's words follow for whoever looks after the server, and go to the log.
    const OdpowiedzSerwera odpowiedz = odpowiedzSerwera(tekst, uzytkownik, haslo);
    if (odpowiedz != OdpowiedzSerwera::Milczy) {
        ZapiszLog(QStringLiteral("SprawdzBaze()"), silnik, false);
        const QString przyczyna =
            odpowiedz == OdpowiedzSerwera::Odmowa
                ? QStringLiteral(
                      "Serwer bazy danych odrzucił nazwę użytkownika %1 lub jej hasło. Sprawdź je w "
                      "ustawieniach połączenia.")
                      .arg(uzytkownik.isEmpty() ? QStringLiteral("SYSDBA") : uzytkownik)
                : blad;
        pokaz({QStringLiteral("Program nie może zostać uruchomiony!"),
               QStringLiteral("Serwer bazy danych działa, ale baza danych %1 nie może zostać otwarta:")
                   .arg(tekst),
               przyczyna, QStringLiteral("Serwer bazy danych podaje:"), silnik, koniec});
        return false;
    }
    if (!UruchomSerwisFirebird()) {
        pokaz({QStringLiteral("Program nie może zostać uruchomiony!"),
               QStringLiteral("Serwis \"Firebird 2.0 Server Manager\" jest niedostępny!"),
               QStringLiteral("Zainstaluj Serwis \"Firebird 2.0 Server Manager\"."), koniec});
        return false;
    }
    if (polacz(tekst, uzytkownik, haslo))
        return true;
    // The server was started but the database still does not answer.
    pokaz({QStringLiteral("Program nie może zostać uruchomiony!"),
           QStringLiteral("Uruchom serwis \"Firebird 2.0 Server Manager\"!"), koniec});
    return false;
}
