/*
 * Reads and writes a small JSON state file, with the writing done on one background thread. save
 * leaves a snapshot in pending_ and wakes run, which takes it out, then builds and writes the text
 * with the lock released. mutex_ guards the pending snapshot, the two flags and the hook, which
 * both threads use. read clears leftovers only before the first save, so it belongs at the start.
 */
#include "services/local_store_file.h"

#include "json/json_readers.h"
#include "services/atomic_file.h"

#include <QFile>

#include <new>

#include <limits>

namespace vorn {

namespace {

std::optional<qint64> integerIn(const Json& root, std::string_view key)
{
    const Json* value = json::given(root, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // is_number_integer is true for unsigned values too, so these must be handled first:
    // 9223372036854775808, one above the qint64 limit, would otherwise turn negative.
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(u);
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    return std::nullopt;
}

}  // namespace

LocalStoreFile::LocalStoreFile(QString path) : path_(std::move(path)) {}

LocalStoreFile::~LocalStoreFile()
{
    {
        // Set under the lock, so the writer cannot test its wait condition, miss the flag and then
        // sleep through the wake-up.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) {
        writer_.join();
    }
}

std::optional<LocalStoreKeys> LocalStoreFile::read()
{
    {
        // Before any save of this run, the file of that name can only be what a
        // kill left behind.
        const std::lock_guard lock(mutex_);
        // Once the writer exists, that file may be its write in progress and must stay.
        if (!writer_.joinable()) {
            QFile::remove(unfinishedWritePath(path_));
        }
    }
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Json root;
    try {
        root = json::parse(file.readAll());
    } catch (const JsonError&) {
        return std::nullopt;
    }
    if (!root.is_object()) {
        return std::nullopt;
    }
    LocalStoreKeys keys;
    const Json* list = json::given(root, "local_store_registrations");
    if (list != nullptr && list->is_string()) {
        const auto& text = list->get_ref<const std::string&>();
        keys.registrations = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    keys.nextId = integerIn(root, "local_store_next_id");
    keys.nextCode = integerIn(root, "local_store_next_code");
    return keys;
}

QByteArray LocalStoreFile::fileText(const LocalStoreSnapshot& snapshot)
{
    // The array is stored as a JSON string, so its quotes end up escaped and a reader has to parse
    // twice.
    std::string list;
    qsizetype size = 2;
    for (const QByteArray& record : snapshot.registrations) {
        // One comma per record is one too many: records of 10 and 20 bytes reserve 34 for 33.
        size += record.size() + 1;
    }
    list.reserve(static_cast<size_t>(size));
    list += '[';
    for (qsizetype i = 0; i < snapshot.registrations.size(); ++i) {
        if (i > 0) {
            list += ',';
        }
        list.append(snapshot.registrations[i].constData(),
                    static_cast<size_t>(snapshot.registrations[i].size()));
    }
    list += ']';
    // The keys in the order the preference store writes them (sorted by name).
    return "{\"local_store_next_code\":" + QByteArray::number(snapshot.nextCode) +
           ",\"local_store_next_id\":" + QByteArray::number(snapshot.nextId) +
           ",\"local_store_registrations\":" + json::dump(Json(std::move(list))) + '}';
}

void LocalStoreFile::save(LocalStoreSnapshot snapshot)
{
    {
        const std::lock_guard lock(mutex_);
        // Replaces a snapshot still waiting: if 2, 3 and 4 arrive while 1 is being written, only 4
        // follows.
        pending_ = std::move(snapshot);
        if (!writer_.joinable()) {
            writer_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
}

void LocalStoreFile::waitForSaves()
{
    std::unique_lock lock(mutex_);
    // writing_ stays true while the saved hook runs, so a call from inside the hook would never
    // return.
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

void LocalStoreFile::setSavedHook(std::function<void(quint64 generation)> hook)
{
    const std::lock_guard lock(mutex_);
    savedHook_ = std::move(hook);
}

void LocalStoreFile::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Tested instead of stopping_, so a snapshot handed over just before the end is still
        // written.
        if (!pending_) {
            return;
        }
        const LocalStoreSnapshot snapshot = std::move(*pending_);
        // Moving from an optional leaves it engaged; without the reset the loop would write an
        // emptied snapshot next.
        pending_.reset();
        writing_ = true;
        const std::function<void(quint64)> hook = savedHook_;
        lock.unlock();

        bool written = false;
        try {
            written = write(fileText(snapshot));
        } catch (const std::bad_alloc&) {
            // Out of memory: the next save tries again with the state of then.
        }
        if (written && hook) {
            hook(snapshot.generation);
        }

        lock.lock();
        writing_ = false;
        if (!pending_) {
            idle_.notify_all();
        }
    }
}

bool LocalStoreFile::write(const QByteArray& text) const
{
    return writeFileAtomically(path_, text);
}

}  // namespace vorn
