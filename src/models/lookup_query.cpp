#include "models/lookup_query.h"

#include <algorithm>

namespace vorn {

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

}  // namespace

bool isIdentifier(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() <= 2) {
        return false;
    }
    if (t.contains(u'@')) {
        return true;
    }
    // A phone number, however it is punctuated.
    const auto digits = std::count_if(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
    if (digits > 9) {
        return true;
    }
    if (std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isSpace(); })) {
        return false;
    }
    // A photo code or booking reference: letters and digits only, with a digit.
    return t.size() >= 6 && std::all_of(t.cbegin(), t.cend(), isAsciiLetterOrDigit) &&
           std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace vorn
