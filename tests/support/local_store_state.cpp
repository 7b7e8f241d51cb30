/*
 * Puts the store's objects, in the order the store hands them out, ahead of its next id and next
 * code.
 */
#include "local_store_state.h"

#include "services/local_store.h"

namespace vorn::test {

QByteArray canonicalState(const LocalStore& store)
{
    Json list = Json::array();
    for (const Json& object : store.storedObjects()) {
        list.push_back(object);
    }
    return json::dump(list) + '|' + QByteArray::number(store.nextId()) + '|' +
           QByteArray::number(store.nextCode());
}

}  // namespace vorn::test
