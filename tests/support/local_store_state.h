#pragma once

#include <QByteArray>

namespace vorn {
class LocalStore;
}

namespace vorn::test {

// A local store's whole state in one canonical text: equal states give equal bytes.
QByteArray canonicalState(const LocalStore& store);

}  // namespace vorn::test
