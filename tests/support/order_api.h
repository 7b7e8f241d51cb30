#pragma once

// A RecordingApi that also answers what the customer data panel, its order
// sections and the entitlements desk ask, as each test scripts it.

#include "recording_api.h"

#include <QHash>

namespace vorn::test {

class OrderApi : public RecordingApi {
public:
    using RecordingApi::RecordingApi;

    // Orders by registration id; an id without one has no order. `orderFails`
    // makes the read fail as an unreachable Core would.
    QHash<qint64, PreBookOrder> orders;
    bool orderFails = false;
    int orderReads = 0;
    struct Selection {
        qint64 id = 0;
        std::optional<qint64> packageId;
        AddonQuantities addons;
        bool operator==(const Selection&) const = default;
    };
    QList<Selection> selections;

    FieldConfig fields;
    bool fieldsFail = false;
    bool updatesFail = false;  // registration updates fail without an answer

    // Entitlement answers; none makes the request fail without an answer.
    std::optional<Entitlements> counts = Entitlements{};
    std::optional<Entitlements> addAnswer = Entitlements{};
    QList<QString> countReads;
    struct Addition {
        QString code;
        qint64 amount = 0;
        bool operator==(const Addition&) const = default;
    };
    QList<Addition> additions;

    Handoff handoff;
    QList<QString> handoffStations;

    QCoro::Task<std::optional<PreBookOrder>> getOrder(qint64 id) override
    {
        ++orderReads;
        if (orderFails) {
            throw TransportError("the Core cannot be reached");
        }
        if (!orders.contains(id)) {
            co_return std::nullopt;
        }
        co_return orders.value(id);
    }

    QCoro::Task<bool> setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                          AddonQuantities addons) override
    {
        selections.append({id, packageId, addons});
        orders.remove(id);
        co_return true;
    }

    QCoro::Task<FieldConfig> getConfigFields() override
    {
        if (fieldsFail) {
            throw TransportError("the Core cannot be reached");
        }
        co_return FieldConfig(fields);
    }

    QCoro::Task<std::optional<Registration>> updateRegistration(qint64 id, Json body) override
    {
        auto recorded = RecordingApi::updateRegistration(id, std::move(body));
        std::optional<Registration> answer = co_await std::move(recorded);
        if (updatesFail) {
            throw TransportError("the Core cannot be reached");
        }
        co_return answer;
    }

    QCoro::Task<Entitlements> getEntitlements(QString code) override
    {
        countReads.append(code);
        if (!counts) {
            throw TransportError("the Core cannot be reached");
        }
        co_return Entitlements(*counts);
    }

    QCoro::Task<Entitlements> addEntitlements(QString code, qint64 amount) override
    {
        additions.append({code, amount});
        if (!addAnswer) {
            throw TransportError("the Core cannot be reached");
        }
        co_return Entitlements(*addAnswer);
    }

    QCoro::Task<Handoff> getLatestHandoff(QString station) override
    {
        handoffStations.append(station);
        co_return Handoff(handoff);
    }
};

}  // namespace vorn::test
