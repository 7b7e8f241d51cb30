#pragma once

#include "kit/keyed_list.h"
#include "kit/tappable.h"
#include "stations/queue_station_model.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace vorn {

class Button;
class Dot;
class Pill;
class ThemedLabel;

// One customer in a side panel section: name over code; "Completed" entries
// also offer "Retake".
class SidebarEntry : public Tappable {
    Q_OBJECT
public:
    using Handler = std::function<void(const Registration&)>;

    SidebarEntry(const Registration& registration, bool retakeButton, Handler onTap,
                 Handler onRetake, QWidget* parent = nullptr);

    bool setRegistration(const Registration& registration);
    const Registration& registration() const { return registration_; }
    Button* retakeButton() const { return retake_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Registration registration_;
    QString code_;
    Handler onTap_;
    Handler onRetake_;
    Button* retake_ = nullptr;
};

// The camera's side panel: who is at preview, at checkout and lately completed,
// in the sections the configuration shows.
class CameraSidePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 260;

    CameraSidePanel(SidebarEntry::Handler onTap, SidebarEntry::Handler onRetake,
                    QWidget* parent = nullptr);

    // Shows `sections` (the visible ones, in order) and hides the others.
    void setSections(const QList<SidebarSection>& sections);

    // For tests: the section of `key` ("preview", "checkout", "completed").
    struct Section {
        QWidget* box = nullptr;
        Dot* dot = nullptr;
        ThemedLabel* title = nullptr;
        Pill* count = nullptr;
        ThemedLabel* none = nullptr;
        KeyedList<qint64>* entries = nullptr;
    };
    const Section& section(const QString& key) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Section makeSection(QVBoxLayout* column);
    void recolour();

    SidebarEntry::Handler onTap_;
    SidebarEntry::Handler onRetake_;
    QHash<QString, Section> sections_;
};

}  // namespace vorn
