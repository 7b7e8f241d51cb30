/*
 * Fetches one catalog picture within a time limit and decodes it on the thread pool; an address
 * without a request, a transport failure or an unsuccessful status leaves the image null.
 */
#include "services/catalog_images.h"

#include "services/backend_errors.h"
#include "services/background.h"
#include "services/http_client.h"
#include "services/network_util.h"
#include "services/timed_requests.h"

#include <QCoroFuture>

namespace vorn {

QCoro::Task<QImage> fetchCatalogImage(CoreSession session, QString imageUrl, Millis limit)
{
    const QUrl base(session.baseUrl());
    // A path such as /img/a.png takes the base's scheme, host and port; a full address replaces
    // the base.
    const QUrl url = base.resolved(QUrl(imageUrl));
    const std::optional<QNetworkRequest> request =
        session.requestFor(url, CoreSession::Credential::token);
    QImage image;
    if (!request) {
        co_return image;
    }
    try {
        TimedRequests requests(limit);
        auto sent = requests.start([&] { return Http::send(*request, "GET"); });
        const HttpResponse response = co_await std::move(sent);
        if (isSuccess(response.status)) {
            // The lambda keeps the bytes itself, because it runs on a pool thread.
            std::function<QImage()> decode = [bytes = response.body] {
                return QImage::fromData(bytes);
            };
            QFuture<QImage> decoded = runInBackground<QImage>(std::move(decode));
            image = co_await decoded;
        }
    } catch (const TransportError&) {
        // Shown as an empty square.
    }
    co_return image;
}

}  // namespace vorn
