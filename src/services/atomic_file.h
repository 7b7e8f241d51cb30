#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vorn {

// The name a write in progress uses beside `path`: a kill leaves at most this file
// behind, and the next write or read clears it.
QString unfinishedWritePath(const QString& path);

// Replaces the file at `path` with `text` atomically: a new file, synced, then
// renamed over the old one, so a kill or a crash of the machine at any moment
// leaves either the old text or the new one. Creates the folder. False when the
// text could not be written (the old file is then untouched).
bool writeFileAtomically(const QString& path, const QByteArray& text);

// Writes a file's newest text atomically on a thread of its own: the caller hands
// the text over and goes on. Texts that pile up while a write is under way collapse
// into the newest, and one thread writes them in order, so an older text never
// lands after a newer one.
class BackgroundFileWriter {
public:
    explicit BackgroundFileWriter(QString path);
    // Writes the newest text handed over, if it is not on disk yet.
    ~BackgroundFileWriter();

    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    const QString& path() const { return path_; }
    void save(QByteArray text);
    // The text is made on the writer thread, so that a large one costs the caller
    // nothing but handing `make` over (it must own what it reads).
    void save(std::function<QByteArray()> make);
    // Blocks until every text handed over has been written or has failed.
    void waitForSaves();

private:
    void run();

    QString path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::function<QByteArray()> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace vorn
