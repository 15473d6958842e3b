// The synchronous HTTP client against a server in the test process.

#include "platform/http/HttpClient.h"
#include "tests/http/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

using k7::HttpClient;
using k7::HttpResponse;
using k7test::LocalHttpServer;

// Client and server share this thread, so get() has to run an event loop while it waits; otherwise
// the server's slots would never run and no answer would come.
TEST(HttpClient, GetReturnsBodyAndReportsProgressUpToTheAnnouncedTotal)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.listening());
    const QByteArray body(200000, 'x');
    server.answer(200, body);

    HttpClient client;
    QList<std::pair<qint64, qint64>> steps;
    QObject::connect(&client, &HttpClient::progress, [&](qint64 received, qint64 total) {
        steps.push_back({received, total});
    });
    const HttpResponse r = client.get(server.url(QStringLiteral("/k07.ver")));

    EXPECT_TRUE(r.ok()) << r.errorString.toStdString();
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.body, body);
    // Comparing the whole list also shows that one get() sent exactly one request.
    EXPECT_EQ(server.paths(), QList<QString>{QStringLiteral("/k07.ver")});
    // How many steps arrive depends on how the data is split up on the way, so only the last one
    // is checked: 200000 of 200000. The assertion comes first because last() must not be called on
    // an empty list.
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last().first, body.size());
    EXPECT_EQ(steps.last().second, body.size());
    EXPECT_FALSE(client.isRunning());
}

TEST(HttpClient, BodyWithoutLengthHasNoAnnouncedTotal)
{
    LocalHttpServer server;
    // With contentLength false the header carries no size, and the closing connection marks the
    // end of the body.
    server.answer({200, QByteArray("7.50"), false, false});
    HttpClient client;
    // Starts at 0, so a final -1 can only have come from the signal.
    qint64 lastTotal = 0;
    QObject::connect(&client, &HttpClient::progress, [&](qint64, qint64 total) { lastTotal = total; });
    const HttpResponse r = client.get(server.url());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body, QByteArray("7.50"));
    EXPECT_EQ(lastTotal, -1);
}

TEST(HttpClient, FailuresAreToldApart)
{
    // An answer other than 2xx is an HTTP error, not a body.
    {
        LocalHttpServer server;
        server.answer(404, "not here");
        HttpClient client;
        const HttpResponse r = client.get(server.url(QStringLiteral("/missing")));
        EXPECT_EQ(r.status, HttpResponse::Status::HttpError);
        EXPECT_EQ(r.httpStatus, 404);
        EXPECT_FALSE(r.errorString.isEmpty());
    }
    // A port nobody listens on: a network error.
    {
        quint16 port;
        {
            // Port 0 lets the system pick a free port. The inner scope then destroys the probe,
            // which closes that port before get() runs; a listener still open would let the
            // connection succeed.
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        HttpClient client;
        const HttpResponse r = client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        EXPECT_EQ(r.status, HttpResponse::Status::NetworkError);
        EXPECT_EQ(r.httpStatus, 0);
        EXPECT_TRUE(r.body.isEmpty());
    }
    // No scheme or host: refused before any connection.
    {
        HttpClient client;
        EXPECT_EQ(client.get(QUrl(QStringLiteral("k07.ver"))).status, HttpResponse::Status::NetworkError);
    }
}

TEST(HttpClient, ServerThatNeverAnswersTimesOut)
{
    LocalHttpServer server;
    // The server reads the request but neither writes nor closes, so the client's own time limit
    // has to end the call.
    server.answer({200, {}, true, true});
    HttpClient client;
    client.setTimeout(300);
    QElapsedTimer t;
    t.start();
    const HttpResponse r = client.get(server.url());
    EXPECT_EQ(r.status, HttpResponse::Status::TimedOut);
    // Ten times the 300 ms limit, to leave room for a slow machine.
    EXPECT_LT(t.elapsed(), 3000);
    // The server notes the path before it checks silent, so one entry shows that the request
    // arrived and the wait was for the answer.
    EXPECT_EQ(server.paths().size(), 1);

    // The client is usable again afterwards.
    server.answer(200, "ok");
    // The two-argument answer() has also reset silent to false, so this request gets a reply.
    client.setTimeout(5000);
    EXPECT_EQ(client.get(server.url()).body, QByteArray("ok"));
}
