#include "data/SprawdzBaze.h"

#include "common/Util.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/ServiceStarter.h"
#include "platform/widgets/MessageService.h"

#include <QFile>
#include <QThread>

namespace {

QString nazwaProgramu()
{
    return QStringLiteral("Kalvento ") + WersjaProgramu();
}

bool polacz(const QString& baza, const QString& uzytkownik, const QString& haslo, QString* blad = nullptr)
{
    try {
        k7::db::Connection c(baza, uzytkownik, haslo);
        c.open();
        c.close();
        return true;
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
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

bool SprawdzBaze()
{
    const QString domyslna = KatalogProgramu() + QStringLiteral("db/Kalvento7.fdb");
    const k7::IniFile ini(PlikUstawien());
    const QString sekcja = QStringLiteral("Connection");
    const QString uzytkownik = ini.readString(sekcja, QStringLiteral("Username"), QStringLiteral("SYSDBA"));
    const QString haslo = ini.readString(sekcja, QStringLiteral("Password"), QStringLiteral("tulipgrov"));
    const QString serwer = ini.readString(sekcja, QStringLiteral("Server"), QStringLiteral("localhost"));
    QString baza = ini.readString(sekcja, QStringLiteral("Database"), domyslna);
    const bool trybSerwera = ini.readBool(sekcja, QStringLiteral("ServerMode"), false);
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

    const QString tekst = serwer.trimmed().isEmpty() ? baza : serwer + QLatin1Char(':') + baza;
    if (polacz(tekst, uzytkownik, haslo))
        return true;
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
