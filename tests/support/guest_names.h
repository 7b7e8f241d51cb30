#pragma once

#include <QString>

#include <array>

namespace vorn::test {

// Guests' names in the scripts a venue's guests write, for checking that every
// one of them is drawn (no empty boxes).
struct GuestName {
    const char* script;
    QString first;
    QString last;
};

inline const std::array<GuestName, 11>& guestNamesInEveryScript()
{
    static const std::array<GuestName, 11> names{{
        {"Latin with accents", QStringLiteral("Zoë"), QStringLiteral("Ångström-Müller")},
        {"Latin with accents", QStringLiteral("Łukasz"), QStringLiteral("Żółćński Nuñez")},
        {"Greek", QStringLiteral("Αλέξανδρος"), QStringLiteral("Παπαδόπουλος")},
        {"Cyrillic", QStringLiteral("Анастасия"), QStringLiteral("Кузнецова")},
        {"Arabic", QStringLiteral("فاطمة"), QStringLiteral("الزهراء")},
        {"Hebrew", QStringLiteral("נועה"), QStringLiteral("כהן")},
        {"Chinese", QStringLiteral("李"), QStringLiteral("雷")},
        {"Japanese", QStringLiteral("さくら"), QStringLiteral("山田 カナ")},
        {"Korean", QStringLiteral("김민준"), QStringLiteral("이서연")},
        {"Emoji", QStringLiteral("Mia 🎄"), QStringLiteral("Noël 🎅🏽✨")},
        {"Mixed", QStringLiteral("Ana María"), QStringLiteral("O'Brien 王")},
    }};
    return names;
}

}  // namespace vorn::test
