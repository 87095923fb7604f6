#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace roleplay {

// How a screen reads the node code in an entry title: the first code of its list that the title
// contains (or starts with) wins, so the order is part of the data.
enum class CodeMatch { Contains, StartsWith };

struct NodeCodeOrder {
    CodeMatch match;
    std::span<const std::string_view> codes;

    // The first code of the order that the title holds, case-sensitive; none when no code fits.
    std::optional<std::string_view> Classify(std::string_view title) const;
};

namespace codes {
inline constexpr std::string_view kSession[] = {"E", "N", "I", "CR", "PC", "UC", "FB", "GZ", "START"};
inline constexpr std::string_view kSingleCustomer[] = {"IN", "GZ", "Interaction", "CR",
                                                       "FB", "HC", "MC",          "TR"};
inline constexpr std::string_view kMission[] = {"SM", "CR", "OR", "DTP", "PI", "CBD", "FC", "E"};
} // namespace codes

// The session role-play's lines, the single-customer role-play's lines and the mission
// conversation's entries.
inline constexpr NodeCodeOrder kSessionCodes{CodeMatch::Contains, codes::kSession};
inline constexpr NodeCodeOrder kSingleCustomerCodes{CodeMatch::Contains, codes::kSingleCustomer};
inline constexpr NodeCodeOrder kMissionCodes{CodeMatch::StartsWith, codes::kMission};

} // namespace roleplay
