#pragma once

#include "kit/themed_label.h"

namespace vorn {

// The title over a grouped list section: upper case, 13, in the palette's
// secondary text colour, inset to line up with the rows' text.
class SectionHeader : public ThemedLabel {
    Q_OBJECT
public:
    explicit SectionHeader(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return title_; }

private:
    QString title_;
};

}  // namespace vorn
