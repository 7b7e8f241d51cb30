#pragma once

#include "services/core_session.h"
#include "services/timings.h"

#include <QCoroTask>
#include <QImage>
#include <QString>

namespace vorn {

// A package or add-on picture of the catalog: `imageUrl` (a path on the Core, or
// a full address on the Core's own origin) fetched with the device token. A
// picture elsewhere is never asked for, so the token goes to the Core alone. A
// null image when it cannot be had.
QCoro::Task<QImage> fetchCatalogImage(CoreSession session, QString imageUrl, Millis limit);

}  // namespace vorn
