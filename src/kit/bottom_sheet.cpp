/*
 * Hosts a caller's content in a scrolling panel at the bottom edge of the window. present()
 * attaches the completion, builds the modal and opens it; the content's finished signal later
 * closes it. Layout requests from the content run the geometry again, so the panel follows its
 * height.
 */
#include "kit/bottom_sheet.h"

#include "kit/kit_style.h"
#include "kit/rounded_panel.h"
#include "kit/scroll_view.h"
#include "kit/sheet_grabber.h"

#include <QEvent>
#include <QVBoxLayout>

namespace vorn {

namespace {
constexpr double kRadius = 12;
constexpr double kMaxHeight = 0.9;
}  // namespace

BottomSheet::BottomSheet(Sheet* content)
    : Modal(Entrance::slideUp, new RoundedPanel(RoundedPanel::Fill::background, kRadius)),
      content_(content),
      scroll_(new ScrollView(content))
{
    static_cast<RoundedPanel*>(panel())->setRoundedBottom(false);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SheetGrabber);
    layout->addWidget(scroll_);
    // Tab goes round the sheet's controls, and the view scrolls each into sight;
    // a stop on the view itself would show nothing focused.
    scroll_->setFocusPolicy(Qt::NoFocus);
    content_->installEventFilter(this);
    connect(content_, &Sheet::finished, this, &BottomSheet::closeModal);
}

BottomSheet* BottomSheet::present(QWidget* context, Sheet* content, detail::Completion* completion)
{
    content->attach(completion);
    auto* sheet = new BottomSheet(content);
    sheet->open(context);
    return sheet;
}

void BottomSheet::dismiss()
{
    // Closing is left to the content: the modal goes away on its finished signal.
    content_->dismiss();
}

int BottomSheet::contentHeight(int width) const
{
    // The largest wins, so a minimum height set on the content holds even when its layout wants
    // less.
    return std::max({kit::heightFor(content_, width), content_->minimumSizeHint().height(),
                     content_->minimumHeight()});
}

QRect BottomSheet::panelGeometry(const QRect& area) const
{
    const int width = std::min(area.width(), kit::sheetMaxWidth);
    const int wanted = SheetGrabber::totalHeight + contentHeight(width);
    // In an area 800 high the panel stops at 720, grabber included; the rest scrolls.
    const int height = std::min(wanted, static_cast<int>(area.height() * kMaxHeight));
    // QRect::bottom() is top + height - 1, hence the + 1 to sit flush. An area 1000 wide leaves
    // 180 on either side.
    return {area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height};
}

QWidget* BottomSheet::initialFocus() const
{
    return content_->initialFocus();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The content grew or shrank (loading done, an error line shown): fit again.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        relayout();
    }
    return Modal::eventFilter(watched, event);
}

}  // namespace vorn
