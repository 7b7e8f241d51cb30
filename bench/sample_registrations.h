#pragma once

// A Core's answer of `count` registrations of a busy day, as bytes; the last one's
// first name carries `changedName`, so that two answers can differ in one guest.

#include "json/json_readers.h"

#include <QByteArray>

#include <string>

namespace vorn::bench {

inline QByteArray registrations(int count, int changedName)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i) {
        Json r = Json::object();
        r["id"] = i;
        r["confirmation_code"] = "VR-" + std::to_string(100000 + i);
        r["first_name"] = i == count ? "Changed" + std::to_string(changedName) : "Élodie";
        r["last_name"] = "Nguyễn";
        r["email"] = "guest" + std::to_string(i) + "@example.org";
        r["phone"] = "+1 555 0100";
        r["status"] = "checked_in";
        r["station"] = "camera";
        r["queue_position"] = i;
        r["children_count"] = i % 4;
        r["created_at"] = "2026-12-17T10:15:00";
        r["checked_in_at"] = "2026-12-17T10:20:00";
        r["notes"] = "Allergic to nothing; loves reindeer.";
        r["package_name"] = "Classic";
        list.push_back(std::move(r));
    }
    const std::string text = list.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace vorn::bench
