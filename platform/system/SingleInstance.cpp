#include "platform/system/SingleInstance.h"

#include "platform/system/ProgramIdentity.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace k7 {

namespace {
const QByteArray raiseRequest = "raise\n";
const QByteArray raisedReply = "raised\n";
} // namespace

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent)
    : QObject(parent), m_dataDir(dataDir), m_serverName(serverNameFor(dataDir))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::serverNameFor(const QString& dataDir)
{
    QFileInfo fi(dataDir);
    QString path = fi.canonicalFilePath();
    if (path.isEmpty())
        path = fi.absoluteFilePath();
    // Socket names must stay short; the user id keeps two users of one installation apart.
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("%1-%2-%3")
        .arg(programIdentity().name.toLower(), QString::fromLatin1(qgetenv("USER")), QString::fromLatin1(hash));
}

QString SingleInstance::lockFileName() const
{
    return QDir(m_dataDir).filePath(programIdentity().name + QStringLiteral(".lock"));
}

SingleInstance::Result SingleInstance::acquire(int waitMs)
{
    if (m_held)
        return Result::Acquired;
    m_lock = std::make_unique<QLockFile>(lockFileName());
    // A running copy holds the lock for as long as it runs; only a dead owner makes the lock stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        const auto error = m_lock->error();
        m_lock.reset();
        if (error == QLockFile::LockFailedError)
            return askOther(waitMs);
        return Result::Failed;
    }
    m_held = true;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left behind belongs to a copy that died.
    QLocalServer::removeServer(m_serverName);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    m_server->listen(m_serverName); // without the socket a later copy reports that nobody answered
    return Result::Acquired;
}

void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    m_held = false;
}

SingleInstance::Result SingleInstance::askOther(int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return Result::OtherNoAnswer;
    socket.write(raiseRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return Result::OtherNoAnswer;
    QByteArray reply;
    while (!reply.endsWith('\n') && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        reply += socket.readAll();
    }
    return reply == raisedReply ? Result::OtherRaised : Result::OtherNoAnswer;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine(64);
            if (request != raiseRequest) {
                socket->disconnectFromServer();
                return;
            }
            QWidget* w = m_window;
            if (!w) {
                // No main window yet (or any more): the other copy reports a failed start.
                socket->disconnectFromServer();
                return;
            }
            w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            w->show();
            w->raise();
            w->activateWindow();
            emit raiseRequested();
            socket->write(raisedReply);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

} // namespace k7
