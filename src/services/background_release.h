#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace vorn {

// Lets go of big lists away from the UI thread. Freeing a season's registrations
// takes tens of milliseconds, paid by whoever drops the last copy, and on the UI
// thread that is a stall of several frames. An owner that replaces a list hands the
// old one here instead of dropping it: this copy is kept until every other holder
// (a screen that still shows it, a search index) has let go of theirs, and then
// freed on the background pool (background.h).
class BackgroundRelease : public QObject {
    Q_OBJECT
public:
    explicit BackgroundRelease(QObject* parent = nullptr);
    ~BackgroundRelease() override;

    template <typename T>
    void release(QList<T> list);

    // Lists kept until their other holders let go.
    int held() const { return static_cast<int>(held_.size()); }
    // Waits until the lists handed to the background pool are freed (tests).
    static void waitForFreed();

private:
    struct Held {
        virtual ~Held() = default;
        // Whether this is the last copy: nobody can share it again.
        virtual bool alone() const = 0;
    };
    template <typename T>
    struct HeldList final : Held {
        explicit HeldList(QList<T> l) : list(std::move(l)) {}
        bool alone() const override { return list.isDetached(); }
        QList<T> list;
    };

    void keep(std::unique_ptr<Held> held);
    void look();

    std::vector<std::unique_ptr<Held>> held_;
    QTimer timer_;
};

template <typename T>
void BackgroundRelease::release(QList<T> list)
{
    // An empty list holds nothing to free (and a list that never allocated counts
    // as shared for ever).
    if (list.capacity() == 0) {
        return;
    }
    keep(std::make_unique<HeldList<T>>(std::move(list)));
}

}  // namespace vorn
