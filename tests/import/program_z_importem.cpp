// The program as its entry starts it on its own folder, for the round trip through the import tool.
// Once its databases are open it prints "otwarte pid=P znacznik=N" (N: the customers named "Z ARCHIWUM",
// which only a restored test archive holds); with --import it then presses "Import danych" as a person
// does and answers "Tak", otherwise it closes. At the end: "koniec pid=P kod=C". Boxes of the start or
// of the button are printed as "blad: TEXT" when the program cannot go on, "pytanie: TEXT" otherwise.
// The programs it starts get the screen that K7_QPA_IMPORTU names, for the test to reach the tool.

#include "app/Start.h"
#include "app/SygnalyZakonczenia.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/system/ProgramIdentity.h"
#include "platform/system/TerminationSignals.h"
#include "platform/widgets/MessageService.h"
#include "shell/MainFaktury.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <unistd.h>

namespace {

void wypisz(const QString& tekst)
{
    std::fputs(qPrintable(QString(tekst).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n')),
               stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program's entry: the termination signals held back from the first thread on, handled once
    // the start has connected; what it starts must not inherit either.
    k7::TerminationSignals::hold();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
    const bool import = QCoreApplication::arguments().contains(QStringLiteral("--import"));
    const QString pid = QString::number(::getpid());
    k7::ScriptedMessageService boxy;
    k7::MessageService::install(&boxy);

    TUruchomienie program;
    TZamykanieNaSygnaly sygnaly([&program] { return program.OknoGlowne(); });
    sygnaly.ZamykajNaSygnaly();
    const int kod = program.StartProgramu(QCoreApplication::applicationDirPath());
    if (kod >= 0) {
        for (const QString& t : boxy.texts())
            wypisz(QStringLiteral("blad: ") + t);
        wypisz(QStringLiteral("koniec pid=%1 kod=%2").arg(pid).arg(kod));
        return 3;
    }
    sygnaly.PrzejmijSygnaly();
    TForm_MainFaktury* okno = program.OknoGlowne();
    okno->show();
    for (const QString& t : boxy.texts())
        wypisz(QStringLiteral("pytanie: ") + t);
    boxy.clear();
    wypisz(QStringLiteral("otwarte pid=%1 znacznik=%2")
               .arg(pid)
               .arg(okno->Engine->DB
                        ->selectValue(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = :I"),
                                      {{QStringLiteral("I"), QStringLiteral("Z ARCHIWUM")}})
                        .toInt()));
    QTimer::singleShot(0, okno, [&] {
        if (import) {
            if (qEnvironmentVariableIsSet("K7_QPA_IMPORTU"))
                qputenv("QT_QPA_PLATFORM", qgetenv("K7_QPA_IMPORTU"));
            boxy.answer(k7::MessageButton::Yes);
            okno->btnDeArch->click();
            for (const k7::MessageRecord& r : boxy.messages())
                wypisz((r.buttons.testFlag(k7::MessageButton::Yes) ? QStringLiteral("pytanie: ")
                                                                   : QStringLiteral("blad: ")) +
                       r.text);
        }
        if (okno->isVisible()) {
            if (import)
                wypisz(QStringLiteral("blad: the program did not close for the import"));
            okno->close();
        }
        QCoreApplication::quit();
    });
    app.exec();
    wypisz(QStringLiteral("koniec pid=%1 kod=%2").arg(pid).arg(program.KoniecProgramu()));
    return 0;
}
