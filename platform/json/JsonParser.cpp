/*
 * Parses a JSON text in one forward pass into an nlohmann::json tree, giving a discarded value
 * when the text is malformed. Document drives the pass with its own stack of open containers
 * instead of recursion, so nesting does not deepen the call stack. It hands keys to Member and
 * plain values to Scalar, which write into the current slot and move the shared cursor past what
 * they read. The helpers report failure by returning false, and the first failure ends the parse.
 * Texts take a fast path that checks eight bytes at once and slow down for escapes and non-ASCII
 * bytes.
 */
#include "platform/json/JsonParser.h"

#include "engine/Utf8.h"
#include "platform/json/detail/TextScan.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::json {

namespace {

using Json = nlohmann::json;

// Bytes a text may hold as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainTable = [] {
    std::array<bool, 256> table{};
    // The range includes 0x7F, which JSON allows unescaped.
    for (int c = 0x20; c < 0x80; ++c)
        table[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return table;
}();

constexpr std::array<bool, 256> kBlankTable = [] {
    std::array<bool, 256> table{};
    table[' '] = table['\t'] = table['\n'] = table['\r'] = true;
    return table;
}();

// Multiplying kOnes by a byte value repeats it in all eight bytes; kHighs picks each byte's top
// bit, where the tests below leave their answer.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Whether any of the eight bytes is not plain (a quote, a backslash, a control or a non-ASCII
// byte). Exact about "any", which is all the scan needs.
inline bool AnyUnplain(uint64_t word)
{
    // Subtracting 0x20 sets the top bit of a byte below it: 0x1F becomes 0xFF, while 'A' (0x41)
    // becomes 0x21. A borrow can falsely mark the byte above, but it starts at a real hit, so the
    // answer for the whole word stays right.
    const uint64_t control = (word - 0x20 * kOnes) & ~word;
    // The XOR turns a matching byte into zero, and subtracting one from zero sets its top bit. The
    // backslash test works the same way.
    const uint64_t quote = word ^ ('"' * kOnes);
    const uint64_t backslash = word ^ ('\\' * kOnes);
    return ((control | word | ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash)) & kHighs) != 0;
}

class Reader {
public:
    explicit Reader(std::string_view text) : _p{text.data()}, _end{text.data() + text.size()} {}

    bool Document(Json& root)
    {
        // A byte-order mark may open the text.
        if (_end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0)
            _p += 3;
        // The containers still open, innermost last; `slot` is where the next value goes.
        std::vector<Json*> open;
        // Pointers in `open` stay valid while the tree grows. An array gains elements only while
        // it is the innermost open container, so the elements its growth may move are closed ones
        // that `open` does not point to; object members live in map nodes, which do not move.
        Json* slot = &root;
        for (;;) {
            SkipBlanks();
            if (_p == _end)
                return false;
            const char c = *_p;
            // Stays true for a scalar or an empty container, which are whole at once; a container
            // with content clears it so that its first value is read next.
            bool closed = true;
            if (c == '{') {
                ++_p;
                *slot = Json::object();
                SkipBlanks();
                // The empty object is settled here because Member insists on a key. That also
                // refuses a trailing comma, as in {"a":1,}.
                if (_p < _end && *_p == '}') {
                    ++_p;
                } else {
                    open.push_back(slot);
                    // The first argument binds to the object before Member redirects `slot` to the
                    // new member's value.
                    if (!Member(*slot, slot))
                        return false;
                    closed = false;
                }
            } else if (c == '[') {
                ++_p;
                *slot = Json::array();
                SkipBlanks();
                if (_p < _end && *_p == ']') {
                    ++_p;
                } else {
                    open.push_back(slot);
                    // The new element starts as null and is filled on the next round. In [1,] the
                    // slot made after the comma meets ']', which Scalar refuses.
                    slot = &slot->get_ref<Json::array_t&>().emplace_back();
                    closed = false;
                }
            } else if (!Scalar(*slot)) {
                return false;
            }
            if (!closed)
                continue;
            // After a whole value: close what ends here, then go on to the next member or element.
            for (;;) {
                SkipBlanks();
                // A zero byte ends the text as its end does (so the reference parse reads it).
                if (open.empty())
                    return _p == _end || *_p == '\0';
                if (_p == _end)
                    return false;
                Json& top = *open.back();
                // In [[1],2] the first ']' pops the inner array, the comma then adds a second slot
                // to the outer one, and the break returns to reading a value.
                const char next = *_p++;
                if (next == ',') {
                    if (top.is_array()) {
                        slot = &top.get_ref<Json::array_t&>().emplace_back();
                    } else {
                        SkipBlanks();
                        if (!Member(top, slot))
                            return false;
                    }
                    break;
                }
                // The closer must match the innermost container, so [1} fails.
                if (next != (top.is_array() ? ']' : '}'))
                    return false;
                open.pop_back();
            }
        }
    }

private:
    void SkipBlanks()
    {
        while (_p < _end && kBlankTable[static_cast<unsigned char>(*_p)])
            ++_p;
    }

