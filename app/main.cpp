#include "app/Start.h"
#include "app/SygnalyZakonczenia.h"
#include "common/Util.h"
#include "shell/MainFaktury.h"

#include "platform/report/Report.h"
#include "platform/report/ReportFonts.h"
#include "platform/system/ProgramIdentity.h"
#include "platform/system/QtTranslation.h"
#include "platform/system/TerminationSignals.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before any thread exists: every thread the program and its libraries make inherits it.
    k7::TerminationSignals::hold();
    QApplication app(argc, argv);
    k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
    k7::installQtTranslation();
    // Printouts measure their texts with the fonts the forms name; the engine's notes go to the log.
    k7::report::installReportFonts();
    k7::report::Report::setLog([](const QString& text) { ZapiszLog(QStringLiteral("Wydruk"), text, false); });
    try {
        // A signal closes the program as the user does; the client's handlers set by the start's first
        // connection are replaced by ours again once it has connected, and only then are the signals
        // let through.
        TUruchomienie program;
        TZamykanieNaSygnaly sygnaly([&program] { return program.OknoGlowne(); });
        sygnaly.ZamykajNaSygnaly();
        const int kod = program.StartProgramu(QCoreApplication::applicationDirPath());
        if (kod >= 0)
            return kod;
        sygnaly.PrzejmijSygnaly();
        // 13. The message loop; the main window's show handler starts the work.
        program.OknoGlowne()->show();
        app.exec();
        return program.KoniecProgramu();
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("WINMAIN function"), e, true);
        k7::showException(e);
        return 0;
    }
}
