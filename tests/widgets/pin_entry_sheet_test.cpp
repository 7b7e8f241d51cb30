// The station PIN sheet: the Core's check is asked only for a typed PIN, a refusal
// keeps the sheet and the text, and only a confirmed PIN answers true.

#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "kit_fixture.h"
#include "qt_printers.h"
#include "widgets/pin_entry_sheet.h"

#include <QCoroSignal>

namespace vorn::test {
namespace {

// Holds the Core's answer until the test lets it through.
class Gate : public QObject {
    Q_OBJECT
public:
    // Resumes a check that is already waiting. A signal is not remembered, so opening the gate
    // before the check waits on it has no effect.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

class PinEntrySheetTest : public KitTest {
protected:
    PinEntrySheetTest() { openWindow({900, 700}); }

    // The Core's side of the check: accepts "2468", after the gate opens when held.
    static QCoro::Task<bool> verify(PinEntrySheetTest* test, QString pin)
    {
        // Noted before any waiting, so a test can count the questions while the answer is still
        // held back. The PIN is taken by value because it must outlive the pause below.
        test->asked.append(pin);
        if (test->hold) {
            co_await qCoro(&test->gate, &Gate::opened);
        }
        // Compared exactly, so " 2468 " would be refused here; trimming is left to the sheet.
        co_return pin == QStringLiteral("2468");
    }

    QCoro::Task<bool> ask()
    {
        // The lambda is not a coroutine itself but passes its values on to verify. A coroutine
        // lambda would reach its captures through the lambda object, which may be gone by the time
        // it resumes.
        PinCheck check = [this](QString pin) { return verify(this, std::move(pin)); };
        return PinEntrySheet::show(base, std::move(check), QStringLiteral("Enable Emergency Ops"),
                                   QStringLiteral("Enter the station PIN to enable Emergency "
                                                  "Operations."));
    }

    PinEntrySheet* sheet() const
    {
        // Null when no overlay is open or the top one is not a PIN sheet, which is how tests see
        // that the sheet has closed.
        auto* modal = qobject_cast<BottomSheet*>(navigator->overlay()->top());
        return modal ? qobject_cast<PinEntrySheet*>(modal->content()) : nullptr;
    }

    void type(const QString& text)
    {
        // Cleared first, because a refused PIN stays in the field and the new digits would be
        // added to it.
        sheet()->pinField()->clear();
        QTest::keyClicks(sheet()->pinField(), text);
    }

    QString error() const
    {
        // Asks whether the label itself is hidden within the sheet, whatever the state of the
        // window. A hidden label counts as no error, even if it still holds an old text.
        return sheet()->errorLabel()->isVisibleTo(sheet()) ? sheet()->errorLabel()->text()
                                                           : QString();
    }

    QStringList asked;
    bool hold = false;
    Gate gate;
};

TEST_F(PinEntrySheetTest, ShowsTheCallersTextsAndHidesThePin)
{
    auto task = ask();
    settle();
    ASSERT_NE(sheet(), nullptr);
    QStringList texts;
    for (ThemedLabel* label : sheet()->findChildren<ThemedLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains("Confirm Access"));
    EXPECT_TRUE(texts.contains("Enable Emergency Ops"));
    EXPECT_TRUE(texts.contains("Enter the station PIN to enable Emergency Operations."));
    EXPECT_EQ(sheet()->pinField()->placeholderText(), "Station PIN");
    EXPECT_EQ(sheet()->pinField()->echoMode(), QLineEdit::Password);
    // The field has the focus from the start, so the PIN can be typed without a tap.
    EXPECT_EQ(QApplication::focusWidget(), sheet()->pinField());
    QTest::mouseClick(sheet()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(QCoro::waitFor(task));
}

TEST_F(PinEntrySheetTest, ABlankPinIsRefusedWithoutAskingTheCore)
{
    auto task = ask();
    settle();
    // Spaces alone are as good as nothing typed. Both ways to submit are tried, Return and the
    // button, and neither may reach the check.
    type(QStringLiteral("   "));
    QTest::keyClick(sheet()->pinField(), Qt::Key_Return);
    EXPECT_EQ(error(), "Enter the station PIN.");
    EXPECT_TRUE(asked.isEmpty());
    QTest::mouseClick(sheet()->okButton(), Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty());
    press(Qt::Key_Escape);
    EXPECT_FALSE(QCoro::waitFor(task));
}

TEST_F(PinEntrySheetTest, AWrongPinKeepsTheTextAndTheRightOneConfirmsOnce)
{
    // Held, so that the sheet stays in its verifying state long enough to be looked at and pressed
    // again.
    hold = true;
    auto task = ask();
    settle();
    type(QStringLiteral("1111"));
    QTest::keyClick(sheet()->pinField(), Qt::Key_Return);
    EXPECT_TRUE(sheet()->isVerifying());
    EXPECT_FALSE(sheet()->okButton()->isEnabled());
    // Pressing again while the Core is asked sends nothing more.
    QTest::keyClick(sheet()->pinField(), Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{"1111"});
    gate.open();
    // The check resumes when the gate opens; settling lets its answer reach the sheet before the
    // error is read.
    settle();
    EXPECT_EQ(error(), "Incorrect PIN. Try again.");
    EXPECT_EQ(sheet()->pinField()->text(), "1111");
    EXPECT_TRUE(sheet()->okButton()->isEnabled());

    hold = false;
    type(QStringLiteral(" 2468 "));
    QTest::mouseClick(sheet()->okButton(), Qt::LeftButton);
    EXPECT_TRUE(QCoro::waitFor(task));
    EXPECT_EQ(asked, (QStringList{"1111", "2468"})) << "sent trimmed, once";
    settle();
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(PinEntrySheetTest, DismissedWhileTheCoreIsAskedAnswersFalse)
{
    // Even the right PIN is used here, so a false answer can come only from the dismissal and not
    // from the check.
    hold = true;
    auto task = ask();
    settle();
    type(QStringLiteral("2468"));
    QTest::keyClick(sheet()->pinField(), Qt::Key_Return);
    // A tap on the dimmed window around the sheet.
    QTest::mouseClick(navigator->overlay()->top(), Qt::LeftButton, {}, QPoint(5, 5));
    // The gate is still closed, so the task must end without waiting for the check.
    EXPECT_FALSE(QCoro::waitFor(task));
    settle();
    // The Core's late yes finds no sheet and changes nothing.
    gate.open();
    // The check was left paused and now returns true to a sheet that has been dismissed. Running
    // the events here gives any late use of that sheet the chance to show.
    settle();
    EXPECT_EQ(sheet(), nullptr);
}

}  // namespace
}  // namespace vorn::test

#include "pin_entry_sheet_test.moc"
