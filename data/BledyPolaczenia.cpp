#include "data/BledyPolaczenia.h"

#include "common/Util.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/widgets/MessageService.h"

QString KomunikatBleduPolaczenia(const std::exception& blad)
{
    using k7::db::EngineFailure;
    return k7::db::engineFailureOf(blad) == EngineFailure::ConnectionLost
               ? k7::db::engineFailureMessage(EngineFailure::ConnectionLost)
               : QString();
}

void ZglosBlad(const QObject* nadawca, const QString& origin, const std::exception& blad)
{
    const QString tekst = KomunikatBleduPolaczenia(blad);
    if (tekst.isEmpty()) {
        ObslugaWyjatku(nadawca, origin, blad, true);
        return;
    }
    ObslugaWyjatku(nadawca, origin, blad, false);
    k7::db::tellEngineFailureOnce(k7::db::EngineFailure::ConnectionLost, [&] {
        k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
    });
}
