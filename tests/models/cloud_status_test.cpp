/*
 * Checks two ways of reading the cloud connection: a JSON block decoded into a CloudStatus, and a
 * failed HTTP answer turned into a CloudUnavailableException. The status tests pass JSON text
 * through cloud() and compare times with instants built by utc(). Only a missing or non-text state
 * refuses a status; other fields fall back to their defaults. From there the tests follow a status
 * into the banner text and into hashed sets. The exception tests cover answers with usable,
 * partial and unreadable bodies, then the ready-made instances that need no response.
 */
#include "models/cloud_status.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include <unordered_set>

using namespace vorn;

namespace {

std::optional<CloudStatus> cloud(std::string_view text)
{
    return CloudStatus::fromJson(json::parse(text));
}

// The fixed day matches the JSON stamps below, so a test only has to name the UTC hour and minute.
QDateTime utc(int h, int m)
{
    return QDateTime(QDate(2026, 12, 16), QTime(h, m), Qt::UTC);
}

TEST(CloudStatus, NeedsAnObjectWithATextState)
{
    // Each text is valid JSON, so the refusal comes from fromJson and not from the parser. The
    // first one holds a good object, but inside a list, which is not unwrapped.
    for (const char* text : {R"([{"state": "connected"}])", R"({})", R"({"state": 1})",
                             R"({"state": null})", R"("connected")", R"(null)"}) {
        EXPECT_FALSE(cloud(text)) << text;
    }
}

TEST(CloudStatus, States)
{
    // Wire names match exactly, including case: "not_set_up" is known while "notSetUp" is not. A
    // name outside the list maps to unknown instead of failing, so a status with an unfamiliar
    // state can still be decoded.
    const std::vector<std::pair<const char*, CloudState>> cases = {
        {"connected", CloudState::connected}, {"reconnecting", CloudState::reconnecting},
        {"offline", CloudState::offline},     {"paused", CloudState::paused},
        {"not_set_up", CloudState::notSetUp}, {"Connected", CloudState::unknown},
        {"notSetUp", CloudState::unknown},    {"", CloudState::unknown},
    };
    for (const auto& [wire, state] : cases) {
        EXPECT_EQ(cloudStateFromWire(QString::fromUtf8(wire)), state) << wire;
    }
}

TEST(CloudStatus, EveryOtherFieldIsLenient)
{
    // The offsets differ on purpose: 10:00-05:00 and 16:00+01:00 are both 15:00 UTC, and the .250
    // must survive as 250 milliseconds.
    const auto full = cloud(R"({"state": "offline", "message": "Router down",
        "last_sync_at": "2026-12-16T10:00:00-05:00", "last_schedule_at": "2026-12-16T14:30:00Z",
        "offline_since": "2026-12-16T15:01:00.250+00:00", "failures": 2.9,
        "last_error": "timeout", "checked_at": "2026-12-16T16:00:00+01:00"})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->state, CloudState::offline);
    EXPECT_EQ(full->message, "Router down");
    EXPECT_EQ(full->lastSyncAt, utc(15, 0));
    // QDateTime equality compares instants, so the line above would also pass for a time still
    // held with its -05:00 offset. This checks that it was converted to UTC.
    EXPECT_EQ(full->lastSyncAt->timeSpec(), Qt::UTC);
    EXPECT_EQ(full->lastScheduleAt, utc(14, 30));
    EXPECT_EQ(full->offlineSince, utc(15, 1).addMSecs(250));
    // A fractional count is cut, not rounded: 2.9 gives 2.
    EXPECT_EQ(full->failures, 2);
    EXPECT_EQ(full->lastError, "timeout");
    EXPECT_EQ(full->checkedAt, utc(15, 0));

    // Apart from state, each field here has a type or text that can't be used. Each must end as if
    // it were absent, which the comparison with a status holding only its state proves in one
    // step.
    const auto odd = cloud(R"({"state": "connected", "message": 5, "last_sync_at": "yesterday",
        "last_schedule_at": 1765900000, "offline_since": null, "failures": "2",
        "last_error": false, "checked_at": ["2026-12-16T10:00:00Z"]})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(*odd, CloudStatus{.state = CloudState::connected});
    // Cutting goes toward zero, so -1.5 gives -1 and not -2. A number too large for an integer,
    // such as 1e300, counts as 0.
    EXPECT_EQ(cloud(R"({"state": "paused", "failures": -1.5})")->failures, -1);
    EXPECT_EQ(cloud(R"({"state": "paused", "failures": 1e300})")->failures, 0);
}

