#include "data/BledyPolaczenia.h"

#include "common/Util.h"
#include "platform/system/Exception.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QTimer>

QString KomunikatBleduPolaczenia(const std::exception& blad)
{
    if (!dynamic_cast<const k7::EConnectionLost*>(&blad))
        return QString();
    return QStringLiteral("Utracono połączenie z serwerem bazy danych i nie udało się go przywrócić. "
                          "Ostatnia operacja nie została wykonana.\n"
                          "Sprawdź, czy serwer bazy danych działa, i spróbuj ponownie.");
}

void ZglosBlad(const QObject* nadawca, const QString& origin, const std::exception& blad)
{
    const QString tekst = KomunikatBleduPolaczenia(blad);
    if (tekst.isEmpty()) {
        ObslugaWyjatku(nadawca, origin, blad, true);
        return;
    }
    ObslugaWyjatku(nadawca, origin, blad, false);
    static bool pokazany = false;
    if (pokazany)
        return;
    pokazany = true;
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    // The action ends when the events flow again, after the box.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { pokazany = false; });
}
