// The search index of a list finds exactly what Registration::matchesQuery finds
// one registration at a time, and the desk's also finds the sync id.

#include "models/registration_search.h"

#include <gtest/gtest.h>

#include <utility>

using namespace vorn;

namespace {

Registration person(qint64 id, const char* first, const char* last)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    return r;
}

TEST(RegistrationSearchIndex, FindsWhatMatchesQueryFinds)
{
    QList<Registration> all = {person(1, "Ann", "Lee"), person(2, "Zoë", "Ødegård"),
                               person(3, "", ""), person(4, "Bo", "Ek")};
    all[0].code = QStringLiteral("K1A");
    all[0].email = QStringLiteral("Ann.Lee@Example.org");
    all[1].phone = QStringLiteral("555-CALL");
    all[1].syncId = QStringLiteral("SYNC-9");
    all[3].code = QStringLiteral("__TEST__");
    all[3].phone = QStringLiteral("+1 555 0100");
    RegistrationSearchIndex index;
    index.index(all);
    RegistrationSearchIndex desk({.syncId = true});
    desk.index(all);
    for (const char* term :
         {"ann", "ann lee", "k1a", "example.org", "zoë ødegård", "øde", "555", "call", "555-call",
          "sync-9", " ", "lee\nk1a", "__test__", "+1 555", "x"}) {
        const QString t = QString::fromUtf8(term);
        QSet<qint64> expected;
        for (const Registration& r : std::as_const(all)) {
            if (r.matchesQuery(t)) {
                expected.insert(r.id);
            }
        }
        EXPECT_EQ(index.matchingIds(t), expected) << term;
        if (t == u"sync-9") {
            EXPECT_EQ(desk.matchingIds(t), QSet<qint64>{2}) << "the desk searches sync ids";
        }
    }
    // A list is indexed once; another list (even an equal one) is indexed anew.
    EXPECT_TRUE(index.indexes(all));
    EXPECT_FALSE(index.indexes(QList<Registration>(all.cbegin(), all.cend())));
}

}  // namespace
