#include "kit/button.h"
#include "kit/scan_burst.h"
#include "kit/text_field.h"
#include "kit_fixture.h"

#include <QSignalSpy>
#include <QVBoxLayout>

namespace vorn::test {
namespace {

constexpr int kScannerGap = 8;  // ms between a scanner's keys
constexpr int kHumanGap = 140;

// A desk-like page: the search field, a button and another input, with a burst
// reader on the field and a clock the test moves.
class ScanBurstTest : public KitTest {
protected:
    ScanBurstTest()
    {
        openWindow({500, 400});
        auto* layout = new QVBoxLayout(base);
        field = new TextField(QStringLiteral("Search"));
        button = new Button(QStringLiteral("Check In"));
        other = new TextField(QStringLiteral("Notes"));
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(other);
        settle();
        burst = new ScanBurst(navigator, field);
        burst->setClock([this] { return now; });
    }

    // Types `text` into whatever has focus (the window when nothing has), one
    // key every `gap` ms, holding Shift over capitals as scanners do.
    void type(const QString& text, int gap)
    {
        for (const QChar c : text) {
            now += gap;
            QWidget* target = focused();
            if (c.isUpper()) {
                QTest::keyPress(target, Qt::Key_Shift);
                QTest::keyClick(target, c.toLatin1(), Qt::ShiftModifier);
                QTest::keyRelease(target, Qt::Key_Shift);
            } else {
                QTest::keyClick(target, c.toLatin1());
            }
        }
    }
    void enter(int gap)
    {
        now += gap;
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    QWidget* focused() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : navigator;
    }

    qint64 now = 1000;
    TextField* field = nullptr;
    Button* button = nullptr;
    TextField* other = nullptr;
    ScanBurst* burst = nullptr;
};

TEST_F(ScanBurstTest, BurstIntoTheFieldIsAScanAndLeavesTheFieldAsItWas)
{
    field->setFocus();
    field->setText(QStringLiteral("ma"));
    QSignalSpy scanned(burst, &ScanBurst::scanned);
    QSignalSpy returned(field, &QLineEdit::returnPressed);

    type(QStringLiteral("https://x.io/r/AB12cd"), kScannerGap);
    enter(kScannerGap);

    ASSERT_EQ(scanned.size(), 1);
    EXPECT_EQ(scanned.at(0).at(0).toString(), QStringLiteral("https://x.io/r/AB12cd"));
    EXPECT_EQ(field->text(), QStringLiteral("ma"));
    EXPECT_EQ(returned.size(), 0);  // the scan's Return is not the field's
}

TEST_F(ScanBurstTest, TheSameCharactersTypedByAPersonStayInTheField)
{
    field->setFocus();
    QSignalSpy scanned(burst, &ScanBurst::scanned);
    QSignalSpy returned(field, &QLineEdit::returnPressed);

    type(QStringLiteral("AB12cd"), kHumanGap);
    enter(kScannerGap);  // even a quick Return after slow typing
    EXPECT_EQ(field->text(), QStringLiteral("AB12cd"));
    EXPECT_EQ(returned.size(), 1);

    // Slow in one place only: a burst that pauses is typing too.
    field->clear();
    type(QStringLiteral("AB1"), kScannerGap);
    type(QStringLiteral("2cd"), 60);
    enter(kScannerGap);
    EXPECT_EQ(field->text(), QStringLiteral("AB12cd"));
    EXPECT_EQ(returned.size(), 2);

    // Too short to be a code.
    field->clear();
    type(QStringLiteral("AB1"), kScannerGap);
    enter(kScannerGap);
    EXPECT_EQ(field->text(), QStringLiteral("AB1"));
    EXPECT_EQ(scanned.size(), 0);
}

TEST_F(ScanBurstTest, BurstWithoutReturnIsTyping)
{
    field->setFocus();
    QSignalSpy scanned(burst, &ScanBurst::scanned);
    type(QStringLiteral("AB12cd"), kScannerGap);
    enter(kHumanGap);  // the Return comes much later: a person pressed it
    EXPECT_EQ(scanned.size(), 0);
    EXPECT_EQ(field->text(), QStringLiteral("AB12cd"));

    // A key that is no character breaks the burst.
    field->clear();
    type(QStringLiteral("AB12"), kScannerGap);
    now += kScannerGap;
    QTest::keyClick(field, Qt::Key_Backspace);
    type(QStringLiteral("cd"), kScannerGap);
    enter(kScannerGap);
    EXPECT_EQ(scanned.size(), 0);
    EXPECT_EQ(field->text(), QStringLiteral("AB1cd"));
}

TEST_F(ScanBurstTest, BurstWithNoInputFocusedIsAScanAndPressesNothing)
{
    button->setFocus();
    QSignalSpy scanned(burst, &ScanBurst::scanned);
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    type(QStringLiteral("AB12cd"), kScannerGap);
    enter(kScannerGap);
    ASSERT_EQ(scanned.size(), 1);
    EXPECT_EQ(scanned.at(0).at(0).toString(), QStringLiteral("AB12cd"));
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_TRUE(field->text().isEmpty());

    // Typed by a person, the Return presses the focused button as usual.
    type(QStringLiteral("AB12cd"), kHumanGap);
    enter(kHumanGap);
    EXPECT_EQ(scanned.size(), 1);
    EXPECT_EQ(clicked.size(), 1);

    // Nothing focused at all: the keys go to the window.
    button->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    type(QStringLiteral("ZX98"), kScannerGap);
    enter(kScannerGap);
    ASSERT_EQ(scanned.size(), 2);
    EXPECT_EQ(scanned.at(1).at(0).toString(), QStringLiteral("ZX98"));
}

TEST_F(ScanBurstTest, AnotherInputKeepsEveryKey)
{
    other->setFocus();
    QSignalSpy scanned(burst, &ScanBurst::scanned);
    QSignalSpy returned(other, &QLineEdit::returnPressed);

    type(QStringLiteral("AB12cd"), kScannerGap);
    enter(kScannerGap);
    EXPECT_EQ(scanned.size(), 0);
    EXPECT_EQ(other->text(), QStringLiteral("AB12cd"));
    EXPECT_EQ(returned.size(), 1);
    EXPECT_TRUE(field->text().isEmpty());

    // A burst that starts elsewhere and ends in the field is not one burst.
    type(QStringLiteral("AB"), kScannerGap);
    field->setFocus();
    type(QStringLiteral("12"), kScannerGap);
    enter(kScannerGap);
    EXPECT_EQ(scanned.size(), 0);
}

}  // namespace
}  // namespace vorn::test
