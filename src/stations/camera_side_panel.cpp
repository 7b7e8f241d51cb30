/*
 * Shows registrations in a side panel of three fixed sections, each with a header, a count and a
 * list of tappable entries. The section widgets are built once, in the constructor; setSections()
 * then fills, shows or hides them by key. Entries are matched by registration id, and an entry
 * takes new data through setRegistration(). Taps reach the owner through the two handlers the
 * panel hands to each entry it creates. Colours read while painting follow the palette by
 * themselves, whereas the count pills are given theirs again by recolour().
 */
#include "stations/camera_side_panel.h"

#include "kit/button.h"
#include "kit/dot.h"
#include "kit/hairline.h"
#include "kit/kit_style.h"
#include "kit/pill.h"
#include "kit/scroll_view.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "widgets/queue_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Used by the section headers and by the entries' text, so both start at the same left edge.
constexpr int kPad = 14;
constexpr int kEntryHeight = 44;

// Serves both measuring and drawing in paintEvent(), so the text is shortened for the font it is
// drawn in.
QFont nameFont()
{
    return fonts::sized(12, QFont::DemiBold);
}

QFont codeFont()
{
    return fonts::sized(10);
}

}  // namespace

// --- SidebarEntry -----------------------------------------------------------------

SidebarEntry::SidebarEntry(const Registration& registration, bool retakeButton, Handler onTap,
                           Handler onRetake, QWidget* parent)
    : Tappable(parent),
      registration_(registration),
      code_(shownCode(registration)),
      onTap_(std::move(onTap)),
      onRetake_(std::move(onRetake))
{
    // With the fixed vertical policy the height stays that of sizeHint(), 44, while the width
    // follows the list.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(registration_.fullName());
    if (retakeButton) {
        retake_ = new Button(tr("Retake"), Button::Kind::plain, this);
        retake_->setSize(Button::Size::small);
        retake_->setTint(tintColor(Tint::indigo));
        // No layout manages the button: its size is set here and its place in resizeEvent().
        retake_->resize(retake_->sizeHint());
        connect(retake_, &QAbstractButton::clicked, this, [this] {
            // Hands over the registration held at the time of the click, so data set later through
            // setRegistration() is what the handler gets. An empty handler makes the click do
            // nothing.
            if (onRetake_) {
                onRetake_(registration_);
            }
        });
    }
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) {
            onTap_(registration_);
        }
    });
    kit::followPalette(this);
}

// Returns whether anything changed; equal data causes no repaint. The code is derived from the
// registration and must be renewed along with it, since paintEvent() reads the stored copy.
bool SidebarEntry::setRegistration(const Registration& registration)
{
    if (registration == registration_) {
        return false;
    }
    registration_ = registration;
    code_ = shownCode(registration);
    setAccessibleName(registration_.fullName());
    update();
    return true;
}

QSize SidebarEntry::sizeHint() const
{
    return {CameraSidePanel::panelWidth, kEntryHeight};
}

void SidebarEntry::resizeEvent(QResizeEvent* event)
{
    if (retake_) {
        // The button stands 6 pixels further right than the text margin: in an entry 260 wide, a
        // button of 60 gets x = 260 - 14 + 6 - 60 = 192 and ends 8 pixels before the edge.
        retake_->move(width() - kPad + 6 - retake_->width(), (height() - retake_->height()) / 2);
    }
    Tappable::resizeEvent(event);
}

bool SidebarEntry::hitButton(const QPoint& pos) const
{
    // The area of the Retake button does not belong to the entry, so a press there cannot also
    // count as a tap on the registration.
    return rect().contains(pos) && !(retake_ && retake_->geometry().contains(pos));
}

void SidebarEntry::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    if (isDown()) {
        p.fillRect(rect(), kit::pressedOverlay());
    } else if (isHovered()) {
        p.fillRect(rect(), kit::hoverOverlay());
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, QRectF(rect()), 6);
    }
    // The text stops 4 pixels before the button. With the button at x = 192 the text may run to
    // 188 and is 188 - 14 = 174 wide; a very narrow entry gives 0 rather than a negative width.
    const int right = retake_ ? retake_->x() - 4 : width() - kPad;
    const int textWidth = std::max(0, right - kPad);
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics codeMetrics(codeFont());
    // Name and code are centred as one block: heights of 15 and 13 start at (44 - 28) / 2 = 8, a
    // name alone at (44 - 15) / 2 = 14.
    const int block = nameMetrics.height() + (code_.isEmpty() ? 0 : codeMetrics.height());
    const int top = (height() - block) / 2;
    p.setFont(nameFont());
    p.setPen(palette.text);
    p.drawText(QRect(kPad, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(registration_.fullName(), Qt::ElideRight, textWidth));
    if (!code_.isEmpty()) {
        p.setFont(codeFont());
        p.setPen(palette.textSecondary);
        p.drawText(QRect(kPad, top + nameMetrics.height(), textWidth, codeMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   codeMetrics.elidedText(code_, Qt::ElideRight, textWidth));
    }
}

// --- CameraSidePanel --------------------------------------------------------------

CameraSidePanel::CameraSidePanel(SidebarEntry::Handler onTap, SidebarEntry::Handler onRetake,
                                 QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), onRetake_(std::move(onRetake))
{
    setFixedWidth(panelWidth);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The left margin of 1 keeps the sections off the line that paintEvent() draws along the
    // panel's edge.
    column->setContentsMargins(1, 8, 0, 16);
    column->setSpacing(0);
    // This order is the order on screen, whatever order setSections() is given. A key not listed
    // here gets no section.
    for (const char* key : {"preview", "checkout", "completed"}) {
        const QString k = QString::fromLatin1(key);
        sections_.insert(k, makeSection(column));
    }
    // Takes up the spare height, so that short sections stay at the top.
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScrollView(content));
    kit::followPalette(this);
    connect(&AppPalette::instance(), &AppPalette::changed, this, &CameraSidePanel::recolour);
}

