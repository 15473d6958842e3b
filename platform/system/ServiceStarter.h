#pragma once

#include <QString>
#include <QStringList>

namespace k7 {

// Starts the database server through the system's service manager when a server-mode connection
// needs it. The command is an argument vector (by default "systemctl start firebird3.0"); tests
// point it at a fake program.
class ServiceStarter
{
public:
    enum class Result {
        Started,     // the service manager reports the service running
        Unavailable, // no service manager, or it knows no such service
        Failed       // refused (rights), failed to start, or no answer in time
    };

    static Result startDatabaseServer();

    static QStringList command();
    // An empty vector restores the default.
    static void setCommand(const QStringList& command);
    static QStringList defaultCommand();
    static void setTimeout(int ms);
};

} // namespace k7
