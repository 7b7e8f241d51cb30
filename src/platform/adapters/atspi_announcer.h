#pragma once

#include <QString>

class QWidget;

namespace vorn {

// Speaks `text` for `widget` the way AT-SPI readers (Orca 45 and later) present an
// announcement: the "Announcement" object event, sent on the accessibility bus
// connection of Qt's own AT-SPI bridge, whose objects readers know; the widget is
// the event's source. Qt 6.4's bridge passes no announcement or alert on by itself.
// Does nothing where no bridge is connected (no reader, or not Linux).
void announceOnAtSpi(QWidget* widget, const QString& text);

}  // namespace vorn
