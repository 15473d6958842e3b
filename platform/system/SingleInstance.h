#pragma once

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLocalServer;

namespace k7 {

// Keeps a second copy of the program from running. The lock file in the program's data folder says
// that a copy runs; a local socket named after the program and the installation lets a second copy ask the running
// one to bring its main window to the front. A lock left by a copy that died does not block a start.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Result {
        Acquired,      // this is the only copy: the lock is held until release() or destruction
        OtherRaised,   // another copy runs and has brought its window to the front
        OtherNoAnswer, // another copy holds the lock but no window answered
        Failed         // the lock file could not be created (folder missing or not writable)
    };

    // dataDir: the folder that holds the lock file; the socket name is derived from it, so two
    // installations in different folders do not see each other. Both names follow the program's
    // identity (ProgramIdentity) as it is when the object is made or the lock taken.
    explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or asks the copy that holds it to raise its window. waitMs bounds the wait for
    // the other copy's answer.
    Result acquire(int waitMs = 3000);
    void release();
    bool isHeld() const { return m_held; }

    // The window that a later copy's request brings to the front (restored when minimised).
    void setWindow(QWidget* window) { m_window = window; }
    QWidget* window() const { return m_window; }

    QString lockFileName() const;
    QString serverName() const { return m_serverName; }
    static QString serverNameFor(const QString& dataDir);

signals:
    // A later copy asked for the window; emitted after the window was raised.
    void raiseRequested();

private:
    void onNewConnection();
    Result askOther(int waitMs);

    QString m_dataDir;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_window;
    bool m_held = false;
};

} // namespace k7
