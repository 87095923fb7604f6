#pragma once

#include <string>
#include <string_view>

class StringExtensions {
public:
    // The localisation table's text for the key in the current language; "" when it has none.
    static std::string Localize(std::string_view key);
};
