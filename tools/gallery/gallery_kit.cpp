// The UI kit on its own: a page with a navigation bar and grouped lists, the
// small pieces, and each kind of modal open over a page.

#include "gallery.h"
#include "kit/action_sheet.h"
#include "kit/badge.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/hairline.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/pill.h"
#include "kit/reorder_column.h"
#include "kit/rounded_panel.h"
#include "kit/scroll_view.h"
#include "kit/segmented_control.h"
#include "kit/segmented_row.h"
#include "kit/spinner.h"
#include "kit/switch_row.h"
#include "kit/text_area.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "kit/ui_kit.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn::gallery {

namespace {

// A page in the settings style: bar on top, grouped sections below.
QWidget* settingsPage(bool large = false)
{
    // The page starts without a parent. Its layouts take in the bar and the scroll view as
    // children, so whoever receives the page, a Navigator here, receives the whole tree.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Zero margins and spacing let the bar reach the page's edges and touch the content below it.
    // Without these calls the style's default gaps would show around both.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new NavigationBar(QObject::tr("Settings"));
    bar->setLargeTitle(large);
    bar->addBackButton();
    bar->addTrailingText(QObject::tr("Done"));
    layout->addWidget(bar);

    // The sections go into a widget of their own because the scroll view wraps a single widget.
    // The bar stays outside it and so does not scroll away with the rows.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);

    auto* general = new ThemedListSection(QObject::tr("General"));
    auto* mode = new ListRow(QObject::tr("App Mode"));
    mode->setIconTile(icons::settings, systemColor(SystemColor::indigo));
    mode->setValue(QObject::tr("Coordinated"));
    mode->setAccessory(ListRow::Accessory::chevron);
    general->addRow(mode);
    column->addWidget(general);

    auto* workflow = new ThemedListSection(QObject::tr("Coordinated Workflow"));
    // This switch is left as SwitchRow creates it, while the one for "Show When Idle" is turned
    // on, so the section does not depend on one switch position alone.
    auto* lan = new SwitchRow(QObject::tr("LAN Sync"));
    lan->setIconTile(icons::wifiTethering, systemColor(SystemColor::green));
    lan->setSubtitle(QObject::tr("Running on local data"));
    workflow->addRow(lan);
    auto* station = new ListRow(QObject::tr("Station"));
    station->setIconTile(icons::person, systemColor(SystemColor::purple));
    // The value says itself that it must be cut. This row is the place to look when a change to
    // ListRow lets a long value push against the title or the chevron.
    station->setValue(QObject::tr("Check-In Desk with a rather long name that must be cut"));
    station->setAccessory(ListRow::Accessory::chevron);
    workflow->addRow(station);
    auto* idle = new SwitchRow(QObject::tr("Show When Idle"));
    idle->setIconTile(icons::refresh, systemColor(SystemColor::teal));
    idle->setOn(true);
    workflow->addRow(idle);
    auto* transition =
        new SegmentedRow(QObject::tr("Transition"),
                         {QObject::tr("Fade"), QObject::tr("Slide"), QObject::tr("Zoom")});
    // The index counts from zero, so 1 picks "Slide" out of Fade, Slide and Zoom and puts the
    // highlight on a segment with neighbours on both sides.
    transition->control()->setCurrentIndex(1);
    workflow->addRow(transition);
    column->addWidget(workflow);

    // The section has an empty title and a longer explanatory text as its second argument, which
    // covers the case of a list without a heading.
    auto* modes = new ThemedListSection(
        {}, QObject::tr("Standalone runs a simple walk-in queue that lives entirely on this "
                        "device and works offline."));
    auto* standalone = new ListRow(QObject::tr("Standalone"));
    standalone->setSubtitle(QObject::tr("Local walk-in queue, works offline"));
    modes->addRow(standalone);
    auto* coordinated = new ListRow(QObject::tr("Coordinated"));
    coordinated->setSubtitle(QObject::tr("Multi-station"));
    // The mark is set by hand. It agrees with the "Coordinated" value of the App Mode row above,
    // but no code ties the two, so change them together.
    coordinated->setAccessory(ListRow::Accessory::checkmark);
    modes->addRow(coordinated);
    column->addWidget(modes);

    auto* details = new ThemedListSection(QObject::tr("Details"));
    // The first entry spells out std::pair because a bare braced list gives the compiler no
    // element type to deduce. Once the first entry settles it as a pair of QStrings, the other two
    // entries can be plain braces.
    for (const auto& [title, value] :
         {std::pair{QObject::tr("Email"), QStringLiteral("mary.smith@example.com")},
          {QObject::tr("Group Size"), QStringLiteral("3")},
          {QObject::tr("Prepaid"), QStringLiteral("$25.00")}}) {
        auto* row = new ListRow(title);
        row->setValue(value);
        // These rows only present a value, so they are switched out of the interactive behaviour
        // that ListRow otherwise keeps for the rows above.
        row->setInteractive(false);
        details->addRow(row);
    }
    column->addWidget(details);
    // The stretch takes the spare height when the sections are shorter than the view. Without it
    // the layout would share that height out among the sections and pull them apart.
    column->addStretch(1);
    // The factor 1 gives the scroll view all the height the bar does not need.
    layout->addWidget(new ScrollView(content), 1);
    return page;
}

QWidget* piecesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new NavigationBar(QObject::tr("Walk-In Queue"));
    bar->addTrailingIcon(icons::settings, QObject::tr("Settings"));
    layout->addWidget(bar);