// Builds the widgets of one section and appends them to the column. The returned value holds
// pointers, so the copy kept in sections_ refers to the same widgets.
CameraSidePanel::Section CameraSidePanel::makeSection(QVBoxLayout* column)
{
    Section s;
    s.box = new QWidget;
    auto* layout = new QVBoxLayout(s.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kPad, 12, kPad, 6);
    header->setSpacing(8);
    s.dot = new Dot(8);
    header->addWidget(s.dot, 0, Qt::AlignVCenter);
    s.title = new ThemedLabel({}, TextRole::heading, fonts::sized(14, QFont::DemiBold));
    header->addWidget(s.title);
    header->addStretch(1);
    s.count = new Pill(QStringLiteral("0"));
    s.count->setSolid(true);
    s.count->setFontSize(11);
    header->addWidget(s.count, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    s.none = new ThemedLabel(tr("None"), TextRole::secondary, fonts::sized(12));
    s.none->setContentsMargins(kPad, 4, kPad, 8);
    layout->addWidget(s.none);
    s.entries = new KeyedList<qint64>;
    layout->addWidget(s.entries);
    layout->addSpacing(6);
    layout->addWidget(new Hairline);
    column->addWidget(s.box);
    return s;
}

const CameraSidePanel::Section& CameraSidePanel::section(const QString& key) const
{
    // Stands in for a key without a section; being static, it outlives the call that returns a
    // reference to it.
    static const Section missing;
    const auto found = sections_.constFind(key);
    return found == sections_.constEnd() ? missing : *found;
}

void CameraSidePanel::setSections(const QList<SidebarSection>& sections)
{
    // Collects the keys that were filled, so the loop at the end can hide every other section.
    QSet<QString> shown;
    for (const SidebarSection& data : sections) {
        const auto found = sections_.constFind(data.key);
        if (found == sections_.constEnd()) {
            continue;
        }
        shown.insert(data.key);
        const Section& s = *found;
        s.box->setVisible(true);
        // The header is touched only when its tint or title differs. The pill's colour comes from
        // the tint, so it is set in the same step.
        if (s.dot->tint() != data.dot || s.title->text() != data.title) {
            s.dot->setTint(data.dot);
            s.title->setText(data.title);
            s.count->setColor(tintColor(data.dot));
        }
        s.count->setText(QString::number(data.entries.size()));
        s.none->setVisible(data.entries.isEmpty());
        s.entries->setVisible(!data.entries.isEmpty());
        const bool retake = data.retakeButtons;
        // The list gets the key of an item, a way to build an entry, and a way to update one,
        // whose result says whether the entry changed.
        s.entries->setItems(
            data.entries, [](const Registration& r) { return r.id; },
            [this, retake](const Registration& r) {
                return new SidebarEntry(r, retake, onTap_, onRetake_);
            },
            [](SidebarEntry* entry, const Registration& r) { return entry->setRegistration(r); });
    }
    // A section left out of the list is hidden, not deleted, so the same widgets serve when its
    // key comes back.
    for (auto it = sections_.cbegin(); it != sections_.cend(); ++it) {
        if (!shown.contains(it.key())) {
            it->box->setVisible(false);
        }
    }
}

void CameraSidePanel::recolour()
{
    // A pill holds a finished colour, not a tint, so it is worked out again from the dot's tint
    // whenever the palette changes.
    for (const Section& s : std::as_const(sections_)) {
        s.count->setColor(tintColor(s.dot->tint()));
    }
}

void CameraSidePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The theme's background picture runs behind the station; the small print of
    // the panel needs a calm ground of its own to stay readable over it.
    p.fillRect(rect(), kit::withOpacity(AppPalette::current().panel, 0.92));
    // Drawn after the fill, which would otherwise cover it.
    p.setPen(QPen(AppPalette::current().separator, 1));
    p.drawLine(0, 0, 0, height());
}

}  // namespace vorn
