// The cards of the mode select and the start screen (modes, Cores, station jobs)
// are chosen from the keyboard as by a tap.

#include "screens/shell/mode_card.h"
#include "theme/icons.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace vorn;

namespace {

TEST(ModeCard, ReturnEnterAndSpaceChooseIt)
{
    ModeCard card(icons::wifi, Qt::blue, QStringLiteral("Santa Core"),
                  QStringLiteral("127.0.0.1:8585"));
    QSignalSpy clicked(&card, &QAbstractButton::clicked);
    card.show();
    card.setFocus();
    EXPECT_EQ(card.focusPolicy(), Qt::StrongFocus);

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    };
    const QList<Case> cases{
        {Qt::Key_Return, Qt::NoModifier, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, 1},
        {Qt::Key_Space, Qt::NoModifier, 1},
        {Qt::Key_Return, Qt::ShiftModifier, 0},
        {Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        clicked.clear();
        QTest::keyClick(&card, c.key, c.modifiers);
        EXPECT_EQ(clicked.size(), c.clicks) << c.key << " " << c.modifiers.toInt();
    }
    EXPECT_EQ(card.accessibleName(), QStringLiteral("Santa Core"));
    EXPECT_EQ(card.accessibleDescription(), QStringLiteral("127.0.0.1:8585"));
}

}  // namespace