TEST(CloudStatus, FromStatusReadsTheCloudBlock)
{
    // fromStatus looks only under "cloud" and ignores neighbours such as event_name. No block, a
    // block that is not an object, or an answer that is itself a list gives no status.
    const Json answer = json::parse(R"({"event_name": "Winter", "cloud": {"state": "paused"}})");
    EXPECT_EQ(CloudStatus::fromStatus(answer)->state, CloudState::paused);
    EXPECT_FALSE(CloudStatus::fromStatus(json::parse(R"({"event_name": "Winter"})")));
    EXPECT_FALSE(CloudStatus::fromStatus(json::parse(R"({"cloud": "offline"})")));
    EXPECT_FALSE(CloudStatus::fromStatus(json::parse(R"([1])")));
}

TEST(CloudStatus, BannerText)
{
    const QString offline = QString::fromUtf8(
        "This station can’t reach Mirandel — online bookings made recently may not show here.");
    const QString reconnecting = QString::fromUtf8("Reconnecting to Mirandel…");
    // A message of spaces counts as none, so the fixed offline sentence is shown. A real message
    // replaces that sentence, with its outer spaces removed.
    EXPECT_EQ(cloud(R"({"state": "offline", "message": "   "})")->bannerText(), offline);
    EXPECT_EQ(cloud(R"({"state": "offline", "message": " Wi-Fi down "})")->bannerText(),
              "Wi-Fi down");
    EXPECT_EQ(cloud(R"({"state": "reconnecting"})")->bannerText(), reconnecting);
    // An unknown state shares the reconnecting text, so an unfamiliar name from the wire still
    // gives a readable banner.
    EXPECT_EQ(cloud(R"({"state": "bogus"})")->bannerText(), reconnecting);
}

TEST(CloudStatus, EqualityAndHashCoverEveryField)
{
    const auto base = cloud(R"({"state": "offline", "message": "m",
        "last_sync_at": "2026-12-16T10:00:00Z", "failures": 3, "last_error": "e",
        "checked_at": "2026-12-16T10:00:00Z"})");
    ASSERT_TRUE(base);
    // The same instants written with another offset are the same status.
    const auto sameInstants = cloud(R"({"state": "offline", "message": "m",
        "last_sync_at": "2026-12-16T05:00:00-05:00", "failures": 3.2, "last_error": "e",
        "checked_at": "2026-12-16T11:00:00+01:00"})");
    // Equal values must hash equally or the sets below would keep duplicates. The failures match
    // too, since 3.2 is cut to 3.
    EXPECT_EQ(*base, *sameInstants);
    EXPECT_EQ(qHash(*base), qHash(*sameInstants));
    EXPECT_EQ(std::hash<CloudStatus>{}(*base), std::hash<CloudStatus>{}(*sameInstants));

    // Each entry alters one field of a copy. The base has no lastScheduleAt or offlineSince, so
    // setting them tests absent against present. lastError appears twice because a missing error
    // and an empty one are different values. A field added to CloudStatus needs its own entry
    // here, as nothing else in this test would notice it.
    const std::vector<std::function<void(CloudStatus&)>> changes = {
        [](CloudStatus& s) { s.state = CloudState::paused; },
        [](CloudStatus& s) { s.message = "n"; },
        [](CloudStatus& s) { s.lastSyncAt.reset(); },
        [](CloudStatus& s) { s.lastScheduleAt = utc(9, 0); },
        [](CloudStatus& s) { s.offlineSince = utc(9, 0); },
        [](CloudStatus& s) { s.failures = 4; },
        [](CloudStatus& s) { s.lastError.reset(); },
        [](CloudStatus& s) { s.lastError = ""; },
        [](CloudStatus& s) { s.checkedAt = s.checkedAt->addSecs(1); },
    };
    QSet<CloudStatus> seen = {*base};
    std::unordered_set<CloudStatus> stdSeen = {*base};
    for (size_t i = 0; i < changes.size(); ++i) {
        CloudStatus changed = *base;
        changes[i](changed);
        EXPECT_NE(changed, *base) << i;
        // Unequal values may share a hash in general, so this asks more than a set needs: it shows
        // that the changed field feeds the hash.
        EXPECT_NE(qHash(changed), qHash(*base)) << i;
        seen.insert(changed);
        stdSeen.insert(changed);
    }
    // Nine changes plus the base make ten entries, which also proves that the changed copies
    // differ from one another, not just from the base.
    EXPECT_EQ(seen.size(), qsizetype(changes.size() + 1));
    EXPECT_EQ(stdSeen.size(), changes.size() + 1);
}

