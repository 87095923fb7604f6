/*
 * Writes a 64-bit integer as Chinese numerals. IntToString handles zero and the sign, AppendNumber
 * splits the magnitude at 亿 and 万, AppendGroup writes up to four digits, and ToUtf8 encodes the
 * collected text. The leading flag is passed down so that only the number's first group can
 * shorten 一十 to 十.
 */
#include "foundation/conversion/Chinese.h"

namespace Conversion {

namespace {

constexpr char32_t Digits[] = {U'零', U'一', U'二', U'三', U'四', U'五', U'六', U'七', U'八', U'九'};

// One group of four digits (1..9999). The leading group of the number writes 10..19 as 十X;
// later groups write 一十X.
void AppendGroup(std::u32string& out, uint64_t group, bool leading)
{
    static constexpr char32_t Units[] = {Chinese::Thousand, Chinese::Hundred, Chinese::Ten, 0};
    static constexpr uint64_t Scale[] = {1000, 100, 10, 1};
    bool wrote = false;
    bool pendingZero = false;
    for (int i = 0; i < 4; ++i) {
        uint64_t digit = group / Scale[i] % 10;
        if (digit == 0) {
            // A zero is held back until a later digit needs it: 1005 gives 一千零五 with one 零, and
            // 1000 gives none.
            pendingZero = wrote;
            continue;
        }
        if (pendingZero)
            out.push_back(Chinese::Zero);
        pendingZero = false;
        // 15 becomes 十五, but 115 keeps the digit, 一百一十五, because the hundred was written before
        // it.
        if (!(leading && !wrote && i == 2 && digit == 1))
            out.push_back(Digits[digit]);
        if (Units[i])
            out.push_back(Units[i]);
        wrote = true;
    }
}

void AppendNumber(std::u32string& out, uint64_t n, bool leading)
{
    const uint64_t yi = n / 100'000'000, wan = n / 10'000 % 10'000, rest = n % 10'000;
    bool wrote = false;
    if (yi > 0) {
        // The count of 亿 can itself exceed four digits, hence the recursion: 10^12 gives 10000
        // here and becomes 一万亿.
        AppendNumber(out, yi, leading);
        out.push_back(Chinese::HundredMillion);
        wrote = true;
    }
    if (wan > 0) {
        if (wrote && wan < 1000)
            out.push_back(Chinese::Zero);
        AppendGroup(out, wan, leading && !wrote);
        out.push_back(Chinese::HundredThousand);
    }
    if (rest > 0) {
        bool gap = yi > 0 && wan == 0;
        // In 100001000 the last group, 1000, is full but the 万 group is empty, so the gap adds the
        // 零: 一亿零一千.
        if ((wrote || wan > 0) && (rest < 1000 || gap))
            out.push_back(Chinese::Zero);
        AppendGroup(out, rest, leading && !wrote && wan == 0);
    }
}

std::string ToUtf8(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

char32_t Chinese::GetCharForDigit(int digit)
{
    // The remainder keeps the sign, so -13 gives -3 and then 3. Negating after the remainder
    // avoids overflow for the smallest int.
    int index = digit % 10;
    return Digits[index < 0 ? -index : index];
}

std::string Chinese::IntToString(int64_t number)
{
    if (number == 0)
        return ZeroString;
    std::u32string out;
    if (number < 0)
        out.push_back(Negative);
    // Negated as unsigned, because the magnitude of the smallest int64_t does not fit the signed
    // type.
    uint64_t n = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    AppendNumber(out, n, true);
    return ToUtf8(out);
}

} // namespace Conversion
