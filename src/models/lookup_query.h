#pragma once

#include <QString>

namespace vorn {

// Whether a search text names one person or booking by an identifier (an e-mail
// address, a phone number or a code) rather than by a name. The station search
// and the kiosk share this rule: an identifier is looked up in the cloud sooner,
// and not as a name.
bool isIdentifier(const QString& text);

}  // namespace vorn
