/*
 * Checks a JSON text once in full, then finds values in it with quick scans that no longer look
 * for errors. CheckedValue has to succeed first: SkipString, SkipValue, Elements and MemberIndex
 * rely on closed quotes and matched brackets, and mostly read on without testing for the end.
 * Values travel as Spans into the caller's text, and characters are copied only when Unescaped or
 * ScalarTree is asked for a value, or when a key contains escapes. Checking and reading share
 * ScanNumber and NumberTree, so a number is judged in the same form it is later read in.
 */
#include "platform/json/detail/TextScan.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::json::detail {

namespace {

// JSON's four blanks only; isspace would also take a form feed or a vertical tab.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

// Gives -1 for fewer than four characters or for one that is no hex digit. "00e9" gives 14 * 16 +
// 9 = 233.
int Hex4(const char* p, const char* end)
{
    if (end - p < 4)
        return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// A text starting at its opening quote; the end after its closing quote, or null.
const char* CheckString(const char* p, const char* end)
{
    ++p;
    while (p < end) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control
        // characters.
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"')
            return p + 1;
        if (c == '\\') {
            if (++p >= end)
                return nullptr;
            switch (*p) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                ++p;
                continue;
            case 'u': {
                const int unit = Hex4(p + 1, end);
                if (unit < 0)
                    return nullptr;
                // Passes the 'u' and its four digits.
                p += 5;
                // A low surrogate is valid only after a high one, and that case is consumed below.
                if (unit >= 0xDC00 && unit <= 0xDFFF)
                    return nullptr;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (end - p < 2 || p[0] != '\\' || p[1] != 'u')
                        return nullptr;
                    // A failed Hex4 gives -1, which the range test refuses too.
                    const int low = Hex4(p + 2, end);
                    if (low < 0xDC00 || low > 0xDFFF)
                        return nullptr;
                    p += 6;
                }
                continue;
            }
            default:
                return nullptr;
            }
        }
        if (c < 0x20)
            return nullptr;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past U+10FFFF.
        int follow = 0;
        // The bounds of the second byte only, narrowed for four lead bytes: E0 80 80 would be
        // overlong, and ED A0 80 would be the surrogate U+D800.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c == 0xE0) {
            follow = 2;
            low = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            follow = 2;
        } else if (c == 0xED) {
            follow = 2;
            high = 0x9F;
        } else if (c == 0xF0) {
            follow = 3;
            low = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            follow = 3;
        } else if (c == 0xF4) {
            follow = 3;
            high = 0x8F;
        } else {
            return nullptr;
        }
        // The lead byte and all its followers must lie before the end, which keeps the reads of
        // p[1] and beyond inside the text.
        if (end - p <= follow)
            return nullptr;
        const auto first = static_cast<unsigned char>(p[1]);
        if (first < low || first > high)
            return nullptr;
        for (int i = 2; i <= follow; ++i) {
            const auto next = static_cast<unsigned char>(p[i]);
            if (next < 0x80 || next > 0xBF)
                return nullptr;
        }
        p += follow + 1;
    }
    // The text ran out before a closing quote.
    return nullptr;
}

// The end of a number's text, or null; `integral` when it has neither fraction nor exponent.
const char* ScanNumber(const char* p, const char* end, bool& integral)
{
    if (p < end && *p == '-')
        ++p;
    if (p >= end)
        return nullptr;
    // A leading zero stands alone: for "012" the scan ends after the 0, and CheckedValue then
    // refuses the 1 that follows.
    if (*p == '0') {
        ++p;
    } else if (*p >= '1' && *p <= '9') {
        while (p < end && IsDigit(*p))
            ++p;
    } else {
        return nullptr;
    }
    integral = true;
    if (p < end && *p == '.') {
        integral = false;
        if (++p >= end || !IsDigit(*p))
            return nullptr;
        while (p < end && IsDigit(*p))
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        // An exponent makes it a double even when the value is whole: 1e2 is kept as 100.0.
        integral = false;
        if (++p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p >= end || !IsDigit(*p))
            return nullptr;
        while (p < end && IsDigit(*p))
            ++p;
    }
    return p;
}

