#include "app/SygnalyZakonczenia.h"

#include "data/DB_Engine_FireBird.h"
#include "shell/MainFaktury.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QThread>

TZamykanieNaSygnaly::TZamykanieNaSygnaly(std::function<TForm_MainFaktury*()> okno) : m_okno(std::move(okno))
{
    m_ponow.setInterval(50);
    connect(&m_ponow, &QTimer::timeout, this, [this] { sprobuj(); });
    connect(&m_sygnaly, &k7::TerminationSignals::received, this, [this] {
        if (m_zamykanie)
            return;
        m_zamykanie = true;
        m_ponow.start();
        sprobuj();
    });
}

bool TZamykanieNaSygnaly::ZamykajNaSygnaly()
{
    return m_sygnaly.install();
}

bool TZamykanieNaSygnaly::PrzejmijSygnaly()
{
    return m_sygnaly.release();
}

// The main database is inside a transaction only while a save or another write runs.
bool TZamykanieNaSygnaly::zajety() const
{
    const TForm_MainFaktury* okno = m_okno();
    return okno && okno->Engine && okno->Engine->DB->inTransaction();
}

void TZamykanieNaSygnaly::sprobuj()
{
    // A modal box holds a loop of its own above the outer one.
    if (QWidget* modalny = QApplication::activeModalWidget()) {
        // A message box closes with its escape answer; another dialog is cancelled.
        if (qobject_cast<QMessageBox*>(modalny) || !qobject_cast<QDialog*>(modalny))
            modalny->close();
        else
            static_cast<QDialog*>(modalny)->reject();
        return;
    }
    // Until the start has made the window and runs the message loop, the close waits for it.
    TForm_MainFaktury* okno = m_okno();
    if (m_zamknieto || !okno || zajety() || QThread::currentThread()->loopLevel() != 1)
        return;
    m_zamknieto = true;
    // Closing the window runs its shutdown; boxes it shows meanwhile are dismissed by the timer.
    okno->close();
    QCoreApplication::quit();
}

int OdebraneSygnaly()
{
    return k7::TerminationSignals::count();
}
