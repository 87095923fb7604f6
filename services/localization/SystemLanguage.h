#pragma once

#include <string_view>

// The device's system-language values that the language list can name.
enum class SystemLanguage {
    Unknown,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Korean,
    Vietnamese,
    Thai,
    Indonesian,
};

// The value's name, as the logs print it.
std::string_view SystemLanguageName(SystemLanguage);
