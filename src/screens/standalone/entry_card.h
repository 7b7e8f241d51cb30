#pragma once

#include "kit/tappable.h"
#include "screens/standalone/standalone_screen_model.h"

namespace vorn {

class Button;

// One guest in a lane of the walk-in queue: the lane's icon on a tinted square,
// the name, a line of details, the notes (up to two lines) and, in lanes that
// have one, the quick-action button. Tapping the card anywhere but the button
// emits clicked(); the button emits actionClicked().
class EntryCard : public Tappable {
    Q_OBJECT
public:
    // Cards on the page background are drawn on the panel colour; cards inside
    // a lane's panel on the page background colour, so that they stand out.
    enum class Surface { page, panel };

    EntryCard(const StandaloneEntry& entry, const Lane& lane, Surface surface,
              QWidget* parent = nullptr);

    // Shows `entry` in `lane`; false when nothing the card shows changed.
    bool set(const StandaloneEntry& entry, const Lane& lane);
    const StandaloneEntry& entry() const { return entry_; }
    // The quick action, or null in a lane without one.
    Button* actionButton() const { return action_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void actionClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    struct Look {
        char16_t icon = 0;
        SystemColor color = SystemColor::orange;
        std::optional<QString> actionLabel;
        SystemColor actionColor = SystemColor::green;

        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const Lane& lane);

    void assign(const StandaloneEntry& entry, const Lane& lane);
    int textRight(int width) const;
    QStringList noteLines(int width) const;
    void applyLook();
    void placeAction();

    StandaloneEntry entry_;
    Look look_;
    Surface surface_;
    QString detailLine_;
    Button* action_ = nullptr;
};

}  // namespace vorn
