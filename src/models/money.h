#pragma once

#include <QString>

namespace vorn {

// Money as the app shows it everywhere: "$" and exactly two decimals ($12.50).
inline QString formatMoney(double amount)
{
    return QStringLiteral("$") + QString::number(amount, 'f', 2);
}

}  // namespace vorn
