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

bool PoZapisie(const QObject* nadawca, const QString& origin, const std::function<void()>& krok)
{
    const QString naglowek = QString::fromUtf8(NaglowekPoZapisie);
    const k7::db::FollowUp poZapisie(naglowek);
    try {
        krok();
        return true;
    } catch (const std::exception& blad) {
        const k7::db::EngineFailure rodzaj = k7::db::engineFailureOf(blad);
        ObslugaWyjatku(nadawca, origin, blad, false);
        k7::db::tellEngineFailureOnce(rodzaj, [&] {
            const QString polski = k7::db::engineFailureMessage(rodzaj);
            k7::messageBox(QStringLiteral("Uwaga"),
                           polski.isEmpty() ? naglowek + QLatin1Char('\n') + OpisBledu(blad) : polski,
                           k7::MessageIcon::Warning, k7::MessageButton::Ok);
        });
    }
    return false;
}
