/*
 * Reads a colour given as a name from a fixed table or as '#' with 3, 4, 6 or 8 hex digits. Both
 * routes build a 32-bit word with red in the top byte and alpha in the lowest, which FromWord
 * turns into four floats from 0 to 1. Text that fits neither route gives nullopt.
 */
#include "platform/culture/HtmlColor.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Named {
    std::string_view name;
    uint32_t rgba;
};

// Names must be lower case here, because EqualsIgnoringCase folds only its first argument.
constexpr std::array<Named, 23> Names{{
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},    {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF},  {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},  {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},   {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
}};

Rgba FromWord(uint32_t rgba)
{
    // 0xFFA500FF gives 1.0, about 0.647, 0.0 and 1.0.
    return Rgba{static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
                static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != b[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<Rgba> HtmlColor::Parse(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() != '#') {
        for (auto& named : Names) {
            if (EqualsIgnoringCase(text, named.name))
                return FromWord(named.rgba);
        }
        return std::nullopt;
    }
    text.remove_prefix(1);
    uint32_t word = 0;
    // Checking the digits before the length lets the short forms below call HexDigit again without
    // meeting -1. Past eight digits the top bits fall out of the word, but the switch refuses
    // those lengths.
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        word = word << 4 | static_cast<uint32_t>(digit);
    }
    switch (text.size()) {
    case 3: // RGB: each digit doubled
    case 4: {
        // "#F80" grows to FF, 88, 00 and, with the alpha added, 0xFF8800FF. In "#F808" the fourth
        // digit supplies the alpha, 88.
        uint32_t expanded = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            uint32_t d = static_cast<uint32_t>(HexDigit(text[i]));
            expanded = expanded << 8 | (d << 4 | d);
        }
        return FromWord(text.size() == 3 ? expanded << 8 | 0xFF : expanded);
    }
    case 6:
        // Six digits carry no alpha, so full opacity is appended.
        return FromWord(word << 8 | 0xFF);
    case 8:
        return FromWord(word);
    default:
        return std::nullopt;
    }
}

} // namespace platform
