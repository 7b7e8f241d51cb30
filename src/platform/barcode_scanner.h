#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace vorn {

// A native channel to a barcode scanner, where the platform has one. `scan()`
// answers with what was read, or none when nothing was scanned (cancelled, or the
// native side reported an error). Any other failure is thrown.
class BarcodeScanner {
public:
    virtual ~BarcodeScanner() = default;
    virtual QCoro::Task<std::optional<QString>> scan() = 0;
};

}  // namespace vorn
