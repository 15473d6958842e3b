/*
 * Sets the import program's identity, translation and titles before building the main window from
 * the command-line arguments; the event loop's result becomes the exit code.
 */
#include "common/Util.h"
#include "import/TMainWindow.h"
#include "platform/system/ProgramIdentity.h"
#include "platform/system/QtTranslation.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The main program's identity: its single-instance lock tells whether it has the database open.
    k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
    k7::installQtTranslation();
    const QString tytul = QStringLiteral("Import baz danych do wersji 7");
    QApplication::setApplicationName(tytul);
    k7::MessageService::setApplicationTitle(tytul);
    UstawKatalogProgramu(QCoreApplication::applicationDirPath());
    try {
        // An exception while building the window is shown and ends the program with 1; mid(1)
        // drops the program's own name.
        TMainWindow okno(QCoreApplication::arguments().mid(1));
        okno.show();
        return app.exec();
    } catch (const std::exception& e) {
        k7::showException(e);
        return 1;
    }
}
