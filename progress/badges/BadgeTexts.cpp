/*
 * Builds the date and goal texts of the badge screens from a badge, a date and the current
 * language. The functions keep no state, and a text that depends on the language looks it up at
 * each call.
 */
#include "progress/badges/BadgeTexts.h"

#include "engine/Debug.h"
#include "model/badges/BadgeData.h"
#include "platform/Device.h"
#include "platform/culture/Culture.h"
#include "training/TrainingText.h"

std::string BadgeTexts::CurrentCultureName()
{
    if (auto* device = platform::Device::Current())
        if (const auto& code = device->localization().CurrentLanguageCode(); !code.empty())
            return code;
    return "en-US";
}

std::string BadgeTexts::AwardDate(const platform::DateTime& when)
{
    const platform::Culture culture{CurrentCultureName()};
    // Only the month name follows the current culture; the weekday stays English and the order of
    // the parts is fixed.
    return platform::Culture::EnglishDayName(when.DayOfWeek()) + ", " + culture.MonthName(when.Month()) +
           " " + std::to_string(when.Day()) + ", " + std::to_string(when.Year());
}

std::string BadgeTexts::LongDateForLanguage(const platform::DateTime& when, const std::string& languageCode)
{
    std::string name = languageCode;
    // The match is on any position in the code and "es" is tested first, so "es-MX" becomes
    // "es-ES" and "zh-TW" becomes "zh-CN", while "fr-FR" passes unchanged.
    if (languageCode.find("es") != std::string::npos)
        name = "es-ES";
    else if (languageCode.find("zh") != std::string::npos)
        name = "zh-CN";
    return platform::Culture{name}.FormatLongDate(when);
}

std::string BadgeTexts::LabelledDate(const engine::Text* label, const std::string& date)
{
    return TrainingText::Localized(TrainingText::LabelKey(label), "") + " " + date;
}

std::string BadgeTexts::FinalizedDescription(const BadgeData& badge, const std::string& description)
{
    // At the maximum tier there is no next goal, so the last one reached is shown. With
    // CurrentTier 1, a maximum of 3 gives Tier2, but a maximum of 1 gives Tier1.
    const bool atMaximum = badge.CurrentTier == badge.MaxPossibleTier;
    std::string goal;
    switch (badge.CurrentTier) {
    case 0:
        goal = badge.Tier1;
        break;
    case 1:
        goal = atMaximum ? badge.Tier1 : badge.Tier2;
        break;
    case 2:
        goal = atMaximum ? badge.Tier2 : badge.Tier3;
        break;
    case 3:
        goal = badge.Tier3;
        break;
    default:
        engine::Debug::LogError("E2387482374: Invalid value");
        break;
    }
    if (goal == "-1")
        goal = TrainingText::Localized("badge_all", "all");
    return ReplaceAll(description, "%s", goal);
}

std::string BadgeTexts::ReplaceAll(std::string text, const std::string& mark, const std::string& with)
{
    if (mark.empty())
        return text;
    // The search resumes after the inserted text, so a replacement that contains the mark is not
    // replaced again and the loop ends.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}
