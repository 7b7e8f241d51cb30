/*
 * Shows the title in upper case but keeps the caller's spelling in title_ and in the accessible
 * name, so title() and assistive tools get the original.
 */
#include "kit/section_header.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

namespace vorn {

SectionHeader::SectionHeader(const QString& title, QWidget* parent)
    : ThemedLabel(title.toUpper(), TextRole::secondary, fonts::sized(13), parent), title_(title)
{
    setContentsMargins(kit::rowInset, 16, kit::rowInset, 6);
    setAccessibleName(title);
}

void SectionHeader::setTitle(const QString& title)
{
    title_ = title;
    setText(title.toUpper());
    setAccessibleName(title);
}

}  // namespace vorn
