#include "models/scan_code.h"

#include <QUrl>

namespace vorn {

QString extractCode(const QString& scanned)
{
    const QString trimmed = scanned.trimmed();
    const QUrl url(trimmed);
    if (!url.isValid() || url.scheme().isEmpty()) {
        return trimmed;
    }
    QString path = url.path(QUrl::FullyDecoded);
    // An absolute path's leading slash does not begin a segment.
    if (path.startsWith(QLatin1Char('/'))) {
        path.remove(0, 1);
    }
    if (path.isEmpty()) {
        return trimmed;
    }
    const QString last = path.section(QLatin1Char('/'), -1);
    return last.isEmpty() ? trimmed : last;
}

}  // namespace vorn
