/*
 * Feeds lists of registrations to a flow recorder at times set by a fake clock and checks what
 * survives in its history file. The fixture shares a temporary folder, the clock and the last list
 * polled, so a second recorder on the same path stands for a station that was restarted. Moves are
 * found by comparing one poll with the next, which is why the tests advance the clock before each
 * changed list. Writing can finish after observe returns, so a test that reads the file while its
 * recorder lives calls waitForSaves first.
 */
#include "services/flow_recorder.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

Registration guest(qint64 id, const char* status)
{
    return Registration::fromJson(Json{{"id", id}, {"status", status}});
}

class FlowRecorderTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("flow_history.json")); }

    // Five guests through check-in a minute apart, three more waiting.
    void busyMorning(FlowRecorder& recorder)
    {
        QList<Registration> day;
        for (qint64 id = 1; id <= 8; ++id) {
            day.append(guest(id, "registered"));
        }
        recorder.observe(day);
        for (qint64 id = 1; id <= 8; ++id) {
            clock.current = clock.current.addSecs(3);
            day[id - 1] = guest(id, "checked_in");
            recorder.observe(day);
        }
        for (qint64 id = 1; id <= 5; ++id) {
            // Twenty polls of 3 s make the minute between two moves. Guest 1 is checked in 3 s
            // after the start, guest 8 after 24 s, and guest 1 leaves at 24 + 60 = 84 s.
            for (int poll = 0; poll < 20; ++poll) {
                clock.current = clock.current.addSecs(3);
                recorder.observe(day);
            }
            day[id - 1] = guest(id, "elf_processed");
            recorder.observe(day);
        }
        // Kept so that a test can go on from the last poll, in which guests 6 to 8 are still
        // checked in.
        today = day;
    }

    QTemporaryDir dir;
    FakeClock clock;
    QList<Registration> today;
};

TEST_F(FlowRecorderTest, ARestartedStationKeepsTheDaysHistory)
{
    FlowFigures before;
    {
        // There is no flush or waitForSaves in this scope: destroying the recorder must leave a
        // complete file for the next one.
        FlowRecorder recorder(path(), clock);
        busyMorning(recorder);
        before = recorder.figures();
        ASSERT_TRUE(before.stages[0].enoughData());
    }
    ASSERT_TRUE(QFile::exists(path()));
    FlowRecorder restarted(path(), clock);
    EXPECT_EQ(restarted.figures(), before);
    EXPECT_EQ(restarted.model().visits(FlowStage::checkedIn).size(), 5u);

    // Back within seconds: the next move is timed as if the station had not gone.
    clock.current = clock.current.addSecs(3);
    // Index 5 is guest 6, whose check-in was seen by the first recorder alone. entrySeen below
    // holds only if that entry came back from the file.
    today[5] = guest(6, "elf_processed");
    restarted.observe(today);
    ASSERT_EQ(restarted.model().visits(FlowStage::checkedIn).size(), 6u);
    EXPECT_TRUE(restarted.model().visits(FlowStage::checkedIn).back().entrySeen);
}

TEST_F(FlowRecorderTest, SavesWhilePollsComeInNotAtEveryPoll)
{
    // Saves are at least 15 s apart. The first poll is written at once, the move at 3 s is held
    // back, and the poll at 3 + 15 = 18 s writes it although its list brings no news.
    FlowRecorder recorder(path(), clock, std::chrono::seconds(15));
    recorder.observe({guest(1, "checked_in")});
    recorder.waitForSaves();
    ASSERT_TRUE(QFile::exists(path()));
    const auto savedText = [this] {
        QFile file(path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    const QByteArray first = savedText();
    clock.current = clock.current.addSecs(3);
    recorder.observe({guest(1, "elf_processed")});
    recorder.waitForSaves();
    EXPECT_EQ(savedText(), first) << "three seconds later: not written again yet";
    clock.current = clock.current.addSecs(15);
    recorder.observe({guest(1, "elf_processed")});
    recorder.waitForSaves();
    const std::optional<FlowModel> saved = FlowModel::fromJson(savedText());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->visits(FlowStage::checkedIn).size(), 1u);
}

TEST_F(FlowRecorderTest, AnUnusableFileStartsTheDayEmpty)
{
    // Both models are well formed and hold the same sighting. Yesterday's is refused whole for its
    // day, today's after being cut to 40 bytes.
    FlowModel yesterday;
    yesterday.observe(clock.current.addDays(-1),
                      std::vector<FlowSighting>{{1, FlowPlace::checkedIn}});
    FlowModel ofToday;
    ofToday.observe(clock.current.addSecs(-60),
                    std::vector<FlowSighting>{{1, FlowPlace::checkedIn}});
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"corrupt", "{\"version\":1,\"day\":"},
        {"binary", QByteArray("\x00\xff\x10", 3)},
        {"another day", yesterday.toJson()},
        {"cut short", ofToday.toJson().left(40)},
    };
    for (const auto& [name, text] : cases) {
        QFile::remove(path());
        {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        FlowRecorder recorder(path(), clock);
        EXPECT_FALSE(recorder.model().lastPoll()) << name;
        EXPECT_FALSE(recorder.figures().observing) << name;
        // And it records the new day over the old file.
        recorder.observe({guest(1, "checked_in")});
        recorder.flush();
        recorder.waitForSaves();
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<FlowModel> saved = FlowModel::fromJson(file.readAll());
        ASSERT_TRUE(saved) << name;
        EXPECT_EQ(saved->day(), clock.current.date()) << name;
    }
}

TEST_F(FlowRecorderTest, AWriteCutShortIsNotTheHistory)
{
    {
        QFile leftover(path() + QStringLiteral(".saving"));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("{\"version\":1,");
    }
    FlowRecorder recorder(path(), clock);
    EXPECT_FALSE(recorder.model().lastPoll());
    // Nothing but the constructor has had the chance to remove the leftover.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".saving")));
}

}  // namespace
