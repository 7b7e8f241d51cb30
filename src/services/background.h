#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace vorn {

// The threads of the app's own slow work. Not Qt's global pool: Qt 6.4 paints
// large translucent fills in slices on that pool and waits for them, so a picture
// decoded there would hold up every such paint until it is done.
QThreadPool& backgroundPool();

// Runs `work` on the background pool, so that slow work (a large picture written to
// disk and synced, a large picture decoded, a season's search index) never stalls
// the UI thread. Await the future with QCoro; `work` must not throw and must touch
// no QObject of the UI thread. Keep the work and the future in named variables
// before awaiting: g++ 12 destroys the temporaries of a co_await expression twice.
template <typename T>
QFuture<T> runInBackground(std::function<T()> work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    backgroundPool().start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

}  // namespace vorn
