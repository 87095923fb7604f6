#pragma once

#include <cstdint>
#include <string>

namespace Conversion {

// Chinese numerals.
class Chinese {
public:
    static constexpr char32_t Negative = U'负';
    static constexpr char32_t Zero = U'零';
    static constexpr char32_t One = U'一';
    static constexpr char32_t Two = U'二';
    static constexpr char32_t Three = U'三';
    static constexpr char32_t Four = U'四';
    static constexpr char32_t Five = U'五';
    static constexpr char32_t Six = U'六';
    static constexpr char32_t Seven = U'七';
    static constexpr char32_t Eight = U'八';
    static constexpr char32_t Nine = U'九';
    static constexpr char32_t Ten = U'十';
    static constexpr char32_t Hundred = U'百';
    static constexpr char32_t Thousand = U'千';
    static constexpr char32_t HundredThousand = U'万';
    static constexpr char32_t HundredMillion = U'亿';
    static constexpr const char* ZeroString = "零";

    // 0 to 99 as written ("十五", "三十五"); larger numbers with 百, 千, 万 and 亿 and one 零
    // for each run of missing digits; negative numbers start with 负. UTF-8.
    static std::string IntToString(int64_t number);
    static char32_t GetCharForDigit(int digit);
};

} // namespace Conversion
