#include "app/Start.h"

#include "app/OknoGlowne.h"
#include "common/Util.h"
#include "data/KopiaBazy.h"
#include "data/SchemaBazy.h"
#include "data/SprawdzBaze.h"
#include "platform/system/SingleInstance.h"
#include "platform/widgets/Gauge.h"
#include "platform/widgets/MessageService.h"
#include "printouts/FormyWydrukow.h"
#include "shell/MainFaktury.h"
#include "shell/OknoAktualizacji.h"
#include "shell/Password.h"
#include "shell/SplashScreen.h"

#include <QApplication>
#include <QThread>

#include <memory>

TUruchomienie::TUruchomienie() = default;

TUruchomienie::~TUruchomienie()
{
    KoniecProgramu();
}

void TUruchomienie::zwolnijBlokade()
{
    m_blokada.reset();
}

int TUruchomienie::StartProgramu(const QString& katalogProgramu)
{
    try {
        // 1.-2. One copy at a time: a second one brings the running copy's window to the front.
        UstawKatalogProgramu(katalogProgramu);
        m_blokada = std::make_unique<k7::SingleInstance>(KatalogProgramu());
        switch (m_blokada->acquire()) {
        case k7::SingleInstance::Result::Acquired:
            break;
        case k7::SingleInstance::Result::OtherRaised:
            m_blokada.reset();
            return 1;
        case k7::SingleInstance::Result::OtherNoAnswer:
        case k7::SingleInstance::Result::Failed:
            k7::messageBox(QStringLiteral("Błąd aplikacji"),
                           QStringLiteral("Wystąpił błąd podczas startowania programu."),
                           k7::MessageIcon::Error, k7::MessageButton::Ok);
            m_blokada.reset();
            return 1;
        }

        // 4.-5. Folder and version.
        UstawKatalogProgramu(katalogProgramu);
        UstawWersjeProgramu(QStringLiteral("7.40"));

        // 6. Start-up password.
        if (!SprawdzHasloStartowe()) {
            zwolnijBlokade();
            return 0;
        }

        // 7. Database check. A new installation in local file mode gets its database files first.
        // In server mode the main database is made on the server at the first start against it. A
        // database that cannot be made has been reported: the start ends there.
        const UstawieniaPolaczenia polaczenie = CzytajUstawieniaPolaczenia();
        // What restores and archive runs cut short left behind (this copy holds the folder's lock, so
        // none of them runs now); a database that such a restore left missing is offered back first.
        UsunPozostalosciPrzywracania(KatalogProgramu() + QStringLiteral("db"));
        UsunPozostalosciArchiwizacji();
        if (!polaczenie.trybSerwera &&
            !ZaproponujPrzywrocenieKopii(KatalogProgramu() + QStringLiteral("db/Kalvento7.fdb"))) {
            zwolnijBlokade();
            return 0;
        }
        // A pass of the upgrade is due by this workstation's copy of the version (the database decides when
        // it runs): its window shows now, not after the checks and the main window. Ended any other way than
        // by the main window, the start drops it.
        std::unique_ptr<TOknoAktualizacji> zapowiedz = ZapowiedzAktualizacji(polaczenie.trybSerwera);
        const bool bazy = polaczenie.trybSerwera
                              ? UtworzBazySerwera(KatalogProgramu(), polaczenie.tekstBazy(),
                                                  polaczenie.uzytkownik, polaczenie.haslo)
                              : UtworzBazy(KatalogProgramu());
        if (!bazy || !SprawdzBaze()) {
            zwolnijBlokade();
            return 0;
        }

        // 8.
        QApplication::setApplicationName(QStringLiteral("Kalvento 7"));
        k7::MessageService::setApplicationTitle(QStringLiteral("Kalvento 7"));
        // An engine failure that reaches the standard error box is shown in Polish; its text is logged.
        k7::MessageService::setEngineFailureLog(
            [](const std::exception& e) { ZapiszLog(QStringLiteral("Application"), e, false); });

        // 9. Splash with a gauge of seven steps.
        auto splash = std::make_unique<TSplashScreen>();
        splash->ProgressBar->setMinValue(0);
        splash->ProgressBar->setMaxValue(7);
        splash->ProgressBar->setProgress(0);
        splash->show();
        splash->repaint();
        QApplication::processEvents();
        auto krok = [&] {
            splash->ProgressBar->addProgress(1);
            splash->ProgressBar->repaint();
        };

        // 11. The long-lived forms: the main window, then each folder's own, which read the window's
        // settings as they stand after its creation.
        m_okno.reset(UtworzOknoGlowne());
        if (!m_okno->Engine) {
            // The data module could not be made and that has been reported: nothing can work.
            m_okno.reset();
            zwolnijBlokade();
            return 0;
        }
        krok();
        // The corrective forms are made by their room on first use; the gauge keeps their three steps.
        for (int i = 0; i < 3; ++i)
            krok();
        krok();
        m_okno->Logowanie();
        krok();
        UtworzFormyWydrukow(*m_okno, krok);
        m_postep = splash->ProgressBar->progress();
        m_maksimum = splash->ProgressBar->maxValue();

        // 12.
        QThread::msleep(100);
        splash->hide();
        splash.reset();

        m_blokada->setWindow(m_okno.get());
        // The main window's show connects and runs the pass, which takes the announced window over.
        m_okno->PrzejmijZapowiedzAktualizacji(std::move(zapowiedz));
        return -1;
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("WINMAIN function"), e, true);
        k7::showException(e);
        zwolnijBlokade();
        return 0;
    }
}

int TUruchomienie::KoniecProgramu()
{
    m_okno.reset();
    zwolnijBlokade();
    return 0;
}
