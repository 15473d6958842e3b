#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace k7 {

// Outcome of one request.
struct HttpResponse
{
    enum class Status {
        Ok,           // a 2xx answer; body holds it
        HttpError,    // the server answered with another status (httpStatus)
        NetworkError, // no connection, refused, reset, bad address ...
        TimedOut,     // no complete answer within the time limit
        TooLarge      // the answer was, or announced to be, larger than the size limit; body empty
    };
    Status status = Status::NetworkError;
    int httpStatus = 0; // 0 when the server gave none
    QByteArray body;
    QString errorString; // empty on success

    bool ok() const { return status == Status::Ok; }
};

// A plain synchronous HTTP client: get() returns when the answer is complete, has failed or the time
// limit has passed. Events keep being processed meanwhile (a nested event loop), so the progress
// signal can move a gauge; the caller must not start another request from those events.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Limit of one whole request, in milliseconds (default 15 s).
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }
    // Largest body accepted, in bytes; a larger answer is cut off as soon as that shows (0: no limit).
    void setMaxBodySize(qint64 bytes) { m_maxBody = bytes; }

    HttpResponse get(const QUrl& url);

    bool isRunning() const { return m_running; }

signals:
    // Bytes received so far and the total the server announced (-1 when it announced none).
    void progress(qint64 received, qint64 total);

private:
    QNetworkAccessManager* m_manager = nullptr;
    int m_timeoutMs = 15000;
    qint64 m_maxBody = 0;
    bool m_running = false;
};

} // namespace k7
