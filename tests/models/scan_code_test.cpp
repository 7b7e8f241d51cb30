#include "models/scan_code.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct ScanCase {
    const char* scanned;
    const char* code;
};

class ExtractCodeTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ExtractCodeTest, FindsTheCode)
{
    EXPECT_EQ(extractCode(QString::fromUtf8(GetParam().scanned)), QString::fromUtf8(GetParam().code))
        << GetParam().scanned;
}

INSTANTIATE_TEST_SUITE_P(
    Scans, ExtractCodeTest,
    ::testing::Values(
        // A link: its last path segment, whatever follows it.
        ScanCase{"https://tickets.example.com/r/ABC123", "ABC123"},
        ScanCase{"https://tickets.example.com/ABC123?utm=qr#top", "ABC123"},
        ScanCase{"  https://tickets.example.com/r/ABC123\n", "ABC123"},
        ScanCase{"https://tickets.example.com/r/AB%20C1", "AB C1"},  // decoded
        ScanCase{"vorn:ABC123", "ABC123"},                           // a scheme without host
        // A link ending in a slash, or without a path: the whole text, trimmed.
        ScanCase{"https://tickets.example.com/r/", "https://tickets.example.com/r/"},
        ScanCase{" https://tickets.example.com/ ", "https://tickets.example.com/"},
        ScanCase{"https://tickets.example.com", "https://tickets.example.com"},
        ScanCase{"https://tickets.example.com?code=ABC123",
                 "https://tickets.example.com?code=ABC123"},
        // Plain codes and text without a scheme.
        ScanCase{"ABC123", "ABC123"}, ScanCase{"  ABC123\t", "ABC123"},
        ScanCase{"MRD-4821", "MRD-4821"}, ScanCase{"r/ABC123", "r/ABC123"},
        ScanCase{"/r/ABC123", "/r/ABC123"},
        // Blanks.
        ScanCase{"", ""}, ScanCase{"   \n", ""}));

}  // namespace