    // Unlike the settings page, this body has no scroll view. Whatever is added here has to fit
    // the height of the "pieces" entry, 760, and of "pushed-page", 600, where this page lies
    // underneath.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);

    auto* pills = new QHBoxLayout;
    pills->setSpacing(8);
    pills->addWidget(new Pill(QObject::tr("Walk-In"), systemColor(SystemColor::orange)));
    pills->addWidget(new Pill(QObject::tr("In Progress"), systemColor(SystemColor::blue)));
    pills->addWidget(new Pill(QObject::tr("Resolved"), systemColor(SystemColor::green)));
    // The count is the one pill drawn solid; the three before it keep the default fill, so both
    // looks stand side by side.
    auto* count = new Pill(QStringLiteral("12"), systemColor(SystemColor::gray));
    count->setSolid(true);
    pills->addWidget(count);
    // One digit and three digits: the pair shows how the badge's shape copes with a short and a
    // long number.
    pills->addWidget(new Badge(3));
    pills->addWidget(new Badge(120));
    pills->addWidget(new Spinner(20));
    pills->addWidget(new Spinner(32));
    // The trailing stretch absorbs the rest of the row, so the pieces gather on the left instead
    // of being spread over the full width. The two button rows below end the same way.
    pills->addStretch(1);
    column->addLayout(pills);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // This row goes through the button kinds: the default, tinted, outline and plain. "Start" and
    // "Remove" also replace the tint, which shows a colour applied to a default and to an outline
    // button.
    buttons->addWidget(new Button(QObject::tr("Add Walk-In")));
    auto* start = new Button(QObject::tr("Start"));
    start->setTint(systemColor(SystemColor::green));
    buttons->addWidget(start);
    buttons->addWidget(new Button(QObject::tr("Back to Walk-In"), Button::Kind::tinted));
    auto* remove = new Button(QObject::tr("Remove"), Button::Kind::outline);
    remove->setTint(systemColor(SystemColor::red));
    buttons->addWidget(remove);
    buttons->addWidget(new Button(QObject::tr("Cancel"), Button::Kind::plain));
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* more = new QHBoxLayout;
    more->setSpacing(10);
    // The second row varies the condition of a button instead of its kind: with an icon, busy,
    // disabled, and in the small size.
    auto* add = new Button(QObject::tr("Add Walk-In"));
    add->setIcon(icons::add);
    more->addWidget(add);
    auto* busy = new Button(QObject::tr("Save"));
    busy->setBusy(true);
    more->addWidget(busy);
    auto* disabled = new Button(QObject::tr("Continue"));
    disabled->setEnabled(false);
    more->addWidget(disabled);
    auto* small = new Button(QObject::tr("Retake"), Button::Kind::outline);
    small->setSize(Button::Size::small);
    small->setTint(systemColor(SystemColor::indigo));
    more->addWidget(small);
    auto* segmented =
        new SegmentedControl({QObject::tr("Default"), QObject::tr("On"), QObject::tr("Off")});
    segmented->setCurrentIndex(0);
    more->addWidget(segmented);
    more->addStretch(1);
    column->addLayout(more);

    column->addWidget(
        new ThemedLabel(QObject::tr("NAME *"), TextRole::secondary, fonts::sized(13)));
    column->addWidget(new TextField(QObject::tr("Guest name")));
    // Of the text inputs on this page only this one is given content, so a filled field can be
    // compared with the empty ones around it.
    auto* email = new TextField(QObject::tr("guest@example.com"), InputKind::email);
    email->setText(QStringLiteral("mary.smith@example.com"));
    column->addWidget(email);
    column->addWidget(new TextArea(QObject::tr("Notes")));

    auto* empty = new EmptyState(icons::personAdd, QObject::tr("No one is waiting"),
                                 QObject::tr("Tap Add Walk-In below."));
    // The factor 1 hands the empty state all the height left in the column, so no closing stretch
    // is needed here.
    column->addWidget(empty, 1);
    layout->addWidget(body, 1);
    return page;
}