double ReadDouble(const char* begin, const char* end)
{
    double value = 0;
    // from_chars needs no terminating NUL, so it can read straight from the text; strtod below
    // needs a copy.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc{} && ptr == end)
        return value;
    // Out of range either way: strtod tells overflow (infinite) from underflow (near zero).
    const std::string copy{begin, end};
    // 1e400 comes back infinite and is refused by CheckScalar, while 1e-400 comes back near zero
    // and is accepted.
    return std::strtod(copy.c_str(), nullptr);
}

// A number as the tree keeps it: a whole number that fits as one (negative as signed, others as
// unsigned), anything else as a double.
nlohmann::json NumberTree(const char* begin, const char* end, bool integral)
{
    // 18446744073709551615 still fits the unsigned type; one more does not, and falls through to a
    // double.
    if (integral) {
        if (*begin == '-') {
            int64_t value = 0;
            auto [ptr, ec] = std::from_chars(begin, end, value);
            if (ec == std::errc{} && ptr == end)
                return value;
        } else {
            uint64_t value = 0;
            auto [ptr, ec] = std::from_chars(begin, end, value);
            if (ec == std::errc{} && ptr == end)
                return value;
        }
    }
    return ReadDouble(begin, end);
}

bool Literal(const char*& p, const char* end, std::string_view word)
{
    // The length is compared first, so memcmp stays inside the text. p moves only on a match.
    if (static_cast<size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0)
        return false;
    p += word.size();
    return true;
}

// One plain value at p: a text, a literal or a number.
bool CheckScalar(const char*& p, const char* end)
{
    switch (*p) {
    case '"':
        // A bad string leaves p null, so the caller has to stop at once, as CheckedValue does.
        p = CheckString(p, end);
        return p != nullptr;
    case 't':
        return Literal(p, end, "true");
    case 'f':
        return Literal(p, end, "false");
    case 'n':
        return Literal(p, end, "null");
    default: {
        bool integral = true;
        const char* numberEnd = ScanNumber(p, end, integral);
        if (!numberEnd)
            return false;
        // A tree parse refuses a number too large for a double.
        if (auto number = NumberTree(p, numberEnd, integral);
            number.is_number_float() && !std::isfinite(number.get<double>()))
            return false;
        p = numberEnd;
        return true;
    }
    }
}

// A member's key and colon, at the key's opening quote.
bool CheckKey(const char*& p, const char* end)
{
    // Since a key must stand here, the comma in {"a":1,} is refused.
    if (p >= end || *p != '"' || !(p = CheckString(p, end)))
        return false;
    p = SkipBlanks(p, end);
    if (p >= end || *p != ':')
        return false;
    ++p;
    return true;
}

// In a checked text: the end of the text value at p.
const char* SkipString(const char* p, const char* end)
{
    ++p;
    for (;;) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
        size_t backslashes = 0;
        // An odd run of backslashes before a quote means the quote is escaped. In "a\"" the first
        // inner quote has one, so the search goes on; in "a\\" the quote has two and closes the
        // text. Counting stops at p, which lies just after the opening quote or an escaped one.
        for (const char* q = quote; q > p && q[-1] == '\\'; --q)
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote + 1;
        p = quote + 1;
    }
}