    // `"key" :` of an object, its value slot (the last of repeated keys wins, as in the
    // reference parse).
    bool Member(Json& object, Json*& slot)
    {
        // Text expects the cursor on the opening quote, hence the check before the call.
        if (_p == _end || *_p != '"' || !Text(_key))
            return false;
        SkipBlanks();
        if (_p == _end || *_p != ':')
            return false;
        ++_p;
        auto& members = object.get_ref<Json::object_t&>();
        // try_emplace leaves an existing value in place, so a repeated key is reset to null and
        // its slot filled again: {"a":1,"a":2} ends with 2.
        auto [at, added] = members.try_emplace(_key);
        if (!added)
            at->second = nullptr;
        slot = &at->second;
        return true;
    }

    // Needs at least one byte at _p, which Document has checked.
    bool Scalar(Json& out)
    {
        switch (*_p) {
        case '"':
            if (!Text(_text))
                return false;
            out = _text;
            return true;
        case 't':
            return Literal("true", out, true);
        case 'f':
            return Literal("false", out, false);
        case 'n':
            return Literal("null", out, nullptr);
        default:
            return Number(out);
        }
    }

    template <class V> bool Literal(std::string_view word, Json& out, V value)
    {
        // What follows the word is not checked here: in "truex" the literal is accepted and
        // Document then refuses the 'x'.
        if (static_cast<size_t>(_end - _p) < word.size() || std::memcmp(_p, word.data(), word.size()) != 0)
            return false;
        _p += word.size();
        out = value;
        return true;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void Digits()
    {
        while (_p < _end && IsDigit(*_p))
            ++_p;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? : a whole number that fits stays one
    // (unsigned unless negative), any other is a double, which must be finite.
    bool Number(Json& out)
    {
        // The grammar is checked by hand first, since the conversion functions accept forms that
        // JSON does not; they then get exactly the bytes from start to _p.
        const char* start = _p;
        if (*_p == '-')
            ++_p;
        if (_p == _end || !IsDigit(*_p))
            return false;
        // A leading zero ends the whole part, so 01 reads as 0 and Document refuses the 1 left
        // over.
        if (*_p++ != '0')
            Digits();
        bool whole = true;
        if (_p < _end && *_p == '.') {
            ++_p;
            if (_p == _end || !IsDigit(*_p))
                return false;
            Digits();
            whole = false;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-'))
                ++_p;
            if (_p == _end || !IsDigit(*_p))
                return false;
            Digits();
            whole = false;
        }
        // A whole number too large for 64 bits falls through to the double below:
        // 18446744073709551615 stays unsigned, 18446744073709551616 becomes a double.
        if (whole) {
            if (*start == '-') {
                int64_t value = 0;
                if (std::from_chars(start, _p, value).ec == std::errc{}) {
                    out = value;
                    return true;
                }
            } else {
                uint64_t value = 0;
                if (std::from_chars(start, _p, value).ec == std::errc{}) {
                    out = value;
                    return true;
                }
            }
        }
        double value = 0;
        auto [end, ec] = std::from_chars(start, _p, value);
        // from_chars gives the same error for both extremes, so strtod tells them apart: 1e-400
        // becomes zero and passes, 1e400 becomes infinity and fails the finite check.
        if (ec == std::errc::result_out_of_range) {
            // Too small reads as the C library reads it (zero or a subnormal); too large fails below.
            const std::string copy(start, _p);
            // strtod needs a terminating zero, which the viewed text may lack, hence the copy.
            value = std::strtod(copy.c_str(), nullptr);
        } else if (ec != std::errc{} || end != _p) {
            return false;
        }
        if (!std::isfinite(value))
            return false;
        out = value;
        return true;
    }

    // A quoted text at _p, decoded into `out`.
    bool Text(std::string& out)
    {
        const char* start = ++_p;
        ScanPlain();
        // Without escapes or non-ASCII bytes the text is copied in one step; otherwise the plain
        // start is kept and the loop below continues from there.
        if (_p < _end && *_p == '"') {
            out.assign(start, _p);
            ++_p;
            return true;
        }
        out.assign(start, _p);
        while (_p < _end) {
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                ++_p;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out))
                    return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                // The byte at _p is known to be plain, so the scan advances by at least one and
                // the loop cannot stall.
                const char* run = _p;
                ScanPlain();
                out.append(run, _p);
            } else if (!Utf8(out)) {
                return false;
            }
        }
        // The input ended before the closing quote.
        return false;
    }

    void ScanPlain()
    {
        // A word is loaded only while eight bytes remain, so the read stays inside the text;
        // memcpy allows for an unaligned address.
        while (_end - _p >= 8) {
            uint64_t word;
            std::memcpy(&word, _p, sizeof word);
            if (AnyUnplain(word))
                break;
            _p += 8;
        }
        // Finds the exact stop inside a word that failed the test, and covers the last seven or
        // fewer bytes.
        while (_p < _end && kPlainTable[static_cast<unsigned char>(*_p)])
            ++_p;
    }

    bool Hex4(uint32_t& value)
    {
        if (_end - _p < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *_p++;
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
            // Each digit shifts the earlier ones up by four bits: "00e9" gives 14 * 16 + 9 = 233.
            value = value * 16 + digit;
        }
        return true;
    }

    bool Escape(std::string& out)
    {
        ++_p;
        if (_p == _end)
            return false;
        switch (*_p++) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        uint32_t code = 0;
        if (!Hex4(code))
            return false;
        if (code >= 0xDC00 && code <= 0xDFFF)
            return false; // a low surrogate alone
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u')
                return false;
            _p += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        engine::AppendUtf8(out, code);
        return true;
    }

    // One well-formed UTF-8 sequence (no overlong forms, surrogates or values past U+10FFFF).
    bool Utf8(std::string& out)
    {
        const auto lead = static_cast<unsigned char>(*_p);
        int more = 0;
        // These bounds apply to the second byte only, where four lead bytes narrow them: E0 and F0
        // to shut out overlong forms, ED surrogates, F4 values past U+10FFFF. Later bytes use the
        // full 80 to BF range.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes: with two left, a three-byte lead such as E2 fails
        // here before the loop reads past the end.
        if (_end - _p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            const auto c = static_cast<unsigned char>(_p[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
                return false;
        }
        out.append(_p, _p + more + 1);
        _p += more + 1;
        return true;
    }

    // Both point into the caller's text, which must outlive the reader.
    const char* _p;
    const char* _end;
    // Kept as members so that their memory is reused from one text to the next.
    std::string _key;
    std::string _text;
};

} // namespace

nlohmann::json JsonParser::Parse(std::string_view text)
{
    Json root;
    // A failure may leave a half-built tree in root; it is dropped, so callers get a whole
    // document or a discarded value. Empty or blank text fails too.
    if (!Reader{text}.Document(root))
        return Json(Json::value_t::discarded);
    return root;
}

} // namespace platform::json
