#pragma once

#include <string>
#include <string_view>

class StringHelper {
public:
    // A new random UUID as lower-case text.
    static std::string Token();
    // Upper-cases the first character and each character that follows a blank; a character after
    // such an upper-cased one is copied as it is, even when it is a blank.
    static std::string Capitaline(std::string_view unformatString);
};