// In a checked text: the end of the value at p.
const char* SkipValue(const char* p, const char* end)
{
    if (*p == '"')
        return SkipString(p, end);
    if (*p == '{' || *p == '[') {
        // One counter serves both kinds of bracket, because CheckedValue has already matched them
        // by kind.
        size_t depth = 0;
        for (;;) {
            const char c = *p;
            // Strings are passed whole, so a bracket inside one, as in ["]"], is not counted.
            if (c == '"') {
                p = SkipString(p, end);
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return p + 1;
            }
            ++p;
        }
    }
    // A number or literal runs up to the first blank, comma, closing bracket or NUL.
    while (p < end && !IsBlank(*p) && *p != ',' && *p != '}' && *p != ']' && *p != '\0')
        ++p;
    return p;
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders by unsigned bytes with ASCII letters folded, a shorter text before a longer one that
// starts with it. "Ab" and "aB" compare equal, while non-ASCII letters that differ in case stay
// different.
int CompareFolded(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

// In a checked text the first character alone settles the kind.
const char* Span::KindName() const
{
    switch (*begin) {
    case '{':
        return "object";
    case '[':
        return "array";
    case '"':
        return "string";
    case 't':
    case 'f':
        return "boolean";
    case 'n':
        return "null";
    default:
        return "number";
    }
}

std::optional<Span> CheckedValue(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    // The byte-order mark is passed before the start is noted, so it is never part of the span.
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    p = SkipBlanks(p, end);
    const char* const start = p;
    const char* valueEnd = p;
    std::vector<char> open; // the containers entered, innermost last
    // True while a value is due at p, false just after one has ended, when only a comma, a closing
    // bracket or the end of the text may follow.
    bool wantValue = true;
    for (;;) {
        p = SkipBlanks(p, end);
        if (wantValue) {
            if (p >= end)
                return std::nullopt;
            const char c = *p;
            if (c == '{' || c == '[') {
                p = SkipBlanks(p + 1, end);
                // An empty container is finished here, because elsewhere a value is due after a
                // bracket or comma. That is why [] passes and [1,] fails.
                if (p < end && *p == (c == '{' ? '}' : ']')) {
                    valueEnd = ++p;
                    wantValue = false;
                    continue;
                }
                open.push_back(c);
                // In an object the key and colon are consumed at once, so the next round finds the
                // member's value just as it finds an array element.
                if (c == '{' && !CheckKey(p, end))
                    return std::nullopt;
                continue;
            }
            if (!CheckScalar(p, end))
                return std::nullopt;
            valueEnd = p;
            wantValue = false;
            continue;
        }
        if (open.empty()) {
            // A NUL byte ends the text as its end does.
            if (p != end && *p != '\0')
                return std::nullopt;
            // Ends at valueEnd rather than p, which has already moved past trailing blanks.
            return Span{start, valueEnd};
        }
        if (p >= end)
            return std::nullopt;
        if (*p == ',') {
            p = SkipBlanks(p + 1, end);
            if (open.back() == '{' && !CheckKey(p, end))
                return std::nullopt;
            wantValue = true;
            continue;
        }
        // The bracket has to match the innermost open container, so [1} is refused.
        if (*p != (open.back() == '{' ? '}' : ']'))
            return std::nullopt;
        open.pop_back();
        // The closed container is now the value just ended, so wantValue stays false and its
        // parent is looked at next.
        valueEnd = ++p;
    }
}

std::string Unescaped(Span text)
{
    const char* p = text.begin + 1;
    const char* const end = text.end - 1;
    // Without a backslash the characters between the quotes are the value, copied in one go.
    if (!std::memchr(p, '\\', static_cast<size_t>(end - p)))
        return std::string{p, end};
    std::string out;
    // Escapes only shrink: the raw size is enough.
    out.reserve(static_cast<size_t>(end - p));
    while (p < end) {
        if (*p != '\\') {
            // Copies the whole run up to the next escape instead of single characters.
            const char* next = static_cast<const char*>(std::memchr(p, '\\', static_cast<size_t>(end - p)));
            if (!next)
                next = end;
            out.append(p, next);
            p = next;
            continue;
        }
        const char c = p[1];
        p += 2;
        switch (c) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            auto code = static_cast<uint32_t>(Hex4(p, end));
            p += 4;
            if (code >= 0xD800 && code <= 0xDBFF) {
                // p stands at the second escape's backslash, so its digits start two further on.
                // The check has made sure that this escape is there.
                const auto low = static_cast<uint32_t>(Hex4(p + 2, end));
                p += 6;
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            engine::AppendUtf8(out, code);
            break;
        }
        default: // '"', '\\' and '/' stand for themselves
            out += c;
            break;
        }
    }
    return out;
}

nlohmann::json ScalarTree(Span value)
{
    switch (*value.begin) {
    case 'n':
        return nullptr;
    case 't':
        return true;
    case 'f':
        return false;
    case '"':
        return Unescaped(value);
    case '{':
        return nlohmann::json::object();
    case '[':
        return nlohmann::json::array();
    default: {
        bool integral = true;
        // Run again only to learn whether the number is integral; its end is already known from
        // the span.
        ScanNumber(value.begin, value.end, integral);
        return NumberTree(value.begin, value.end, integral);
    }
    }
}

// Starts after the opening bracket. The end lies past the closing one, so Next can always read
// that bracket.
Elements::Elements(Span array) : _at{array.begin + 1}, _end{array.end} {}

std::optional<Span> Elements::Next()
{
    _at = SkipBlanks(_at, _end);
    // Passes the comma left behind by the previous element; the first call finds none.
    if (*_at == ',')
        _at = SkipBlanks(_at + 1, _end);
    // _at stays on the bracket, so further calls give none again.
    if (*_at == ']')
        return std::nullopt;
    Span element{_at, SkipValue(_at, _end)};
    _at = element.end;
    return element;
}

MemberIndex::MemberIndex(Span object)
{
    struct Raw {
        Span key; // with its quotes
        Span value;
    };
    // Gathered first, because the number of escaped keys must be known before any view of one is
    // taken.
    std::vector<Raw> raw;
    const char* p = SkipBlanks(object.begin + 1, object.end);
    size_t escaped = 0;
    while (*p != '}') {
        Span key{p, SkipString(p, object.end)};
        p = SkipBlanks(key.end, object.end) + 1; // the colon
        p = SkipBlanks(p, object.end);
        Span value{p, SkipValue(p, object.end)};
        if (std::memchr(key.begin, '\\', static_cast<size_t>(key.end - key.begin)))
            ++escaped;
        raw.push_back({key, value});
        p = SkipBlanks(value.end, object.end);
        if (*p == ',')
            p = SkipBlanks(p + 1, object.end);
    }
    // Reserved, so that the views into these keys stay valid.
    _escapedKeys.reserve(escaped);
    _members.reserve(raw.size());
    for (const Raw& member : raw) {
        // Two less than the span's length, for the two quotes.
        std::string_view key{member.key.begin + 1,
                             static_cast<size_t>(member.key.end - member.key.begin - 2)};
        // Only a key with escapes needs text of its own; the others are views into the JSON text.
        if (key.find('\\') != std::string_view::npos)
            key = _escapedKeys.emplace_back(Unescaped(member.key));
        _members.push_back({key, member.value});
    }
    // As a tree's map holds them: in byte order, a key given twice as its last value.
    std::stable_sort(_members.begin(), _members.end(),
                     [](const Member& a, const Member& b) { return a.key < b.key; });
    // The stable sort leaves equal keys in text order. Run backwards, unique keeps the last of
    // each: a=1, a=2, b=3 leaves a=2 and b=3 in the rear slots, and the erase drops the slot
    // before them.
    auto last = std::unique(_members.rbegin(), _members.rend(),
                            [](const Member& a, const Member& b) { return a.key == b.key; });
    _members.erase(_members.begin(), last.base());
    _folded.reserve(_members.size());
    // These pointers are taken after the erase, and _members must not change from here on.
    for (const Member& member : _members)
        _folded.push_back(&member);
    // Stable, so keys that differ only in case stay in byte order, "Name" before "name"; Find
    // relies on that.
    std::stable_sort(_folded.begin(), _folded.end(),
                     [](const Member* a, const Member* b) { return CompareFolded(a->key, b->key) < 0; });
}

const Span* MemberIndex::Find(std::string_view name) const
{
    // The search works only because _folded was sorted with the same CompareFolded.
    auto it =
        std::lower_bound(_folded.begin(), _folded.end(), name, [](const Member* member, std::string_view n) {
            return CompareFolded(member->key, n) < 0;
        });
    if (it == _folded.end() || CompareFolded((*it)->key, name) != 0)
        return nullptr;
    // Walks the keys equal but for case in search of the exact spelling. With "ID" and "Id"
    // present, the name "Id" gets its own value and "id" gets that of "ID".
    for (auto same = it; same != _folded.end() && CompareFolded((*same)->key, name) == 0; ++same)
        if ((*same)->key == name)
            return &(*same)->value;
    // The pointer leads into _members and is good only while the index lives.
    return &(*it)->value;
}

} // namespace platform::json::detail
