#include "services/http_client.h"

#include "services/backend_errors.h"
#include "services/network_util.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <algorithm>

namespace vorn {

namespace {

RequestScope*& activeScope()
{
    static RequestScope* scope = nullptr;
    return scope;
}

// The Core identifies a device by its token alone. A cookie kept from one answer
// (say, a session after an accepted station PIN) would otherwise ride along on
// every later request, so each request stands alone as on a fresh client.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// What has arrived of the body, appended to `body`. A season's list is tens of
// megabytes: taken out whole once it has all arrived, it would be copied at once on
// the UI thread, a stall of many frames; taken as it comes, each copy is one small
// piece of it. The announced length only reserves room; what arrives counts.
void collect(QNetworkReply& reply, QByteArray& body)
{
    const qint64 available = reply.bytesAvailable();
    if (available <= 0) {
        return;
    }
    if (body.capacity() == 0) {
        bool known = false;
        const qint64 announced =
            reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // A Core announcing more than any answer of its holds gets no more room
        // than that: the buffer grows if it tells the truth after all.
        constexpr qint64 kMostReserved = qint64(512) << 20;
        if (known && announced > available) {
            body.reserve(qsizetype(std::min(announced, kMostReserved)));
        }
    }
    const qsizetype at = body.size();
    body.resize(at + qsizetype(available));
    const qint64 read = reply.read(body.data() + at, available);
    body.resize(at + qsizetype(std::max<qint64>(read, 0)));
}

}  // namespace

// One request as its sender waits for it: ended when the reply finishes, or when
// the sender's scope gives it up first.
class Exchange : public QObject {
    Q_OBJECT
public:
    explicit Exchange(QNetworkReply* reply) : reply_(reply)
    {
        connect(reply, &QNetworkReply::finished, this, &Exchange::ended);
    }

    bool givenUp() const { return givenUp_; }

    void giveUp()
    {
        if (givenUp_ || !reply_ || reply_->isFinished()) {
            return;
        }
        givenUp_ = true;
        disconnect(reply_, nullptr, this, nullptr);
        Q_EMIT ended();
    }

Q_SIGNALS:
    void ended();

private:
    QPointer<QNetworkReply> reply_;
    bool givenUp_ = false;
};

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

void RequestScope::abort()
{
    const auto exchanges = exchanges_;
    for (const QPointer<Exchange>& exchange : exchanges) {
        if (exchange) {
            exchange->giveUp();
        }
    }
}

RequestScope::Activation::Activation(RequestScope& scope) : previous_(activeScope())
{
    activeScope() = &scope;
}

RequestScope::Activation::~Activation()
{
    activeScope() = previous_;
}

QNetworkAccessManager& Http::manager()
{
    static QNetworkAccessManager* manager = [] {
        auto* m = new QNetworkAccessManager();
        // A station talks to a Core on its own network; a system proxy would only
        // get in the way.
        m->setProxy(QNetworkProxy::NoProxy);
        m->setCookieJar(new NoCookieJar(m));
        return m;
    }();
    return *manager;
}

QCoro::Task<HttpResponse> Http::send(QNetworkRequest request, QByteArray method, QByteArray sent)
{
    QNetworkReply* reply = sent.isNull() && method != "POST" && method != "PUT"
                               ? manager().sendCustomRequest(request, method)
                               : manager().sendCustomRequest(request, method, sent);
    // Dropping the reply ends its transfer, whether it finished or was given up.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });
    QByteArray body;
    Exchange exchange(reply);
    if (RequestScope* scope = activeScope()) {
        scope->exchanges_.append(&exchange);
    }
    // Ends with the exchange, or when the request is given up.
    QObject::connect(reply, &QIODevice::readyRead, &exchange,
                     [reply, &body] { collect(*reply, body); });

    if (!reply->isFinished()) {
        co_await qCoro(&exchange, &Exchange::ended);
    }
    if (exchange.givenUp()) {
        throw TransportError("request given up");
    }
    collect(*reply, body);
    const std::optional<int> status = answerStatus(*reply, body.size());
    if (!status) {
        throw TransportError(reply->errorString().toStdString());
    }
    HttpResponse response;
    response.status = *status;
    response.body = std::move(body);
    response.headers = reply->rawHeaderPairs();
    co_return response;
}

}  // namespace vorn

#include "http_client.moc"
