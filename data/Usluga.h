#pragma once

// The service manager of a database server (or of the embedded engine): actions run by the server on its
// own files, as its tools run them (validation, repair, backup, restore, statistics).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ibase.h>

#include <functional>
#include <utility>
#include <vector>

// "host:path" split into the server ("host", "host/port", "[::1]/port") and the path on it; both empty for
// a local file.
std::pair<QString, QString> SerwerISciezka(const QString& baza);

class Usluga
{
public:
    // Attaches to the service manager of `serwer` (empty: the embedded engine). Raises EDatabaseError with
    // the engine's text when it cannot be reached or the login is refused.
    Usluga(const QString& serwer, const QString& uzytkownik, const QString& haslo);
    ~Usluga();
    Usluga(const Usluga&) = delete;
    Usluga& operator=(const Usluga&) = delete;

    // Runs an action to its real end (the server says it no longer runs, not merely that its output has
    // paused): the lines it wrote. Raises EDatabaseError with the engine's text when the action fails;
    // bladZawiera() then tells its codes. The next action of this object can start at once.
    QStringList wykonaj(const std::vector<char>& zadanie);
    // Runs an action that reads its standard input ("stdin" as its file), sending `dane` in the portions the
    // server asks for; `postep` is called with the bytes sent so far after each portion. Failures as
    // wykonaj().
    void wykonajZWejsciem(const std::vector<char>& zadanie, const QByteArray& dane,
                          const std::function<void(qint64)>& postep = {});
    // The databases the server has open now (their paths as the server resolved them).
    QStringList otwarteBazy();

    // How long an action the server still runs on this attachment ("busy") is waited out before a start
    // is refused: seconds, the connection's default lock timeout until set.
    void ustawCzasBlokady(int sekundy) { m_czasBlokady = sekundy; }

    // Whether the last failure carried the engine's code `kod`.
    bool bladZawiera(ISC_STATUS kod) const;
    // Whether the last failure carried the system's error `numer` (errno) from the server's machine, as
    // the engine passes on what its file operations met (no space, an existing file).
    bool bladSystemu(int numer) const;

    // Building the action's parameters.
    static std::vector<char> zadanie(char akcja, const QString& sciezka);
    static void dopisz(std::vector<char>& spb, char znacznik, const QByteArray& tekst, int dlugosc);
    static void dopiszLiczbe(std::vector<char>& z, char znacznik, quint32 liczba);

private:
    [[noreturn]] void blad(const ISC_STATUS* status);
    // Starts an action; a "busy" answer is asked again until the lock timeout has passed, then raised.
    // False when the start's status is the report of a validation (`raport` then holds its lines).
    bool uruchom(const std::vector<char>& zadanie, QStringList* raport = nullptr);
    // Waits until the server no longer runs the action; `raport`: the report of a validation, completed from
    // what the server gives meanwhile.
    void czekajNaKoniec(QStringList* raport = nullptr);

    isc_svc_handle m_usluga = 0;
    std::vector<ISC_STATUS> m_kody;
    std::vector<ISC_STATUS> m_bledySystemu;
    int m_czasBlokady;
};

// Whether `serwer` ("host", "host/port", "[::1]/port") names this computer: localhost, 127.0.0.1 or ::1.
// Only then are the server's files the files this program sees under their paths.
bool SerwerLokalny(const QString& serwer);
