#pragma once

#include "platform/system/Exception.h"

#include <QString>

#include <exception>
#include <functional>

namespace k7::db {

// The engine's failures a user can meet in ordinary work: a row another transaction holds or changed by
// the class the connection gives it from the engine's status codes (ERowConflict), the rest by the
// engine's own text.
enum class EngineFailure {
    None,            // not one of the classes below (or not an engine failure at all)
    Truncation,      // a text or number longer than its column
    DiskFull,        // the database or its temporary files cannot grow
    ConnectionLost,  // the server or the network went away
    LockConflict,    // another workstation holds the row or saves at the same time
    Transliteration, // a character the column's character set cannot hold
    KeyViolation,    // a row with the same key is stored (perhaps by another workstation a moment ago)
};

EngineFailure engineFailureOf(const QString& engineText);
EngineFailure engineFailureOf(const std::exception& e);

// Another transaction changed or deleted, meanwhile, a row this statement writes, or holds it: the engine
// said so by its status codes (an update conflict, a deadlock, a lock conflict, a row deleted by the
// transaction this one waited for). Never told by the engine's text.
K7_DECLARE_EXCEPTION(ERowConflict, EDatabaseError)
bool isRowConflict(const std::exception& e);
// The row was deleted by the transaction this statement waited for: running it again cannot write it.
K7_DECLARE_EXCEPTION(ERowErased, ERowConflict)
bool isRowErased(const std::exception& e);
// A statement waited the transaction's lock timeout (Connection::setLockTimeout) for a row another
// transaction holds, and gave up: a conflict of its own kind, which a save does not try again.
K7_DECLARE_EXCEPTION(ELockTimeout, ERowConflict)
bool isLockTimeout(const std::exception& e);

// The one Polish text shown for a class; empty for None. The engine's own text belongs in the log.
// While a FollowUp is alive, the text is its heading and the cause alone.
QString engineFailureMessage(EngineFailure failure);

// Marks the work that follows an action which has already succeeded (the lists read again after a
// stored document). While one is alive, an engine failure is told as `heading` (what was done and what
// could not be) and its cause, never as "the last operation was not done": the user must not take a
// stored document for a lost one. Nested ones keep the outermost heading.
class FollowUp
{
public:
    explicit FollowUp(const QString& heading);
    ~FollowUp();
    FollowUp(const FollowUp&) = delete;
    FollowUp& operator=(const FollowUp&) = delete;

private:
    bool m_outermost;
};

// Runs tell (the box of a failure) unless the same failure was told while the current event is still
// being handled, or its box is still open: a failed save whose later steps, or whatever the box's own
// event loop runs, meet the same full disk or lost server gives one box. None is always told. Forgotten
// once control is back in the event loop after the box.
void tellEngineFailureOnce(EngineFailure failure, const std::function<void()>& tell);

} // namespace k7::db
