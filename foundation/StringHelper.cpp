/*
 * Makes random identifiers and upper-cases the starts of words in UTF-8 text.
 */
#include "foundation/StringHelper.h"

#include "platform/culture/Uuid.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

std::string StringHelper::Token()
{
    return platform::Uuid::NewV4();
}

std::string StringHelper::Capitaline(std::string_view unformatString)
{
    // Decoded to UTF-16 so that case mapping sees characters instead of single UTF-8 bytes.
    auto text = icu::UnicodeString::fromUTF8(
        icu::StringPiece{unformatString.data(), static_cast<int32_t>(unformatString.size())});
    if (text.isEmpty())
        return {};
    icu::UnicodeString out;
    auto upper = [](char16_t c) { return static_cast<char16_t>(u_toupper(c)); };
    out.append(upper(text.charAt(0)));
    for (int32_t i = 1; i < text.length(); ++i) {
        char16_t c = text.charAt(i);
        out.append(c);
        if (c == u' ' && i + 1 < text.length()) {
            out.append(upper(text.charAt(i + 1)));
            // Steps over the character just copied, so in "a  b" the second blank is used up here
            // and the result is "A  b".
            ++i;
        }
    }
    std::string result;
    out.toUTF8String(result);
    return result;
}
