/*
 * Maps each language value to a fixed name through a switch. The views refer to string literals,
 * so they stay valid for the whole run and need no owner.
 */
#include "services/localization/SystemLanguage.h"

std::string_view SystemLanguageName(SystemLanguage language)
{
    switch (language) {
    case SystemLanguage::Unknown:
        return "Unknown";
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case SystemLanguage::Japanese:
        return "Japanese";
    case SystemLanguage::Korean:
        return "Korean";
    case SystemLanguage::Vietnamese:
        return "Vietnamese";
    case SystemLanguage::Thai:
        return "Thai";
    case SystemLanguage::Indonesian:
        return "Indonesian";
    }
    // Reached by a value outside the enumerators, such as one cast from 99.
    return "Unknown";
}
