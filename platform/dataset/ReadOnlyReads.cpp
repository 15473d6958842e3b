#include "platform/dataset/ReadOnlyReads.h"

#include <ibase.h>

#include <cstdarg>

namespace k7::db {

namespace {
thread_local int t_reads = 0;
thread_local int t_lockTimeout = 0;
} // namespace

ReadOnlyReads::ReadOnlyReads()
{
    ++t_reads;
}

ReadOnlyReads::~ReadOnlyReads()
{
    --t_reads;
}

bool ReadOnlyReads::active()
{
    return t_reads > 0;
}

DriverLockTimeout::DriverLockTimeout(int seconds) : m_previous(t_lockTimeout)
{
    t_lockTimeout = seconds > 0 ? seconds : 0;
}

DriverLockTimeout::~DriverLockTimeout()
{
    t_lockTimeout = m_previous;
}

int DriverLockTimeout::seconds()
{
    return t_lockTimeout;
}

} // namespace k7::db

// The client library's entry point that the SQL driver calls to start a transaction, defined here so
// that the driver's calls come to it (this library is loaded before the client library, which it links):
// the same start through isc_start_multiple, read-only where the driver asks for its defaults (no options
// at all) for a statement of a ReadOnlyReads scope, with a lock timeout where it asks for them inside a
// DriverLockTimeout scope. Everything else goes on as asked. tests/dataset checks through the engine's
// monitoring tables that a list's read runs so.
extern "C" ISC_STATUS isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction, short count, ...)
{
    struct Teb // the client library's transaction element block
    {
        isc_db_handle* db;
        int length;
        const char* tpb;
    };
    // The driver's own options (a snapshot that waits), read-only.
    static const char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    constexpr short kMost = 16;
    if (count < 1 || count > kMost) {
        // As the client library answers a count it cannot take.
        status[0] = isc_arg_gds;
        status[1] = isc_bad_teb_form;
        status[2] = isc_arg_end;
        return status[1];
    }
    Teb tebs[kMost];
    va_list args;
    va_start(args, count);
    for (short i = 0; i < count; ++i) {
        tebs[i].db = va_arg(args, isc_db_handle*);
        tebs[i].length = va_arg(args, int);
        tebs[i].tpb = va_arg(args, const char*);
    }
    va_end(args);
    // The driver's own options with a lock timeout. The engine counts the wait on a clock of whole seconds:
    // one more is asked, so that the wait lasts at least the time named (as the connection's own starts).
    // The last four bytes: the seconds, low byte first.
    char waiting[10] = {isc_tpb_version3, isc_tpb_write,        isc_tpb_concurrency,
                        isc_tpb_wait,     isc_tpb_lock_timeout, 4};
    if (count == 1 && tebs[0].length == 0 && k7::db::DriverLockTimeout::seconds() > 0) {
        const auto seconds = static_cast<unsigned int>(k7::db::DriverLockTimeout::seconds()) + 1;
        for (int i = 0; i < 4; ++i)
            waiting[6 + i] = char((seconds >> (8 * i)) & 0xff);
        tebs[0].length = int(sizeof waiting);
        tebs[0].tpb = waiting;
    } else if (count == 1 && tebs[0].length == 0 && k7::db::ReadOnlyReads::active()) {
        tebs[0].length = int(sizeof readOnly);
        tebs[0].tpb = readOnly;
    }
    return isc_start_multiple(status, transaction, count, tebs);
}
