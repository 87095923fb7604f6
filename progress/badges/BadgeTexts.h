#pragma once

#include "platform/culture/DateTime.h"

#include <string>

namespace engine {
class Text;
}
struct BadgeData;

// The texts the badge screens compose: award dates and tier goals.
class BadgeTexts {
public:
    // The language code of the localisation table ("en-US" when none is set).
    static std::string CurrentCultureName();
    // The English weekday, ", ", the full month name of the current culture, " ", the day, ", ",
    // the year: "Tuesday, March 9, 2021".
    static std::string AwardDate(const platform::DateTime& when);
    // The long date of the culture chosen from a language code: "es-ES" for any code with "es",
    // else "zh-CN" for any with "zh", else the code itself.
    static std::string LongDateForLanguage(const platform::DateTime& when, const std::string& languageCode);
    // "{0} {1}": the localised text of the label's key, a blank, the date text.
    static std::string LabelledDate(const engine::Text* label, const std::string& date);
    // The description with every "%s" replaced by the goal of the badge's next tier ("badge_all"
    // for a goal of "-1"); an impossible tier gives an empty goal and logs "E2387482374".
    static std::string FinalizedDescription(const BadgeData& badge, const std::string& description);
    // Every occurrence of `mark` in `text` replaced by `with`.
    static std::string ReplaceAll(std::string text, const std::string& mark, const std::string& with);
};
