#include "platform/http/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace k7 {

HttpClient::HttpClient(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::get(const QUrl& url)
{
    HttpResponse result;
    if (m_running) {
        result.errorString = QStringLiteral("A request is already running");
        return result;
    }
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        result.errorString = QStringLiteral("Invalid address: %1").arg(url.toString());
        return result;
    }

    QNetworkRequest request(url);
    // Follow redirects, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);

    m_running = true;
    QNetworkReply* reply = m_manager->get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // The total is what the server announced: Qt reports the received size as the total once the
    // reply has ended, even when no length was announced.
    connect(reply, &QNetworkReply::downloadProgress, this, [&, reply](qint64 received, qint64) {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const qint64 total = length.isValid() ? length.toLongLong() : -1;
        if (m_maxBody > 0 && !tooLarge && (received > m_maxBody || total > m_maxBody)) {
            tooLarge = true;
            reply->abort();
            return;
        }
        emit progress(received, total);
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.httpStatus = code.isValid() ? code.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();
    if (tooLarge) {
        result.status = HttpResponse::Status::TooLarge;
        result.errorString = QStringLiteral("The answer is larger than %1 bytes").arg(m_maxBody);
    } else if (timedOut || error == QNetworkReply::OperationCanceledError ||
               error == QNetworkReply::TimeoutError) {
        result.status = HttpResponse::Status::TimedOut;
        result.errorString = QStringLiteral("No answer within %1 ms").arg(m_timeoutMs);
    } else if (result.httpStatus != 0 && (result.httpStatus < 200 || result.httpStatus > 299)) {
        result.status = HttpResponse::Status::HttpError;
        result.errorString = reply->errorString();
        result.body = reply->readAll();
    } else if (error != QNetworkReply::NoError) {
        result.status = HttpResponse::Status::NetworkError;
        result.errorString = reply->errorString();
    } else {
        result.status = HttpResponse::Status::Ok;
        result.body = reply->readAll();
        if (m_maxBody > 0 && result.body.size() > m_maxBody) {
            result.status = HttpResponse::Status::TooLarge;
            result.errorString = QStringLiteral("The answer is larger than %1 bytes").arg(m_maxBody);
            result.body.clear();
        }
    }
    reply->deleteLater();
    m_running = false;
    return result;
}

} // namespace k7
