#pragma once

#include "kit/tappable.h"
#include "models/overview_stats.h"
#include "stations/host_station_model.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vorn {

class Hairline;
class ThemedLabel;

// The desk's four counts side by side: registered, checked in, complete and,
// when it can be estimated, the wait.
class HostStatsBar : public QWidget {
    Q_OBJECT
public:
    struct Facts {
        qint64 registered = 0;
        qint64 checkedIn = 0;
        qint64 complete = 0;
        std::optional<WaitEstimate> wait;
        bool operator==(const Facts&) const = default;
    };

    explicit HostStatsBar(QWidget* parent = nullptr);

    // Answers whether anything changed.
    bool setFacts(const Facts& facts);
    const Facts& facts() const { return facts_; }
    ThemedLabel* waitLabel() const { return waitValue_; }

private:
    Facts facts_;
    bool shown_ = false;
    ThemedLabel* registered_;
    ThemedLabel* checkedIn_;
    ThemedLabel* complete_;
    QWidget* waitColumn_;
    ThemedLabel* waitValue_;
};

// The header of a section: its dot, title in capitals, the count in a grey pill
// and a chevron; pressing it folds the section or opens it.
class HostSectionHeader : public Tappable {
    Q_OBJECT
public:
    HostSectionHeader(const QString& title, QColor dot, QWidget* parent = nullptr);

    void setCount(int count);
    void setOpen(bool open);
    int count() const { return count_; }
    bool isOpen() const { return open_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    QString title_;
    QColor dot_;
    int count_ = 0;
    bool open_ = true;
};

// One section of the desk: a rounded panel with its header and, while open, a
// line and its rows (or "None").
class HostSectionFrame : public QWidget {
    Q_OBJECT
public:
    HostSectionFrame(const QString& key, QWidget* body, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    HostSectionHeader* header() const { return header_; }
    QWidget* body() const { return body_; }
    ThemedLabel* noneLabel() const { return none_; }

    // Answers whether anything changed.
    bool setState(int count, bool open);

Q_SIGNALS:
    void toggled(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
    HostSectionHeader* header_;
    Hairline* line_;
    QWidget* body_;
    ThemedLabel* none_;
    int count_ = -1;
    bool open_ = true;
};

}  // namespace vorn
