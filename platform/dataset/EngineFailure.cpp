#include "platform/dataset/EngineFailure.h"

#include "platform/system/Exception.h"

#include <QLatin1StringView>
#include <QTimer>

namespace k7::db {

EngineFailure engineFailureOf(const QString& engineText)
{
    struct Pattern
    {
        const char* text;
        EngineFailure failure;
    };
    // The engine's messages are stable English texts; the first match decides (a character the column
    // cannot hold also comes as an "arithmetic exception").
    static const Pattern patterns[] = {
        {"cannot transliterate character", EngineFailure::Transliteration},
        {"malformed string", EngineFailure::Transliteration},
        {"string right truncation", EngineFailure::Truncation},
        {"numeric overflow", EngineFailure::Truncation},
        {"numeric value is out of range", EngineFailure::Truncation},
        {"arithmetic exception", EngineFailure::Truncation},
        {"no space left on device", EngineFailure::DiskFull},
        {"could not expand", EngineFailure::DiskFull},
        {"insufficient disk space", EngineFailure::DiskFull},
        {"disk full", EngineFailure::DiskFull},
        {"i/o error during \"write\"", EngineFailure::DiskFull},
        {"error while trying to write", EngineFailure::DiskFull},
        {"error writing data to the connection", EngineFailure::ConnectionLost},
        {"error reading data from the connection", EngineFailure::ConnectionLost},
        {"connection lost", EngineFailure::ConnectionLost},
        {"connection shutdown", EngineFailure::ConnectionLost},
        {"unable to complete network request", EngineFailure::ConnectionLost},
        {"connection rejected by remote interface", EngineFailure::ConnectionLost},
        {"violation of primary or unique key constraint", EngineFailure::KeyViolation},
        {"attempt to store duplicate value", EngineFailure::KeyViolation},
    };
    for (const Pattern& p : patterns)
        if (engineText.contains(QLatin1StringView(p.text), Qt::CaseInsensitive))
            return p.failure;
    return EngineFailure::None;
}

EngineFailure engineFailureOf(const std::exception& e)
{
    // Only the engine's failures: a program message that quotes such words is not one.
    if (dynamic_cast<const EConnectionLost*>(&e))
        return EngineFailure::ConnectionLost;
    if (isRowConflict(e))
        return EngineFailure::LockConflict;
    const auto* d = dynamic_cast<const EDatabaseError*>(&e);
    return d ? engineFailureOf(d->message()) : EngineFailure::None;
}

namespace {

QString& followUpHeading()
{
    static QString heading;
    return heading;
}

// The cause alone, for a follow-up: what failed is said by its heading.
QString followUpCause(EngineFailure failure)
{
    switch (failure) {
    case EngineFailure::None:
        break;
    case EngineFailure::Truncation:
        return QStringLiteral("Tekst lub liczba nie mieści się w polu bazy danych.");
    case EngineFailure::DiskFull:
        return QStringLiteral("Brak miejsca na dysku z bazą danych.");
    case EngineFailure::ConnectionLost:
        return QStringLiteral("Utracono połączenie z serwerem bazy danych. Sprawdź, czy serwer bazy danych "
                              "działa, i odśwież dane.");
    case EngineFailure::LockConflict:
        return QStringLiteral("Inne stanowisko zapisuje w tej chwili te same dane albo zmieniło je w "
                              "międzyczasie. Odśwież dane za chwilę.");
    case EngineFailure::Transliteration:
        return QStringLiteral("Dane zawierają znak spoza polskiego zestawu znaków.");
    case EngineFailure::KeyViolation:
        return QStringLiteral("Dane o tym samym numerze lub identyfikatorze są już zapisane w bazie danych.");
    }
    return QString();
}

} // namespace

FollowUp::FollowUp(const QString& heading) : m_outermost(followUpHeading().isEmpty())
{
    if (m_outermost)
        followUpHeading() = heading;
}

FollowUp::~FollowUp()
{
    if (m_outermost)
        followUpHeading().clear();
}

bool isRowConflict(const std::exception& e)
{
    return dynamic_cast<const ERowConflict*>(&e) != nullptr;
}

bool isRowErased(const std::exception& e)
{
    return dynamic_cast<const ERowErased*>(&e) != nullptr;
}

bool isLockTimeout(const std::exception& e)
{
    return dynamic_cast<const ELockTimeout*>(&e) != nullptr;
}

QString engineFailureMessage(EngineFailure failure)
{
    if (failure != EngineFailure::None && !followUpHeading().isEmpty())
        return followUpHeading() + QLatin1Char('\n') + followUpCause(failure);
    switch (failure) {
    case EngineFailure::None:
        break;
    case EngineFailure::Truncation:
        return QStringLiteral("Wpisany tekst lub liczba nie mieści się w polu bazy danych. "
                              "Skróć wpis i spróbuj ponownie.");
    case EngineFailure::DiskFull:
        return QStringLiteral("Brak miejsca na dysku z bazą danych: dane nie mogą zostać zapisane. "
                              "Zwolnij miejsce na dysku i spróbuj ponownie.");
    case EngineFailure::ConnectionLost:
        // The connection has already tried to open the link again when this reaches the user.
        return QStringLiteral("Utracono połączenie z serwerem bazy danych i nie udało się go przywrócić. "
                              "Ostatnia operacja nie została wykonana.\n"
                              "Sprawdź, czy serwer bazy danych działa, i spróbuj ponownie.");
    case EngineFailure::LockConflict:
        return QStringLiteral("Inne stanowisko zapisuje w tej chwili te same dane albo zmieniło je w "
                              "międzyczasie. Zmiany nie zostały zapisane: odśwież dane i spróbuj ponownie "
                              "za chwilę.");
    case EngineFailure::Transliteration:
        return QStringLiteral("Tekst zawiera znak, którego baza danych nie może zapisać (spoza polskiego "
                              "zestawu znaków). Usuń go i spróbuj ponownie.");
    case EngineFailure::KeyViolation:
        return QStringLiteral("Dane o tym samym numerze lub identyfikatorze są już zapisane w bazie danych "
                              "(być może przed chwilą na innym stanowisku). Zmiany nie zostały zapisane: "
                              "odśwież dane, zmień numer i spróbuj ponownie.");
    }
    return QString();
}

void tellEngineFailureOnce(EngineFailure failure, const std::function<void()>& tell)
{
    static EngineFailure told = EngineFailure::None;
    static quint64 mark = 0;
    if (failure != EngineFailure::None && failure == told)
        return;
    if (failure == EngineFailure::None) {
        tell();
        return;
    }
    // Marked before the box: what the box's own event loop runs meanwhile (a deferred step of the same
    // action meeting the same disk or server) is not told a second time.
    told = failure;
    const quint64 thisMark = ++mark;
    tell();
    // Forgotten once control is back in the event loop after the box; a clear left from an earlier
    // mark, run by the box's loop, does not clear this one.
    QTimer::singleShot(0, [thisMark] {
        if (mark == thisMark)
            told = EngineFailure::None;
    });
}

} // namespace k7::db
