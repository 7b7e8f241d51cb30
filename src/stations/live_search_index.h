#pragma once

#include "models/registration_search.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

namespace vorn {

// A search index that follows a list of registrations which a station reloads (the
// registrations of every day). Indexing a season's list takes tens of milliseconds,
// which on the UI thread would freeze the station each time the list comes again:
// asked about a new list, the index goes on answering as the list before while a
// worker indexes the new one, then says it is `ready` so that the station renders
// again.
class LiveSearchIndex : public QObject {
    Q_OBJECT
public:
    explicit LiveSearchIndex(RegistrationSearchIndex::Fields fields, QObject* parent = nullptr);

    // The index to search now: of `list` once it is made, until then of the list
    // before (empty at first).
    const RegistrationSearchIndex& follow(const QList<Registration>& list);
    // The index as it is, asking for none of a newer list.
    const RegistrationSearchIndex& current() const { return index_; }
    // Makes the index of `list` at once (tests, the gallery and benchmarks ask for
    // what a screen shows once everything under way is done); false when it was
    // made already.
    bool indexNow(const QList<Registration>& list);

Q_SIGNALS:
    void ready();

private:
    QCoro::Task<> build(QList<Registration> list);

    RegistrationSearchIndex::Fields fields_;
    RegistrationSearchIndex index_;
    std::optional<QList<Registration>> indexing_;  // the list a worker indexes
};

}  // namespace vorn