// A form with fixed content, built entirely in its constructor. It keeps no fields and connects no
// signals, so the error text and the buttons are there to be looked at. The layout belongs to the
// sheet and makes each widget its child.
class SampleSheet : public Sheet {
public:
    SampleSheet()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 4, 24, 24);
        layout->setSpacing(12);
        auto* title =
            new ThemedLabel(tr("Add Walk-In"), TextRole::heading, fonts::sized(22, QFont::Bold));
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        layout->addWidget(new ThemedLabel(tr("NAME *"), TextRole::secondary, fonts::sized(13)));
        auto* name = new TextField(tr("Guest name"));
        layout->addWidget(name);
        // The sheet is not in a window yet while its constructor runs, so the field is handed over
        // as the one to focus later instead of being focused here.
        setInitialFocus(name);
        layout->addWidget(new ThemedLabel(tr("PHONE"), TextRole::secondary, fonts::sized(13)));
        layout->addWidget(new TextField(tr("(555) 555-0123"), InputKind::phone));
        // The message is present from the start; no validation produces it. Its red is set on top
        // of the text role given to the constructor.
        auto* error = new ThemedLabel(tr("Name is required"), TextRole::text, fonts::sized(14));
        error->setColor(systemColor(SystemColor::red));
        error->setAlignment(Qt::AlignCenter);
        layout->addWidget(error);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(new Button(tr("Cancel"), Button::Kind::tinted));
        buttons->addWidget(new Button(tr("Add")));
        layout->addLayout(buttons);
    }
};

// A card-like row: a hairline on top, name and meta on the left, an action.
QWidget* reorderRow(const QString& name, const QString& meta, const QString& action,
                    SystemColor tint)
{
    // Two layouts share the work. The outer one has no margins, so the hairline runs from edge to
    // edge, while the padding of 14 and 8 belongs to the inner line and insets only the texts and
    // the button.
    auto* row = new QWidget;
    auto* outer = new QVBoxLayout(row);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new Hairline);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(14, 8, 14, 8);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(new ThemedLabel(name, TextRole::heading, fonts::sized(13, QFont::DemiBold)));
    text->addWidget(new ThemedLabel(meta, TextRole::secondary, fonts::sized(11)));
    // The texts take the spare width, which pushes the button to the right edge at its natural
    // size.
    line->addLayout(text, 1);
    auto* button = new Button(action, Button::Kind::outline);
    button->setSize(Button::Size::small);
    button->setTint(systemColor(tint));
    line->addWidget(button);
    outer->addLayout(line);
    return row;
}

// A column of four rows with the first picked up and held over the third.
QWidget* reorderPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new SectionHeader(QObject::tr("Checked In")));
    auto* panel = new RoundedPanel(RoundedPanel::Fill::panel, 10);
    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(0, 4, 0, 4);
    auto* column = new ReorderColumn;
    // With no delay the long press can complete in the 50 ms between the press and the move timed
    // below. A delay longer than that would let the move arrive before the row is picked up.
    column->setLongPressDelay(0);
    // A fresh column has no rows to hand back.
    (void)column->setRows(
        {reorderRow(QStringLiteral("Mary Smith"), QStringLiteral("10:30 AM \u00b7 K7Q2XP"),
                    QObject::tr("Not Here"), SystemColor::orange),
         reorderRow(QStringLiteral("Arjun Patel"), QStringLiteral("10:45 AM \u00b7 +2"),
                    QObject::tr("Not Here"), SystemColor::orange),
         reorderRow(QStringLiteral("Lena Okafor"), QStringLiteral("B4M9TR"),
                    QObject::tr("Not Here"), SystemColor::orange),
         reorderRow(QStringLiteral("Tom Becker"), QStringLiteral("11:00 AM"),
                    QObject::tr("Not Here"), SystemColor::orange)});
    inside->addWidget(column);
    layout->addWidget(panel);
    layout->addStretch(1);

    // Once shown: press on the first row, let the long press pass, move down.
    auto send = [](QWidget* target, QEvent::Type type, QPoint local) {
        // A mouse event carries its position relative to the target, to the window and to the
        // screen. The caller gives the first, and the others are worked out from it so that all
        // three name the same point.
        const QPoint global = target->mapToGlobal(local);
        // The second button argument is the set still held after the event: none for a release,
        // the left one for a press or a move. A move without a held button would not read as a
        // drag.
        QMouseEvent event(type, QPointF(local), QPointF(target->window()->mapFromGlobal(global)),
                          QPointF(global), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers before it returns, so the event may live on the stack.
        QCoreApplication::sendEvent(target, &event);
    };
    // The timers need the event loop, so they fire after this function has returned; that is why
    // the lambda is captured by copy. Passing the column as context drops the call if the column
    // is destroyed first.
    QTimer::singleShot(10, column, [column, send] {
        QWidget* first = column->row(0);
        // Half the row's height and 60 pixels in lands on the text side, away from the action
        // button at the right.
        send(first, QEvent::MouseButtonPress, QPoint(60, first->height() / 2));
    });
    QTimer::singleShot(60, column, [column, send] {
        QWidget* third = column->row(2);
        // The move goes to the column, in its coordinates, which works because geometry() is
        // relative to the parent. For a third row at y 100 and 50 high, the point is y 144, six
        // pixels above its lower edge. No release follows, so the row stays held.
        send(column, QEvent::MouseMove, third->geometry().topLeft() + QPoint(60, third->height() - 6));
    });
    return page;
}

