#pragma once

#include "platform/system/Exception.h"

#include <QString>

#include <exception>
#include <functional>

namespace k7::db {

// The engine's failures a user can meet in ordinary work, told apart by the engine's own text.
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

// A statement waited the transaction's lock timeout (Connection::setLockTimeout) for a row another
// transaction holds, and gave up: a LockConflict of its own kind, which a save does not try again.
K7_DECLARE_EXCEPTION(ELockTimeout, EDatabaseError)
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
