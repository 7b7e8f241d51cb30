#include "services/api_service.h"

#include "platform/clock.h"

namespace vorn {

ApiService::ApiService(QString baseUrl, std::optional<QString> token, const Clock& clock)
    : clock_(clock), baseUrl_(std::move(baseUrl)), token_(std::move(token))
{
}

ApiService::~ApiService() = default;

QString ApiService::todayDateString() const
{
    const QDate d = clock_.now().toLocalTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace vorn
