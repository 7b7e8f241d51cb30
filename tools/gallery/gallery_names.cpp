// Guests' names in every script a venue sees, on the queue cards the stations
// show them on: every name must be drawn, none as empty boxes.

#include "gallery.h"
#include "guest_names.h"
#include "widgets/queue_card.h"

#include <QVBoxLayout>

namespace vorn::gallery {

namespace {

QWidget* namesPage()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(QueueCard::spacing);
    int position = 1;
    for (const test::GuestName& name : test::guestNamesInEveryScript()) {
        Registration guest;
        guest.id = position;
        guest.firstName = name.first;
        guest.lastName = name.last;
        guest.code =
            QString::fromLatin1(name.script).left(3).toUpper() + QString::number(position * 7);
        guest.status = QStringLiteral("photographed");
        layout->addWidget(new QueueCard(guest, position, {}, {}, QObject::tr("Start")));
        ++position;
    }
    layout->addStretch();
    return page;
}

}  // namespace

VORN_GALLERY({.screen = "names",
              .state = "every-script",
              .size = {620, 880},
              .build = [](Fixture&) { return namesPage(); }});

}  // namespace vorn::gallery
