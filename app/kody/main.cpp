// Loads a postal-code list into KODY.fdb of the program folder: wczytaj-kody PLIK [FOLDER_PROGRAMU].
// Exit code 0 when every line was taken, 2 when some were left out as wrong, 1 when nothing could be loaded.

#include "common/Util.h"
#include "data/KodyPocztowe.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream wyjscie(stdout);
    QTextStream bledy(stderr);
    // Dropping the program's name leaves the list file at index 0 and the optional folder at index
    // 1.
    const QStringList argumenty = QCoreApplication::arguments().mid(1);
    if (argumenty.isEmpty() || argumenty.size() > 2) {
        bledy << "Użycie: wczytaj-kody PLIK [FOLDER_PROGRAMU]\n"
                 "PLIK: jeden kod i miejscowość w wierszu, rozdzielone średnikiem (00-001;Warszawa), "
                 "w UTF-8 lub Windows-1250.\n";
        return 1;
    }
    // Has to come before the path of the database is built, because KatalogProgramu() reads what
    // is set here. With one argument the folder of this tool itself is used.
    UstawKatalogProgramu(argumenty.size() > 1 ? argumenty[1] : QCoreApplication::applicationDirPath());
    const QString baza = KatalogProgramu() + QLatin1String(PlikBazyKodow);
    // The tool fills an existing database and never makes one, so a missing file ends the run
    // before a connection is tried.
    if (!QFile::exists(baza)) {
        bledy << QStringLiteral("Brak pliku %1: uruchom najpierw program, który go założy.\n")
                     .arg(QDir::toNativeSeparators(baza));
        return 1;
    }
    QFile plik(argumenty[0]);
    if (!plik.open(QIODevice::ReadOnly)) {
        bledy << QStringLiteral("Nie można odczytać pliku %1.\n").arg(QDir::toNativeSeparators(argumenty[0]));
        return 1;
    }
    try {
        k7::db::Connection kody(baza);
        kody.open();
        // The list is read into memory whole. Each entry of w.bledy is one left-out line, so its
        // size is also the count printed below.
        const WynikWczytaniaKodow w = WczytajKody(kody, plik.readAll());
        for (const QString& b : w.bledy)
            bledy << QStringLiteral("Pominięto %1\n").arg(b);
        wyjscie << QStringLiteral("Dodano kodów: %1, już zapisanych: %2, błędnych wierszy: %3.\n")
                       .arg(w.dodane)
                       .arg(w.pominiete)
                       .arg(w.bledy.size());
        // Codes that were stored already are no error: loading the same correct list again adds 0
        // and still ends with 0.
        return w.bledy.isEmpty() ? 0 : 2;
    } catch (const std::exception& e) {
        // The engine's own text goes to the log.
        ZapiszLog(QStringLiteral("wczytaj-kody"), e, false);
        bledy << QStringLiteral("Nie wczytano kodów: %1\n").arg(k7::failureText(e));
        return 1;
    }
}
