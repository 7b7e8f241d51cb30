/*
 * Answers searches from one index while a worker makes the next: `follow` starts `build` for a
 * list neither indexed nor under way, and `build` swaps the finished index in and emits `ready`.
 */
#include "stations/live_search_index.h"

#include "services/background.h"
#include "services/detached.h"

#include <QCoroFuture>
#include <QPointer>

#include <functional>

namespace vorn {

LiveSearchIndex::LiveSearchIndex(RegistrationSearchIndex::Fields fields, QObject* parent)
    : QObject(parent), fields_(fields), index_(fields)
{
}

const RegistrationSearchIndex& LiveSearchIndex::follow(const QList<Registration>& list)
{
    if (!index_.indexes(list) && !(indexing_ && indexing_->isSharedWith(list))) {
        detach(build(list), "indexing every day's registrations");
    }
    return index_;
}

bool LiveSearchIndex::indexNow(const QList<Registration>& list)
{
    if (index_.indexes(list)) {
        return false;
    }
    index_.index(list);
    return true;
}

QCoro::Task<> LiveSearchIndex::build(QList<Registration> list)
{
    QPointer<LiveSearchIndex> self(this);
    // Held while the worker runs, so that another `follow` with the same shared list starts no
    // second worker.
    indexing_ = list;
    std::function<RegistrationSearchIndex()> work = [list, fields = fields_] {
        RegistrationSearchIndex index(fields);
        index.index(list);
        return index;
    };
    QFuture<RegistrationSearchIndex> built =
        runInBackground<RegistrationSearchIndex>(std::move(work));
    RegistrationSearchIndex index = co_await built;
    if (!self) {
        co_return;
    }
    // A later `follow` may have put a newer list here, and this result is then dropped. `indexNow`
    // may also have indexed the list meanwhile.
    if (indexing_ && indexing_->isSharedWith(list)) {
        indexing_.reset();
        if (!index_.indexes(list)) {
            index_ = std::move(index);
            Q_EMIT ready();
        }
    }
}

}  // namespace vorn
