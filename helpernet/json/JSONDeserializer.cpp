/*
 * Builds a tree of JsonValue by recursive descent over one cursor, _pos. ReadValue picks a reader
 * from the first character, and ReadList and ReadMap call it again for their contents. Text and
 * token readers leave the separator unread; MoveNext then looks for the comma or closing bracket
 * and tells whether another item follows. ReadValue skips no white space, so its callers must
 * already have put _pos on the value's first character.
 */
#include "helpernet/json/JSONDeserializer.h"

#include "helpernet/json/JSON.h"
#include "helpernet/json/JsonException.h"
#include "helpernet/json/NumberFormat.h"

namespace ZarvoHelper::Net {

// The caller must pass a pos inside the text, as the first byte is read unchecked. A sequence cut
// off by the end of the text counts as no white space.
size_t JSONDeserializer::WhiteSpaceLength(std::string_view text, size_t pos)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    if (c < 0x80)
        return 0;
    if (c == 0xC2 && pos + 1 < text.size()) {
        unsigned char d = byte(pos + 1);
        return (d == 0x85 || d == 0xA0) ? 2 : 0; // next line, no-break space
    }
    if ((c == 0xE1 || c == 0xE2 || c == 0xE3) && pos + 2 < text.size()) {
        unsigned cp = ((c & 0x0F) << 12) | ((byte(pos + 1) & 0x3F) << 6) | (byte(pos + 2) & 0x3F);
        // The masks above drop the top bits, so without this test E3 followed by "@@" (40 40)
        // would pass for U+3000 and swallow two ordinary characters.
        if ((byte(pos + 1) & 0xC0) != 0x80 || (byte(pos + 2) & 0xC0) != 0x80)
            return 0;
        bool space = cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
                     cp == 0x202F || cp == 0x205F || cp == 0x3000;
        return space ? 3 : 0;
    }
    return 0;
}

JsonValue JSONDeserializer::Deserialize()
{
    _pos = 0;
    SkipWhiteSpace();
    if (AtEnd())
        throw JsonException("Empty JSON text");
    // Brackets count from depth 1, so 256 nested levels pass and the 257th throws.
    return ReadValue(0);
}

void JSONDeserializer::SkipWhiteSpace()
{
    while (!AtEnd()) {
        size_t n = WhiteSpaceLength(_text, _pos);
        if (n == 0)
            return;
        _pos += n;
    }
}

JsonValue JSONDeserializer::ReadValue(int depth)
{
    if (AtEnd())
        throw JsonException("Unexpected end of JSON text");
    switch (_text[_pos]) {
    case '[':
        return ReadList(depth + 1);
    case '{':
        return ReadMap(depth + 1);
    case '"':
        return ReadQuoted();
    default:
        return ReadToken();
    }
}

JsonValue JSONDeserializer::ReadList(int depth)
{
    if (depth > kMaxDepth)
        throw JsonException("JSON nesting too deep");
    ++_pos;
    SkipWhiteSpace();
    if (AtEnd())
        throw JsonException("Unexpected end of JSON text after '['");
    JsonValue::List list;
    if (_text[_pos] == ']') {
        ++_pos;
        return list;
    }
    do {
        list.push_back(ReadValue(depth));
    } while (MoveNext());
    return list;
}

JsonValue JSONDeserializer::ReadMap(int depth)
{
    if (depth > kMaxDepth)
        throw JsonException("JSON nesting too deep");
    ++_pos;
    SkipWhiteSpace();
    if (AtEnd())
        throw JsonException("Unexpected end of JSON text after '{'");
    JsonValue::Map map;
    if (_text[_pos] == '}') {
        ++_pos;
        return map;
    }
    do {
        std::string key = ReadKey();
        SkipWhiteSpace();
        if (AtEnd())
            throw JsonException("Unexpected end of JSON text after the key \"" + key + "\"");
        JsonValue value = ReadValue(depth);
        // emplace reports false when the key is already there. Keys arrive trimmed and unescaped,
        // so "a" and "a " count as the same key.
        if (!map.emplace(key, std::move(value)).second)
            throw JsonException("Repeated key \"" + key + "\"");
    } while (MoveNext());
    return map;
}

std::string_view JSONDeserializer::ScanQuoted(const char* what)
{
    size_t start = _pos + 1;
    size_t i = start;
    size_t backslashes = 0;
    for (; i < _text.size(); ++i) {
        char c = _text[i];
        if (c == '"' && backslashes % 2 == 0)
            break;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    if (i >= _text.size())
        throw JsonException(std::string("Unexpected end of JSON text inside ") + what);
    _pos = i;
    return _text.substr(start, i - start);
}

JsonValue JSONDeserializer::ReadQuoted()
{
    std::string text = JSON::UnescapeString(ScanQuoted("a text"));
    // A text that parses as a number is passed on in both forms. _pos is still on the closing
    // quote here, which MoveNext steps over later.
    if (auto number = NumberFormat::Parse(text))
        return JsonValue::QuotedNumber(std::move(*number), std::move(text));
    return JsonValue(std::move(text));
}

JsonValue JSONDeserializer::ReadToken()
{
    size_t start = _pos;
    while (!AtEnd()) {
        char c = _text[_pos];
        if (c == ',' || c == '}' || c == ']' || WhiteSpaceLength(_text, _pos) > 0)
            break;
        ++_pos;
    }
    std::string_view token = _text.substr(start, _pos - start);
    if (token == "true")
        return JsonValue(true);
    if (token == "false")
        return JsonValue(false);
    if (token == "null")
        return JsonValue();
    if (auto number = NumberFormat::Parse(token))
        return *number;
    // Any other token yields the same value as null, without an error.
    return JsonValue();
}

std::string JSONDeserializer::ReadKey()
{
    if (_text[_pos] != '"')
        throw JsonException("Expected a quoted key");
    // The key ends at its closing quote (escapes respected, so an escaped quote cannot end it),
    // and the colon must follow at once.
    std::string_view raw = ScanQuoted("a key");
    ++_pos;
    if (AtEnd())
        throw JsonException("Unexpected end of JSON text after a key");
    if (_text[_pos] != ':')
        throw JsonException("Expected ':' directly after a key");
    ++_pos;
    // Trimmed before unescaping, so white space written as an escape stays in the key. Leading
    // white space is kept.
    while (!raw.empty()) {
        size_t last = raw.size() - 1;
        // Trailing white space: one ASCII byte, or a multi-byte space that ends here.
        if (WhiteSpaceLength(raw, last) == 1) {
            raw.remove_suffix(1);
        } else if (raw.size() >= 2 && WhiteSpaceLength(raw, raw.size() - 2) == 2) {
            raw.remove_suffix(2);
        } else if (raw.size() >= 3 && WhiteSpaceLength(raw, raw.size() - 3) == 3) {
            raw.remove_suffix(3);
        } else {
            break;
        }
    }
    return JSON::UnescapeString(raw);
}

// Skips whatever stands between a value and its separator. Either kind of closing bracket ends the
// container, and so does the end of the text, even right after a comma.
bool JSONDeserializer::MoveNext()
{
    while (!AtEnd()) {
        char c = _text[_pos];
        if (c == ']' || c == '}') {
            ++_pos;
            return false;
        }
        if (c == ',') {
            ++_pos;
            SkipWhiteSpace();
            return !AtEnd();
        }
        ++_pos;
    }
    return false;
}

} // namespace ZarvoHelper::Net