// One HTTP answer and what the exception built from it must carry. An empty reason means the body
// gave no usable one.
struct RefusalCase {
    int status;
    const char* body;
    const char* error;
    const char* message;  // nullptr: couldNotCheck of the status
    std::optional<QString> reason;
    bool hasCloud;
};

TEST(CloudUnavailable, FromResponse)
{
    // The error code and message of a 503 are used only when the message has text. A blank message
    // drops even a valid "cloud_offline" and gives "http_503", while an empty error beside a good
    // message replaces the code alone. The 500 row ignores its message but still reads its cloud
    // block. Bodies that are not JSON objects must give the fallback, not a parse error.
    const std::vector<RefusalCase> cases = {
        {503, R"({"error": "cloud_offline", "message": "  Mirandel is down. ", "reason": "dns",
                  "cloud": {"state": "offline"}})",
         "cloud_offline", "Mirandel is down.", QStringLiteral("dns"), true},
        {503, R"({"message": "Try later", "error": "", "reason": 4})", "http_503", "Try later",
         std::nullopt, false},
        {503, R"({"message": "   ", "error": "cloud_offline"})", "http_503", nullptr, std::nullopt,
         false},
        {503, R"({"message": 7})", "http_503", nullptr, std::nullopt, false},
        {503, "Service Unavailable", "http_503", nullptr, std::nullopt, false},
        {500, R"({"message": "boom", "cloud": {"state": "reconnecting"}})", "http_500", nullptr,
         std::nullopt, true},
        {404, "", "http_404", nullptr, std::nullopt, false},
        {502, R"(["not", "an", "object"])", "http_502", nullptr, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto e = CloudUnavailableException::fromResponse(c.status, QByteArray(c.body));
        EXPECT_EQ(e.error(), c.error) << c.body;
        const QString message = c.message ? QString::fromUtf8(c.message)
                                          : CloudUnavailableException::couldNotCheck(c.status);
        EXPECT_EQ(e.message(), message) << c.body;
        EXPECT_EQ(e.reason(), c.reason) << c.body;
        EXPECT_EQ(e.cloud().has_value(), c.hasCloud) << c.body;
        // what() has to return the same message as UTF-8 bytes, since handlers that know only
        // std::exception see nothing else.
        EXPECT_EQ(QString::fromUtf8(e.what()), message);
    }
    EXPECT_EQ(CloudUnavailableException::couldNotCheck(503),
              QString::fromUtf8("Couldn’t check Mirandel for this booking (error 503), so it may "
                                "still exist — check the customer’s confirmation email."));
}

TEST(CloudUnavailable, FixedInstances)
{
    // Unlike couldNotCheck(503), this text carries no error number, because the fault lies in the
    // answer's content and not in its status.
    const auto bad = CloudUnavailableException::badAnswer();
    EXPECT_EQ(bad.error(), "bad_answer");
    EXPECT_EQ(bad.message(),
              QString::fromUtf8("Couldn’t check Mirandel for this booking, so it may still exist "
                                "— check the customer’s confirmation email."));
    const auto unreachable = CloudUnavailableException::coreUnreachable();
    EXPECT_EQ(unreachable.error(), "core_unreachable");
    EXPECT_EQ(unreachable.message(),
              QString::fromUtf8("No local match, and this device couldn’t reach the venue’s Mac. "
                                "Check the Wi-Fi and try again."));
    // The caller supplies this message, and it must reach what() unchanged.
    const auto pairing = CloudUnavailableException::pairingRequired("This device must be paired.");
    EXPECT_EQ(pairing.error(), "pairing_required");
    EXPECT_STREQ(pairing.what(), "This device must be paired.");
    EXPECT_FALSE(pairing.cloud());

    try {
        // Catching by base reference keeps the thrown object whole, so what() still gives the
        // derived class's message.
        throw CloudUnavailableException::coreUnreachable();
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), unreachable.message());
    }
}

}  // namespace
