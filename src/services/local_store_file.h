#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vorn {

// What the local store keeps on disk: its three preference keys.
struct LocalStoreKeys {
    std::optional<QByteArray> registrations;  // "local_store_registrations": a JSON array as text
    std::optional<qint64> nextId;             // "local_store_next_id"
    std::optional<qint64> nextCode;           // "local_store_next_code"
};

// The state handed to the writer: the JSON text of every registration, in order,
// and the two counters. The list is implicitly shared, so taking one costs the UI
// thread nothing, whatever the number of registrations.
struct LocalStoreSnapshot {
    quint64 generation = 0;  // counts the saves; a newer snapshot has a larger one
    QList<QByteArray> registrations;
    qint64 nextId = 1;
    qint64 nextCode = 100;
};

// The local store's three keys in a preference file of their own: a JSON object
// holding exactly those keys, in the form the app's preference store writes, so
// that any preference reader can open it.
//
// In Local Mode this file is the only copy of a venue's registrations. Every save
// replaces it whole and atomically (a new file, synced, then renamed over the old
// one), so a kill at any moment leaves either the previous or the new state, and
// all three keys always come from one state. The writing happens on a thread of
// its own: the UI thread only hands over a snapshot and goes on. Saves that pile
// up while a write is under way collapse into the newest one, and one thread
// writes them in order, so an older state never lands after a newer one.
class LocalStoreFile {
public:
    explicit LocalStoreFile(QString path);
    // Writes the newest snapshot handed over, if it is not on disk yet.
    ~LocalStoreFile();

    LocalStoreFile(const LocalStoreFile&) = delete;
    LocalStoreFile& operator=(const LocalStoreFile&) = delete;

    const QString& path() const { return path_; }

    // The keys the file holds; none when it is absent or not a JSON object. A key
    // holding a value of another type counts as absent, as in the preference store.
    // Also removes what a write cut short by a kill left beside the file.
    std::optional<LocalStoreKeys> read();

    // Hands the snapshot to the writer and returns at once.
    void save(LocalStoreSnapshot snapshot);
    // Blocks until every snapshot handed over has been written or has failed.
    void waitForSaves();
    // Called on the writer thread each time a snapshot is on disk (tests).
    void setSavedHook(std::function<void(quint64 generation)> hook);

    // The file's whole text for a snapshot.
    static QByteArray fileText(const LocalStoreSnapshot& snapshot);

private:
    void run();
    bool write(const QByteArray& text) const;

    QString path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<LocalStoreSnapshot> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::function<void(quint64)> savedHook_;
    std::thread writer_;
};

}  // namespace vorn
