#pragma once

#include <string_view>

namespace dialogue {

// Of the destinations of an entry, only those of the highest level with a valid one are followed.
enum class ConditionPriority { Low = 0, BelowNormal = 1, Normal = 2, AboveNormal = 3, High = 4 };

// Normal for an empty or unknown text.
inline ConditionPriority ParseConditionPriority(std::string_view text)
{
    if (text == "Low")
        return ConditionPriority::Low;
    if (text == "BelowNormal")
        return ConditionPriority::BelowNormal;
    if (text == "AboveNormal")
        return ConditionPriority::AboveNormal;
    if (text == "High")
        return ConditionPriority::High;
    return ConditionPriority::Normal;
}

} // namespace dialogue
