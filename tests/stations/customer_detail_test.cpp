// The customer detail page: which details it lists, its header, and its actions,
// which run and close the page at once.

#include "kit/button.h"
#include "kit/list_row.h"
#include "kit/pill.h"
#include "kit/themed_label.h"
#include "kit/themed_list_section.h"
#include "qt_printers.h"
#include "station_fixture.h"
#include "widgets/customer_detail_model.h"
#include "widgets/customer_detail_sheet.h"

using namespace vorn;
using namespace vorn::test;

namespace {

QStringList titles(const QList<DetailRow>& rows)
{
    QStringList out;
    for (const DetailRow& row : rows) {
        out.append(row.title);
    }
    return out;
}

// Gives the value of the first row with this title. A missing row yields a marker text and not an
// empty string, so a row left out can be told from a row with an empty value.
QString value(const QList<DetailRow>& rows, const QString& title)
{
    for (const DetailRow& row : rows) {
        if (row.title == title) {
            return row.value;
        }
    }
    return QStringLiteral("<none>");
}

TEST(DetailRows, OnlyPresentValuesInTheirOrder)
{
    Registration r;
    EXPECT_TRUE(detailRows(r).isEmpty());

    r.email = QStringLiteral("ana@example.com");
    r.phone = QString();  // present but empty: no row
    r.childName = QStringLiteral("Leo; Mia");
    r.groupSize = 3;
    r.reservationTime = QStringLiteral("2025-12-15T14:00:00");
    r.bookingTable = QStringLiteral("12");
    r.amountPrepaid = 25;
    r.promoCode = QStringLiteral(" XMAS ");
    // Promo code and savings share the Promo row. " XMAS " is trimmed, "xmas" is dropped as the
    // same code in another case, and ELF10 is appended, which gives "XMAS, ELF10".
    r.savings = {Saving{QStringLiteral("xmas")}, Saving{QStringLiteral("ELF10")}};
    r.postalCode = QStringLiteral("90210");
    r.notes = QStringLiteral("Loves reindeer");
    const QList<DetailRow> rows = detailRows(r);
    EXPECT_EQ(titles(rows),
              (QStringList{"Email", "Children", "Group Size", "Reservation", "Table", "Prepaid",
                           "Promo", "Postal Code", "Notes"}));
    EXPECT_EQ(value(rows, "Group Size"), QStringLiteral("3"));
    EXPECT_EQ(value(rows, "Prepaid"), QStringLiteral("$25.00"));
    EXPECT_EQ(value(rows, "Promo"), QStringLiteral("XMAS, ELF10"));
    EXPECT_EQ(value(rows, "Reservation"), QStringLiteral("2025-12-15T14:00:00")) << "as stored";

    // A group of one and a prepaid amount of zero are treated like absent values and lose their
    // rows.
    r.groupSize = 1;
    r.amountPrepaid = 0;
    EXPECT_EQ(value(detailRows(r), "Group Size"), QStringLiteral("<none>"));
    EXPECT_EQ(value(detailRows(r), "Prepaid"), QStringLiteral("<none>"));
}

TEST(Initials, FirstCharacterOfEachNamePresent)
{
    EXPECT_EQ(initialsOf(QStringLiteral("Ana"), QStringLiteral("Berg")), QStringLiteral("AB"));
    EXPECT_EQ(initialsOf(QStringLiteral("Ana"), QString()), QStringLiteral("A"));
    EXPECT_EQ(initialsOf(QString(), QString()), QString());
    // In a QString this character takes two UTF-16 units, so taking only the first unit would
    // leave half a surrogate pair. The second initial also shows that lower case is kept.
    EXPECT_EQ(initialsOf(QStringLiteral("\U0001F385x"), QStringLiteral("b")),
              QStringLiteral("\U0001F385b"))
        << "a character outside the basic plane stays whole";
}

TEST(StatusTint, KnownStagesAndGreyForOthers)
{
    EXPECT_EQ(statusTint(QStringLiteral("checked_in")), Tint::blue);
    EXPECT_EQ(statusTint(QStringLiteral("cancelled")), Tint::red);
    EXPECT_EQ(statusTint(QStringLiteral("no_show")), Tint::gray);
    EXPECT_EQ(statusTint(QStringLiteral("paused")), Tint::gray);
}

class DetailSheetTest : public StationTest {};

TEST_F(DetailSheetTest, TestCustomerShowsNoCodeAndNoActionsNoButtons)
{
    Registration r = person(3, QStringLiteral("Ana"), QStringLiteral("Berg"));
    r.code = QStringLiteral("__TEST__");
    r.statusDisplay = QStringLiteral("With Santa");
    // The sheet is neither pushed nor shown. Its constructor builds the contents, so they can be
    // read straight away.
    CustomerDetailSheet sheet(r, {});
    EXPECT_TRUE(sheet.actionButtons().isEmpty());
    EXPECT_EQ(sheet.statusPill()->text(), QStringLiteral("With Santa"));
    EXPECT_EQ(sheet.detailsSection(), nullptr) << "nothing to list";
    // All themed labels are searched, because the code must not turn up in the header either.
    for (auto* label : sheet.findChildren<ThemedLabel*>()) {
        EXPECT_NE(label->text(), QStringLiteral("__TEST__"));
    }
}

TEST_F(DetailSheetTest, ActionRunsAndClosesThePage)
{
    // The base widget is not counted by depth(), which is why the depth is 0 again once the sheet
    // has closed.
    auto* base = open(new QWidget);
    Q_UNUSED(base);
    Registration r = person(3, QStringLiteral("Ana"), QStringLiteral("Berg"));
    r.groupSize = 3;
    int runs = 0;
    auto* sheet = new CustomerDetailSheet(
        r, {{QStringLiteral("Done"), QColor(Qt::green), [&runs] { ++runs; }}});
    navigator->push(sheet);
    settle();
    ASSERT_EQ(sheet->actionButtons().size(), 1);
    EXPECT_EQ(sheet->actionButtons()[0]->accessibleName(), QStringLiteral("Done for Ana Berg"))
        << "told apart from the bar's Done";
    EXPECT_EQ(sheet->statusPill()->text(), QStringLiteral("Checked In"));
    ASSERT_NE(sheet->detailsSection(), nullptr);
    auto* groupRow = qobject_cast<ListRow*>(sheet->detailsSection()->row(0));
    ASSERT_NE(groupRow, nullptr);
    EXPECT_EQ(groupRow->title(), QStringLiteral("Group Size"));
    EXPECT_EQ(groupRow->value(), QStringLiteral("3"));

    // There is no settle() between the click and the checks: the action must have run and the page
    // must be off the navigator by the time the click returns.
    QTest::mouseClick(sheet->actionButtons()[0], Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(navigator->depth(), 0) << "closed at once";
}

TEST_F(DetailSheetTest, AddedSectionsFollowTheDetailsInTheirOrder)
{
    Registration r = person(3, QStringLiteral("Ana"), QStringLiteral("Berg"));
    r.groupSize = 3;
    auto* first = new QWidget;
    auto* second = new QWidget;
    // A bare widget has no size hint. The fixed heights give both sections room, so that their top
    // edges differ and the strict comparisons below can hold.
    first->setFixedHeight(40);
    second->setFixedHeight(40);
    // The null entry between the two sections must be skipped without disturbing their order. The
    // sheet becomes the ancestor of the other two, so they are deleted with it.
    CustomerDetailSheet sheet(r, {}, {first, nullptr, second});
    sheet.resize(500, 900);
    sheet.show();
    ASSERT_NE(sheet.detailsSection(), nullptr);
    EXPECT_TRUE(sheet.isAncestorOf(first));
    EXPECT_TRUE(sheet.isAncestorOf(second));
    // Maps each top edge into the sheet's coordinates, since y() alone is relative to a widget's
    // own parent and the sections may have different ones.
    const auto top = [&](QWidget* w) { return w->mapTo(&sheet, QPoint()).y(); };
    EXPECT_LT(top(sheet.detailsSection()), top(first));
    EXPECT_LT(top(first), top(second));
}

}  // namespace
