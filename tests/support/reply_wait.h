#pragma once

#include <QNetworkReply>
#include <QTest>

namespace vorn::test {

// Runs the event loop until `reply` has finished; false when it has not within
// `timeoutMs` (its peer in a test always ends it long before).
inline bool waitForReply(QNetworkReply* reply, int timeoutMs = 20000)
{
    return QTest::qWaitFor([reply] { return reply->isFinished(); }, timeoutMs);
}

}  // namespace vorn::test
