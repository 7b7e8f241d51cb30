#include "services/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cstdio>
#include <new>

namespace vorn {

QString unfinishedWritePath(const QString& path)
{
    return path + QStringLiteral(".saving");
}

bool writeFileAtomically(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temporary = unfinishedWritePath(path);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // The new text must be on disk before its name replaces the old file, or a
    // crash of the machine could leave an empty file under the old name.
    const bool complete =
        file.write(text) == text.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!complete) {
        QFile::remove(temporary);
        return false;
    }
    // rename() replaces the old file atomically: no moment without one.
    return std::rename(QFile::encodeName(temporary).constData(),
                       QFile::encodeName(path).constData()) == 0;
}

BackgroundFileWriter::BackgroundFileWriter(QString path) : path_(std::move(path)) {}

BackgroundFileWriter::~BackgroundFileWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) {
        writer_.join();
    }
}

void BackgroundFileWriter::save(QByteArray text)
{
    save([text = std::move(text)] { return text; });
}

void BackgroundFileWriter::save(std::function<QByteArray()> make)
{
    {
        const std::lock_guard lock(mutex_);
        pending_ = std::move(make);
        if (!writer_.joinable()) {
            writer_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
}

void BackgroundFileWriter::waitForSaves()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

void BackgroundFileWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) {
            return;
        }
        const std::function<QByteArray()> make = std::move(pending_);
        pending_ = nullptr;
        writing_ = true;
        lock.unlock();
        try {
            writeFileAtomically(path_, make());
        } catch (const std::bad_alloc&) {
            // Out of memory: the next save tries again with the state of then.
        }
        lock.lock();
        writing_ = false;
        if (!pending_) {
            idle_.notify_all();
        }
    }
}

}  // namespace vorn
