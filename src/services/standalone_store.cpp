#include "services/standalone_store.h"

#include "platform/clock.h"

namespace vorn {

// --- Store -------------------------------------------------------------------

StandaloneStore::StandaloneStore(Preferences& preferences, const Clock& clock, QObject* parent)
    : QObject(parent), preferences_(preferences), clock_(clock)
{
}

QCoro::Task<> StandaloneStore::load()
{
    if (loaded_) {
        co_return;
    }
    // The queue and the fields are read apart, so damage to one loses nothing of
    // the other.
    if (const auto text = preferences_.text(queueKey)) {
        readQueue(*text, clock_.now());
    }
    if (const auto text = preferences_.text(fieldsKey)) {
        readFields(*text);
    }
    loaded_ = true;
    Q_EMIT changed();
}

void StandaloneStore::readQueue(const QString& text, const QDateTime& readAt)
{
    queue_.clear();
    Json list;
    try {
        list = json::parse(text.toUtf8());
    } catch (const JsonError&) {
        return;
    }
    if (!list.is_array()) {
        return;
    }
    // An unreadable guest is skipped, not allowed to cost the desk every other
    // guest: the next save would otherwise write an empty queue over them.
    for (const Json& element : list) {
        try {
            queue_.append(StandaloneEntry::fromJson(element, readAt));
        } catch (const JsonError&) {
        }
    }
}

void StandaloneStore::readFields(const QString& text)
{
    try {
        fields_ = StandaloneFields::fromJson(json::parse(text.toUtf8()));
    } catch (const JsonError&) {
        // Unreadable settings leave the form as it is by default.
    }
}

QList<StandaloneEntry> StandaloneStore::byStatus(StandaloneStatus status) const
{
    QList<StandaloneEntry> out;
    for (const StandaloneEntry& e : queue_) {
        if (e.status == status) {
            out.append(e);
        }
    }
    return out;
}

std::optional<StandaloneEntry> StandaloneStore::entry(const QString& id) const
{
    for (const StandaloneEntry& e : queue_) {
        if (e.id == id) {
            return e;
        }
    }
    return std::nullopt;
}

StandaloneEntry* StandaloneStore::find(const QString& id)
{
    for (StandaloneEntry& e : queue_) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

QString StandaloneStore::nextId(const QDateTime& now)
{
    // The time keeps runs apart; the sequence keeps apart guests added within one
    // millisecond of the same run.
    return QString::number(now.toMSecsSinceEpoch()) + QLatin1Char('-') +
           QString::number(idSequence_++);
}

void StandaloneStore::commitQueue()
{
    Q_EMIT changed();
    Json list = Json::array();
    for (const StandaloneEntry& e : queue_) {
        list.push_back(e.toJson());
    }
    if (!preferences_.setText(queueKey, QString::fromUtf8(json::dump(list)))) {
        throw PreferencesWriteError("the walk-in queue could not be saved");
    }
}

QCoro::Task<StandaloneEntry> StandaloneStore::add(StandaloneGuest guest)
{
    const QDateTime now = clock_.now();
    StandaloneEntry e;
    e.id = nextId(now);
    e.setGuest(std::move(guest));
    e.createdAt = now;
    queue_.append(e);
    commitQueue();
    co_return e;
}

QCoro::Task<> StandaloneStore::update(QString id, StandaloneGuest guest)
{
    if (StandaloneEntry* e = find(id)) {
        e->setGuest(std::move(guest));
        commitQueue();
    }
    co_return;
}

QCoro::Task<> StandaloneStore::advance(QString id)
{
    move(id, 1);
    co_return;
}

QCoro::Task<> StandaloneStore::moveBack(QString id)
{
    move(id, -1);
    co_return;
}

void StandaloneStore::move(const QString& id, int steps)
{
    StandaloneEntry* e = find(id);
    if (!e) {
        return;
    }
    // One place along the lanes' order; past either end nothing changes.
    const int to = static_cast<int>(e->status) + steps;
    if (to < static_cast<int>(StandaloneStatus::walkin) ||
        to > static_cast<int>(StandaloneStatus::resolved)) {
        return;
    }
    e->status = static_cast<StandaloneStatus>(to);
    commitQueue();
}

QCoro::Task<> StandaloneStore::remove(QString id)
{
    queue_.removeIf([&id](const StandaloneEntry& e) { return e.id == id; });
    commitQueue();
    co_return;
}

QCoro::Task<> StandaloneStore::clearResolved()
{
    queue_.removeIf(
        [](const StandaloneEntry& e) { return e.status == StandaloneStatus::resolved; });
    commitQueue();
    co_return;
}

QCoro::Task<> StandaloneStore::saveFields()
{
    const bool stored =
        preferences_.setText(fieldsKey, QString::fromUtf8(json::dump(fields_.toJson())));
    // The flags in memory have changed either way; the page must show them.
    Q_EMIT changed();
    if (!stored) {
        throw PreferencesWriteError("the walk-in form fields could not be saved");
    }
    co_return;
}

}  // namespace vorn
