/*
 * Reads the Core's report on its cloud connection and builds the exceptions that tell the staff
 * why a booking could not be checked. A CloudStatus comes either from a status answer or from the
 * "cloud" block of a refused request, and both paths end in CloudStatus::fromJson. Its hash covers
 * the same fields as its equality. The exception factories each pair a fixed or received error
 * code with a text ready to show.
 */
#include "models/cloud_status.h"

#include <QHash>

#include <limits>

namespace vorn {

using namespace json;

CloudState cloudStateFromWire(const QString& text)
{
    // Built once, on the first call, and only read afterwards.
    static const QHash<QString, CloudState> states = {
        {QStringLiteral("connected"), CloudState::connected},
        {QStringLiteral("reconnecting"), CloudState::reconnecting},
        {QStringLiteral("offline"), CloudState::offline},
        {QStringLiteral("paused"), CloudState::paused},
        {QStringLiteral("not_set_up"), CloudState::notSetUp},
    };
    return states.value(text, CloudState::unknown);
}

std::optional<CloudStatus> CloudStatus::fromJson(const Json& value)
{
    // The state's text is the one required value. An unfamiliar text still gives a status, with
    // CloudState::unknown; a missing one gives none.
    const auto state = textIfText(given(value, "state"));
    if (!state) {
        return std::nullopt;
    }
    const auto stamp = [&](std::string_view key) { return stampIfText(given(value, key)); };
    const Json* failures = given(value, "failures");
    return CloudStatus{
        .state = cloudStateFromWire(*state),
        .message = textIfText(given(value, "message")).value_or(QString()),
        .lastSyncAt = stamp("last_sync_at"),
        .lastScheduleAt = stamp("last_schedule_at"),
        .offlineSince = stamp("offline_since"),
        .failures = failures ? truncatedNumber(*failures).value_or(0) : 0,
        .lastError = textIfText(given(value, "last_error")),
        .checkedAt = stamp("checked_at"),
    };
}

std::optional<CloudStatus> CloudStatus::fromStatus(const Json& statusAnswer)
{
    const Json* cloud = given(statusAnswer, "cloud");
    return cloud ? fromJson(*cloud) : std::nullopt;
}

// The Core's own words win unless they are blank. Without them only offline has a sentence of its
// own; the other states share the last one.
QString CloudStatus::bannerText() const
{
    const QString own = message.trimmed();
    if (!own.isEmpty()) {
        return own;
    }
    if (state == CloudState::offline) {
        return QStringLiteral(
            "This station can’t reach Mirandel — online bookings made recently may not show "
            "here.");
    }
    return QStringLiteral("Reconnecting to Mirandel…");
}

namespace {

// Stamps hash as instants, to agree with equality.
qint64 instantKey(const std::optional<QDateTime>& stamp)
{
    // The smallest qint64 stands for "no stamp", so an absent stamp does not hash like the epoch,
    // whose key is 0.
    return stamp ? stamp->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

}  // namespace

// Must cover nothing that equality ignores, or equal statuses could hash differently. For
// lastError, has_value is mixed in too, which tells an absent error from an empty one.
size_t qHash(const CloudStatus& s, size_t seed) noexcept
{
    return qHashMulti(seed, static_cast<int>(s.state), s.message, instantKey(s.lastSyncAt),
                      instantKey(s.lastScheduleAt), instantKey(s.offlineSince), s.failures,
                      s.lastError.has_value(), s.lastError.value_or(QString()),
                      instantKey(s.checkedAt));
}

// what_ copies message_, not the parameter, which has already been moved from by then. message_
// must therefore stay declared before what_.
CloudUnavailableException::CloudUnavailableException(QString error, QString message,
                                                     std::optional<QString> reason,
                                                     std::optional<CloudStatus> cloud)
    : error_(std::move(error)),
      message_(std::move(message)),
      reason_(std::move(reason)),
      cloud_(std::move(cloud)),
      what_(message_.toStdString())
{
}

CloudUnavailableException CloudUnavailableException::fromResponse(int httpStatus,
                                                                  const QByteArray& body)
{
    Json answer;
    try {
        answer = json::parse(body);
    } catch (const JsonError&) {
        // A body that is not JSON carries nothing; the status alone speaks.
    }
    const Json* cloudBlock = given(answer, "cloud");
    // Parsed ahead of the branches because both results carry it: even a refusal without a usable
    // message can bring a fresh cloud status.
    auto cloud = cloudBlock ? CloudStatus::fromJson(*cloudBlock) : std::nullopt;

    const QString message = textIfText(given(answer, "message")).value_or(QString()).trimmed();
    // A 503 with message "Try later" and no "error" gives code "http_503" and that message. A 503
    // with a blank message, or a 500 with any message, falls through to the generic text, for
    // example "http_500" with "(error 500)" in the sentence.
    if (httpStatus == 503 && !message.isEmpty()) {
        const QString error = textIfText(given(answer, "error")).value_or(QString());
        return {error.isEmpty() ? QStringLiteral("http_503") : error, message,
                textIfText(given(answer, "reason")), std::move(cloud)};
    }
    return {QStringLiteral("http_") + QString::number(httpStatus), couldNotCheck(httpStatus),
            std::nullopt, std::move(cloud)};
}

// The wording leaves open that the booking exists, since a failed check is not the same as finding
// nothing.
QString CloudUnavailableException::couldNotCheck(int httpStatus)
{
    return QStringLiteral("Couldn’t check Mirandel for this booking (error ") +
           QString::number(httpStatus) +
           QStringLiteral("), so it may still exist — check the customer’s confirmation email.");
}

// There is no failing status to quote here, so the sentence goes without the error number; reason
// and cloud stay unset, as in the two factories below.
CloudUnavailableException CloudUnavailableException::badAnswer()
{
    return {QStringLiteral("bad_answer"),
            QStringLiteral("Couldn’t check Mirandel for this booking, so it may still exist — "
                           "check the customer’s confirmation email.")};
}

CloudUnavailableException CloudUnavailableException::coreUnreachable()
{
    return {QStringLiteral("core_unreachable"),
            QStringLiteral("No local match, and this device couldn’t reach the venue’s Mac. "
                           "Check the Wi-Fi and try again.")};
}

// The message is passed on unchanged, so an empty one would leave both message() and what() empty.
CloudUnavailableException CloudUnavailableException::pairingRequired(const QString& message)
{
    return {QStringLiteral("pairing_required"), message};
}

}  // namespace vorn
