/*
 * Reads a pre-booked order and its packages from JSON, the order handing each package entry to the
 * item reader.
 */
#include "models/pre_book_order.h"

namespace vorn {

using namespace json;

namespace {

// An absent number gives 0.0, so a missing price cannot be told from a free item.
double lenientNumber(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    return v ? asDouble(*v) : 0.0;
}

}  // namespace

PreBookItem PreBookItem::fromJson(const Json& object)
{
    requireObject(object, "pre-booked item");
    PreBookItem i;
    i.title = textOr(object, "title", {});
    i.price = lenientNumber(object, "price");
    i.isAddon = boolOr(object, "is_addon", i.isAddon);
    i.quantity = truncatedOr(object, "quantity", i.quantity);
    return i;
}

PreBookOrder PreBookOrder::fromJson(const Json& object)
{
    requireObject(object, "pre-booked order");
    PreBookOrder o;
    // Called only for its check: the order must carry an id, but the value is not kept.
    requiredTruncated(object, "id");
    o.orderStatus = truncatedOr(object, "order_status", o.orderStatus);
    o.total = lenientNumber(object, "total");
    o.packages = listOf<PreBookItem>(object, "packages", &PreBookItem::fromJson);
    return o;
}

}  // namespace vorn
