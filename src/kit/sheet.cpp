/*
 * Delivers the first result, then emits finished(); finished_ is set before both, so a repeated
 * call does nothing.
 */
#include "kit/sheet.h"

namespace vorn {

Sheet::Sheet(QWidget* parent) : QWidget(parent) {}

Sheet::~Sheet()
{
    if (completion_) {
        completion_->complete();
    }
}

void Sheet::finishWith(std::any result)
{
    if (finished_) {
        return;
    }
    finished_ = true;
    if (completion_) {
        completion_->complete(std::move(result));
    }
    Q_EMIT finished();
}

}  // namespace vorn