Navigator* overPage(QWidget* page)
{
    // Returns the Navigator itself, not a plain QWidget, because the entries with a modal or a
    // pushed page go on to use it.
    return new Navigator(page);
}

}  // namespace

// The entry stores a function, so no widget exists until it is called. The Fixture is unnamed
// because the kit pages read no app state.
VORN_GALLERY({.screen = "kit", .state = "list-page", .size = {820, 1000}, .build = [](Fixture&) {
                  return overPage(settingsPage());
              }});

VORN_GALLERY({.screen = "kit", .state = "large-title", .size = {600, 700}, .build = [](Fixture&) {
                  return overPage(settingsPage(true));
              }});

// The drag is driven by timers at 10 and 60 ms, so settling for 200 ms leaves 140 after the move.
// Keep this above the last timer if those times change.
VORN_GALLERY({.screen = "kit",
              .state = "reorder-drag",
              .size = {560, 460},
              .build = [](Fixture&) { return overPage(reorderPage()); },
              .settle = std::chrono::milliseconds(200)});

VORN_GALLERY({.screen = "kit", .state = "pieces", .size = {980, 760}, .build = [](Fixture&) {
                  return overPage(piecesPage());
              }});

// The navigator, with its page, has to exist first, since the sheet is presented on it. The
// entries for the other modals follow the same order.
VORN_GALLERY({.screen = "kit", .state = "bottom-sheet", .size = {1024, 768}, .build = [](Fixture&) {
                  Navigator* navigator = overPage(settingsPage());
                  BottomSheet::present(navigator, new SampleSheet);
                  return navigator;
              }});

// An action needs only its label; the fields left out keep their defaults. The first action names
// the normal style explicitly because its third field can only be reached by filling the second.
VORN_GALLERY({.screen = "kit", .state = "action-sheet", .size = {820, 700}, .build = [](Fixture&) {
                  Navigator* navigator = overPage(settingsPage());
                  ActionSheet::present(navigator, QObject::tr("Station Theme"),
                                       QObject::tr("Applies to this device only."),
                                       {{QObject::tr("Default \u2014 Core (Winter Wonderland)"),
                                         ActionStyle::normal, true},
                                        {QObject::tr("Winter Wonderland")},
                                        {QObject::tr("Candy Cane")},
                                        {QObject::tr("Remove Theme"), ActionStyle::destructive}});
                  return navigator;
              }});

VORN_GALLERY({.screen = "kit", .state = "dialog", .size = {820, 700}, .build = [](Fixture&) {
                  Navigator* navigator = overPage(settingsPage());
                  Dialog::present(navigator, QObject::tr("Cancel Registration"),
                                  QObject::tr("Cancel Mary Smith's registration?"),
                                  {{QObject::tr("Keep"), ActionStyle::cancel},
                                   {QObject::tr("Cancel It"), ActionStyle::destructive}});
                  return navigator;
              }});

// Three actions with longer labels and a widget of its own between them and the text make this the
// tall case, next to the plain two-action dialog. The name label is built beforehand because it
// needs its own font and alignment.
VORN_GALLERY(
    {.screen = "kit", .state = "dialog-stacked", .size = {820, 700}, .build = [](Fixture&) {
         Navigator* navigator = overPage(settingsPage());
         auto* name = new ThemedLabel(QStringLiteral("Mary Smith"), TextRole::heading,
                                      fonts::sized(17, QFont::Bold));
         name->setAlignment(Qt::AlignCenter);
         Dialog::present(navigator, QObject::tr("Reschedule Customer"),
                         QObject::tr("This will create a new walk-in registration for "
                                     "today using their existing info."),
                         {{QObject::tr("Use Same Code")},
                          {QObject::tr("Generate New Code"), ActionStyle::normal, true},
                          {QObject::tr("Cancel"), ActionStyle::destructive}},
                         name);
         return navigator;
     }});

// The roles are swapped here: the pieces are the root page, and the settings page is pushed over
// them.
VORN_GALLERY({.screen = "kit", .state = "pushed-page", .size = {820, 600}, .build = [](Fixture&) {
                  Navigator* navigator = overPage(piecesPage());
                  navigator->push(settingsPage());
                  return navigator;
              }});

}  // namespace vorn::gallery
