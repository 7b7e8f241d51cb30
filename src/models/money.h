#pragma once

#include <QString>

#include <cmath>

namespace vorn {

// An amount of money in whole cents: totals are added up in cents so that no
// floating-point remainder ever shows in a price.
using Cents = qint64;

// The nearest whole number of cents to a price as the Core sends it.
inline Cents toCents(double amount)
{
    return std::llround(amount * 100.0);
}

// Money as the app shows it everywhere: "$" and exactly two decimals ($12.50).
inline QString formatCents(Cents cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const Cents magnitude = cents < 0 ? -cents : cents;
    return sign + QStringLiteral("$") + QString::number(magnitude / 100) + u'.' +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

inline QString formatMoney(double amount)
{
    return formatCents(toCents(amount));
}

}  // namespace vorn
