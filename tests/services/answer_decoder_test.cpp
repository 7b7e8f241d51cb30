// The decoder reads answers away from the UI thread without changing what callers
// see: the same records, the same failures, in the same order; and a polled answer
// that did not change is not read again.

#include "services/answer_decoder.h"
#include "services/backend_errors.h"

#include "json/json_value.h"
#include "run_task.h"

#include <QCoroTask>
#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using namespace vorn;
using namespace vorn::test;

namespace {

// A body read on the caller's thread, and one large enough for the worker.
QByteArray body(bool large, char fill = 'a')
{
    return QByteArray(large ? AnswerDecoder::inlineLimit * 2 : 16, fill);
}

// A "record" per byte value, so that different bodies give different lists.
std::function<QList<int>(const QByteArray&)> counting(std::shared_ptr<std::atomic<int>> reads)
{
    return [reads](const QByteArray& bytes) {
        ++*reads;
        return QList<int>{int(bytes.size()), int(bytes.front())};
    };
}

class AnswerDecoderTest : public ::testing::TestWithParam<bool> {};

TEST_P(AnswerDecoderTest, ASameAnswerGivesBackTheSharedRecordsUnread)
{
    AnswerDecoder decoder;
    auto reads = std::make_shared<std::atomic<int>>(0);
    const QList<int> first = runTask(decoder.decode(QStringLiteral("/q"), body(GetParam()), counting(reads)));
    const QList<int> again = runTask(decoder.decode(QStringLiteral("/q"), body(GetParam()), counting(reads)));
    EXPECT_EQ(*reads, 1);
    EXPECT_TRUE(again.isSharedWith(first));

    const QList<int> other =
        runTask(decoder.decode(QStringLiteral("/q"), body(GetParam(), 'b'), counting(reads)));
    EXPECT_EQ(*reads, 2);
    EXPECT_NE(other, first);

    // Each polled request remembers its own answer; unkeyed reads remember nothing.
    runTask(decoder.decode(QStringLiteral("/r"), body(GetParam(), 'b'), counting(reads)));
    EXPECT_EQ(*reads, 3);
    runTask(decoder.decode(QString(), body(GetParam()), counting(reads)));
    runTask(decoder.decode(QString(), body(GetParam()), counting(reads)));
    EXPECT_EQ(*reads, 5);
}

struct Thrower {
    const char* name;
    std::function<void()> raise;
    std::function<bool(std::exception_ptr)> isIt;
};

template <class E>
bool is(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

TEST_P(AnswerDecoderTest, AFailureReachesTheCallerAsThrownAndIsNotRemembered)
{
    const std::vector<Thrower> throwers = {
        {"JsonError", [] { throw JsonError("bad"); }, is<JsonError>},
        {"TransportError", [] { throw TransportError("gone"); }, is<TransportError>},
        {"PairingRequired", [] { throw PairingRequiredException(QStringLiteral("pair")); },
         is<PairingRequiredException>},
    };
    for (const Thrower& t : throwers) {
        SCOPED_TRACE(t.name);
        AnswerDecoder decoder;
        std::function<QList<int>(const QByteArray&)> failing = [&t](const QByteArray&) {
            t.raise();
            return QList<int>();
        };
        std::exception_ptr caught;
        try {
            runTask(decoder.decode(QStringLiteral("/q"), body(GetParam()), failing));
        } catch (...) {
            caught = std::current_exception();
        }
        ASSERT_TRUE(caught);
        EXPECT_TRUE(t.isIt(caught));

        auto reads = std::make_shared<std::atomic<int>>(0);
        runTask(decoder.decode(QStringLiteral("/q"), body(GetParam()), counting(reads)));
        EXPECT_EQ(*reads, 1) << "the same body after a failure is read again";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnswerDecoderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Large" : "Small"; });

QCoro::Task<> decodeInto(AnswerDecoder& decoder, QByteArray bytes, int index, QList<int>* order)
{
    std::function<int(const QByteArray&)> read = [](const QByteArray& b) { return int(b.size()); };
    auto decoded = decoder.decode(QString(), std::move(bytes), std::move(read));
    co_await std::move(decoded);
    order->append(index);
}

// The records the caller gets are held by nobody else but the decoder's memory of
// a polled answer: a copy kept elsewhere on the UI thread (say, in a finished
// future) would be the last to go when the caller replaces them, freeing a season's
// list there.
TEST(AnswerDecoderHoldTest, TheCallerHoldsTheRecordsAlone)
{
    AnswerDecoder decoder;
    auto reads = std::make_shared<std::atomic<int>>(0);
    // At once: nothing on this thread lets go of a copy later.
    QList<int> unkeyed = runTask(decoder.decode(QString(), body(true), counting(reads)));
    EXPECT_TRUE(unkeyed.isDetached());

    QList<int> polled = runTask(decoder.decode(QStringLiteral("/q"), body(true), counting(reads)));
    QList<int> next =
        runTask(decoder.decode(QStringLiteral("/q"), body(true, 'b'), counting(reads)));
    // The worker that compared the two lets go of the one before when it ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return polled.isDetached(); }, 3000))
        << "the answer before is forgotten once the next one came";
    EXPECT_FALSE(next.isDetached()) << "the last answer is remembered";
}

TEST(AnswerDecoderOrderTest, AnswersComeBackInTheOrderTheyCame)
{
    // A large body first, then small ones that would be read sooner if any of them
    // could overtake it.
    AnswerDecoder decoder;
    QList<int> order;
    std::vector<QCoro::Task<>> tasks;
    tasks.push_back(decodeInto(decoder, QByteArray(AnswerDecoder::inlineLimit * 64, 'x'), 0, &order));
    for (int i = 1; i < 6; ++i) {
        tasks.push_back(decodeInto(decoder, QByteArray(8, 'y'), i, &order));
    }
    for (auto& task : tasks) {
        runTask(std::move(task));
    }
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3, 4, 5}));
}

TEST(AnswerDecoderLifetimeTest, ADecoderGoneWhileReadingLeavesTheReadToFinish)
{
    auto decoder = std::make_unique<AnswerDecoder>();
    auto reads = std::make_shared<std::atomic<int>>(0);
    auto pending = decoder->decode(QStringLiteral("/q"), body(true), counting(reads));
    decoder.reset();
    const QList<int> records = runTask(std::move(pending));
    EXPECT_EQ(records, (QList<int>{int(AnswerDecoder::inlineLimit * 2), int('a')}));
}

}  // namespace
