#pragma once

#include <QString>

namespace vorn {

// The code inside what a barcode scanner read. Printed tickets often carry a
// link whose last path segment is the code (".../r/ABC123"); that segment is
// taken. A link that ends in a slash, or anything that is not a link with a
// path, is taken whole, trimmed.
QString extractCode(const QString& scanned);

}  // namespace vorn
