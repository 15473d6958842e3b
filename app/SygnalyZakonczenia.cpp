#include "app/SygnalyZakonczenia.h"

#include "data/DB_Engine_FireBird.h"
#include "shell/MainFaktury.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int potok[2] = {-1, -1};
int odebrane = 0;

extern "C" void naSygnal(int sygnal)
{
    // Only what is safe inside a signal handler: one write, errno kept for the interrupted code.
    const int blad = errno;
    const char znak = char(sygnal);
    [[maybe_unused]] const ssize_t n = ::write(potok[1], &znak, 1);
    errno = blad;
}

class Zamykanie : public QObject
{
public:
    Zamykanie()
    {
        m_czytnik = new QSocketNotifier(potok[0], QSocketNotifier::Read, this);
        connect(m_czytnik, &QSocketNotifier::activated, this, [this] { odczytaj(); });
        m_ponow.setInterval(50);
        connect(&m_ponow, &QTimer::timeout, this, [this] { sprobuj(); });
    }

private:
    void odczytaj()
    {
        char bufor[16];
        ssize_t n;
        while ((n = ::read(potok[0], bufor, sizeof bufor)) > 0)
            odebrane += int(n);
        if (m_zamykanie)
            return;
        m_zamykanie = true;
        m_ponow.start();
        sprobuj();
    }

    // The main database is inside a transaction only while a save or another write runs; a modal box
    // holds a loop of its own above the outer one.
    static bool zajety()
    {
        TForm_MainFaktury* okno = Form_MainFaktury;
        return okno && okno->Engine && okno->Engine->DB->inTransaction();
    }

    void sprobuj()
    {
        if (QWidget* modalny = QApplication::activeModalWidget()) {
            // A message box closes with its escape answer; another dialog is cancelled.
            if (qobject_cast<QMessageBox*>(modalny) || !qobject_cast<QDialog*>(modalny))
                modalny->close();
            else
                static_cast<QDialog*>(modalny)->reject();
            return;
        }
        // Until the start has made the window and runs the message loop, the close waits for it.
        if (m_zamknieto || !Form_MainFaktury || zajety() || QThread::currentThread()->loopLevel() != 1)
            return;
        m_zamknieto = true;
        // Closing the window runs its shutdown; boxes it shows meanwhile are dismissed by the timer.
        if (Form_MainFaktury)
            Form_MainFaktury->close();
        QCoreApplication::quit();
    }

    QSocketNotifier* m_czytnik = nullptr;
    QTimer m_ponow;
    bool m_zamykanie = false;
    bool m_zamknieto = false;
};

} // namespace

bool ZamykajNaSygnaly()
{
    static bool potokGotowy = false;
    if (!potokGotowy) {
        if (::pipe2(potok, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        new Zamykanie(); // lives until the end of the process
        potokGotowy = true;
    }
    struct sigaction akcja = {};
    akcja.sa_handler = naSygnal;
    sigemptyset(&akcja.sa_mask);
    akcja.sa_flags = SA_RESTART;
    bool ok = true;
    for (const int sygnal : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(sygnal, &akcja, nullptr) == 0 && ok;
    return ok;
}

int OdebraneSygnaly()
{
    return odebrane;
}
