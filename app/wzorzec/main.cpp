// Makes the database files a new installation starts with: the base tables raised by the whole upgrade
// chain to the current version, in a folder of its own, then the three files copied into FOLDER under
// their file names, with the engine's backup of the main one that a first start restores on a database
// server (data/NowaBazaSerwera.h). The build runs it whenever the data module changes and compiles them
// into the programs, so that a first start copies them and runs no step.
//
//   wzorzec-bazy FOLDER
//
// Exit code 0 when FOLDER holds the files, the main database at the current version; 1 otherwise.

#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/NowaBazaSerwera.h"
#include "data/SchemaBazy.h"
#include "data/WersjaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream bledy(stderr);
    const QStringList argumenty = QCoreApplication::arguments().mid(1);
    if (argumenty.size() != 1) {
        bledy << "Użycie: wzorzec-bazy FOLDER\n";
        return 1;
    }
    const QDir cel(QFileInfo(argumenty[0]).absoluteFilePath());
    QTemporaryDir tymczasowy;
    if (!tymczasowy.isValid()) {
        bledy << "Nie można utworzyć folderu tymczasowego.\n";
        return 1;
    }
    const QString folder = tymczasowy.path() + QLatin1Char('/');
    UstawKatalogProgramu(folder);
    // Whatever the chain would ask or tell lands here: a box while the copy is made is a failure.
    k7::ScriptedMessageService okienka;
    k7::MessageService::install(&okienka);
    const auto odinstaluj = qScopeGuard([] { k7::MessageService::install(nullptr); });
    // The database made the way an installation without the copy makes it, the chain run on the file itself.
    UstawFolderWzorcowBaz(QString());
    UstawAktualizacjeNaKopii(false);
    int wersja = -1;
    try {
        if (!UtworzBazy(folder)) {
            bledy << "Nie można utworzyć bazy danych.\n";
            return 1;
        }
        // The steps need not wait for the disk at each commit here; the file keeps forced writes on.
        const QString plikBazy = folder + QLatin1String(PlikBazyGlownej);
        UstawWymuszonyZapis(plikBazy, QStringLiteral("SYSDBA"), QString(), false);
        k7::db::Connection db(plikBazy);
        k7::db::Connection db2(folder + QLatin1String(PlikBazyRoboczej));
        db.open();
        db2.open();
        wersja = AktualizujBaze(db, db2, folder + QStringLiteral("Kalvento7.ini"));
        if (wersja == AktualnaWersjaBazy && WersjaWBazie(db) != AktualnaWersjaBazy)
            wersja = -1;
        db.close();
        db2.close();
        WlaczWymuszonyZapis(plikBazy, QStringLiteral("SYSDBA"), QString());
        if (wersja == AktualnaWersjaBazy)
            ZapiszKopieWzorcaSerwera(plikBazy, folder + QLatin1String(PlikKopiiWzorcaSerwera));
    } catch (const std::exception& e) {
        bledy << QStringLiteral("Nie można utworzyć bazy danych: %1\n").arg(k7::failureText(e));
        return 1;
    }
    for (const auto& m : okienka.messages())
        bledy << m.caption << ": " << m.text << '\n';
    if (wersja != AktualnaWersjaBazy || !okienka.messages().empty()) {
        bledy << QStringLiteral("Aktualizacja bazy danych zakończyła się na wersji %1 z %2.\n")
                     .arg(wersja)
                     .arg(AktualnaWersjaBazy);
        QFile log(folder + QStringLiteral("output.log"));
        if (log.open(QIODevice::ReadOnly))
            bledy << QString::fromLocal8Bit(log.readAll());
        return 1;
    }
    QDir().mkpath(cel.path());
    for (const char* nazwa : {PlikBazyGlownej, PlikBazyRoboczej, PlikBazyKodow, PlikKopiiWzorcaSerwera}) {
        QFile zrodlo(folder + QLatin1String(nazwa));
        QSaveFile plik(cel.filePath(QFileInfo(QString::fromLatin1(nazwa)).fileName()));
        if (!zrodlo.open(QIODevice::ReadOnly) || !plik.open(QIODevice::WriteOnly) ||
            plik.write(zrodlo.readAll()) != zrodlo.size() || !plik.commit()) {
            bledy << QStringLiteral("Nie można zapisać pliku %1.\n")
                         .arg(QDir::toNativeSeparators(plik.fileName()));
            return 1;
        }
    }
    return 0;
}
