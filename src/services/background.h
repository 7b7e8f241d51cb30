#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace vorn {

// Runs `work` on the shared thread pool, so that slow file work (a large picture
// written to disk and synced, a large picture decoded) never stalls the UI thread.
// Await the future with QCoro; `work` must not throw and must touch no QObject of
// the UI thread. Keep the work and the future in named variables before awaiting:
// g++ 12 destroys the temporaries of a co_await expression twice.
template <typename T>
QFuture<T> runInBackground(std::function<T()> work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

}  // namespace vorn
