#include "models/lookup_query.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct IdentifierCase {
    const char* text;
    bool identifier;
};

class IdentifierTest : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(IdentifierTest, Classifies)
{
    EXPECT_EQ(isIdentifier(QString::fromUtf8(GetParam().text)), GetParam().identifier)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Queries, IdentifierTest,
    ::testing::Values(
        // Codes: letters and digits only, six or more, with a digit.
        IdentifierCase{"ABC123", true}, IdentifierCase{"abc123", true},
        IdentifierCase{"ABCDEF", false},     // no digit
        IdentifierCase{"AB 12345", false},   // a space, and only five digits
        IdentifierCase{"AB123", false},      // five characters
        IdentifierCase{"MRD-4821", false},   // a hyphen is neither letter nor digit
        IdentifierCase{"ÄBC123", false},     // letters are ASCII letters
        IdentifierCase{"  ABC123  ", true},  // trimmed first
        // E-mail addresses and phone numbers, however they are written.
        IdentifierCase{"ana@example.com", true}, IdentifierCase{"a@b", true},
        IdentifierCase{"5550102233", true}, IdentifierCase{"(555) 010-2233", true},
        IdentifierCase{"555 010 223", false},  // nine digits and spaces: a name search
        // Two characters or fewer are never identifiers, not even an at sign.
        IdentifierCase{"a@", false}, IdentifierCase{"12", false}, IdentifierCase{"  a  ", false},
        IdentifierCase{"", false},
        // Names.
        IdentifierCase{"Ana Berg", false}, IdentifierCase{"whitfield", false}));

}  // namespace
