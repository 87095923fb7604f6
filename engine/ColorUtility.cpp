/*
 * Reads colours from text and writes them as hex digits. ParseHtml does the reading and gives no
 * value for bad text; TryParseHtmlString wraps it for callers with an out parameter. The writers
 * go through Color32, so channels are clamped and rounded to bytes before printing.
 */
#include "engine/ColorUtility.h"

#include <array>
#include <cstdio>
#include <utility>

namespace engine {

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // The parser takes a negative digit as the sign to refuse the whole text.
    return -1;
}
} // namespace

std::optional<Color> ColorUtility::ParseHtml(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, Color>, 11> kNamed{{
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"clear", {0, 0, 0, 0}},
    }};
    if (text.empty())
        return std::nullopt;
    // Names are compared exactly, so "Red" is not found.
    if (text.front() != '#') {
        for (auto& [name, colour] : kNamed)
            if (name == text)
                return colour;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    std::array<int, 8> d{};
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i)
        if ((d[i] = HexDigit(hex[i])) < 0)
            return std::nullopt;
    // Alpha stays at this 1 when the text has three or six digits.
    std::array<float, 4> c{0, 0, 0, 1};
    // A short digit stands for itself doubled, and 17 is 16 + 1: F gives 15 * 17 = 255, and 8
    // gives 136, the same as 88.
    if (hex.size() <= 4) {
        for (size_t i = 0; i < hex.size(); ++i)
            c[i] = static_cast<float>(d[i] * 17) / 255.0f;
    } else {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            c[i] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& out)
{
    auto parsed = ParseHtml(text);
    if (parsed)
        out = *parsed;
    return parsed.has_value();
}

std::string ColorUtility::ToHtmlStringRGB(const Color& c)
{
    auto b = Color32::From(c);
    // Six digits and the closing null take 7 bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", b.r, b.g, b.b);
    return buf;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& c)
{
    auto b = Color32::From(c);
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", b.r, b.g, b.b, b.a);
    return buf;
}

} // namespace engine
