/*
 * Holds the type-independent steps that the header's templates combine to read text into typed
 * values, all moving the same cursor, _pos. For a record, OpenEmpty steps inside, then ReadKey,
 * FindProperty and a value read repeat for as long as MoveNext returns true. Lists follow the same
 * path without keys. Number tokens go from ReadToken to ParseSigned or ParseUnsigned, which return
 * none on bad input and leave the error to the caller.
 */
#include "helpernet/json/JSONTypeDeserializer.h"

#include "helpernet/json/JSON.h"

#include <charconv>

namespace ZarvoHelper::Net {

namespace {

std::string_view TrimWhiteSpace(std::string_view text)
{
    while (!text.empty()) {
        size_t n = JSONDeserializer::WhiteSpaceLength(text, 0);
        if (n == 0)
            break;
        text.remove_prefix(n);
    }
    // UTF-8 is decoded forwards here, so the end is tested by trying each possible width: a space
    // of one, two or three bytes that finishes exactly at the last byte.
    while (!text.empty()) {
        size_t size = text.size();
        if (JSONDeserializer::WhiteSpaceLength(text, size - 1) == 1)
            text.remove_suffix(1);
        else if (size >= 2 && JSONDeserializer::WhiteSpaceLength(text, size - 2) == 2)
            text.remove_suffix(2);
        else if (size >= 3 && JSONDeserializer::WhiteSpaceLength(text, size - 3) == 3)
            text.remove_suffix(3);
        else
            break;
    }
    return text;
}

char Lower(char c)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be, hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

} // namespace

void JSONTypeDeserializer::SkipWhiteSpace()
{
    while (!AtEnd()) {
        size_t n = JSONDeserializer::WhiteSpaceLength(_text, _pos);
        if (n == 0)
            return;
        _pos += n;
    }
}

// On false, _pos is on the first item, ready for ReadKey or ReadValue. The caller must start with
// _pos on the opening bracket.
bool JSONTypeDeserializer::OpenEmpty(int depth, char close)
{
    if (depth > kMaxDepth)
        throw JsonException("JSON nesting too deep");
    ++_pos;
    SkipWhiteSpace();
    if (AtEnd())
        throw JsonException(std::string("Unexpected end of JSON text after '") + (close == ']' ? '[' : '{') +
                            "'");
    if (_text[_pos] != close)
        return false;
    ++_pos;
    return true;
}

const MemberInfo* JSONTypeDeserializer::FindProperty(const TypeDescriptor& type, const std::string& key) const
{
    auto settable = [](const MemberInfo& m) {
        return m.IsProperty && m.Setter == Visibility::Public && m.ReadDirect;
    };
    // Exact names are tried over all members first, so with both "Id" and "ID" registered the key
    // "ID" finds its own member whatever the order. A key "id" matches neither exactly and takes
    // whichever was registered first.
    for (const MemberInfo& m : type.Members)
        if (settable(m) && m.Name == key)
            return &m;
    for (const MemberInfo& m : type.Members)
        if (settable(m) && EqualsIgnoringCase(m.Name, key))
            return &m;
    return nullptr;
}

std::string JSONTypeDeserializer::ReadKey()
{
    SkipWhiteSpace();
    size_t colon = _text.find(':', _pos);
    if (colon == std::string_view::npos)
        throw JsonException("Expected ':' after a key");
    // Quotes are optional and white space may precede the colon. The first trim exposes the
    // quotes, the second clears the space inside them: from "Name " : 5 the raw key is "Name "
    // with its quotes, then Name.
    std::string_view raw = TrimWhiteSpace(_text.substr(_pos, colon - _pos));
    _pos = colon + 1;
    if (raw.starts_with('"'))
        raw.remove_prefix(1);
    if (raw.ends_with('"'))
        raw.remove_suffix(1);
    // Unescaped as texts are, so a key cannot mean something other than it was written as.
    std::string key = JSON::UnescapeString(TrimWhiteSpace(raw));
    SkipWhiteSpace();
    if (AtEnd())
        throw JsonException("Unexpected end of JSON text after the key \"" + key + "\"");
    return key;
}

std::string JSONTypeDeserializer::ReadQuotedText()
{
    size_t start = _pos + 1;
    size_t backslashes = 0;
    for (size_t i = start; i < _text.size(); ++i) {
        char c = _text[i];
        if (c == '"' && backslashes % 2 == 0) {
            // Unlike ScanQuoted in JSONDeserializer, this steps past the closing quote.
            _pos = i + 1;
            return JSON::UnescapeString(_text.substr(start, i - start));
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    throw JsonException("Unexpected end of JSON text inside a text");
}

// The result is a view into _text and is empty when _pos is already on a separator, which stays
// unread for MoveNext.
std::string_view JSONTypeDeserializer::ReadToken()
{
    size_t start = _pos;
    while (!AtEnd()) {
        char c = _text[_pos];
        if (c == ',' || c == '}' || c == ']' || JSONDeserializer::WhiteSpaceLength(_text, _pos) > 0)
            break;
        ++_pos;
    }
    return _text.substr(start, _pos - start);
}

bool JSONTypeDeserializer::MoveNext()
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

std::optional<int64_t> JSONTypeDeserializer::ParseSigned(std::string_view token)
{
    if (token.starts_with('+'))
        token.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end must be compared
    // too: "12x" and "1.5" would otherwise read as 12 and 1. The plus sign is removed above
    // because from_chars rejects it.
    if (ec != std::errc() || end != token.data() + token.size() || token.empty())
        return std::nullopt;
    return value;
}

std::optional<uint64_t> JSONTypeDeserializer::ParseUnsigned(std::string_view token)
{
    if (token.starts_with('+'))
        token.remove_prefix(1);
    // "-0" is zero; any other negative text does not fit.
    if (token.starts_with('-')) {
        token.remove_prefix(1);
        if (token.empty() || token.find_first_not_of('0') != std::string_view::npos)
            return std::nullopt;
    }
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || token.empty())
        return std::nullopt;
    return value;
}

// Does not return, which lets the branches of ReadValue that call it end without a value.
void JSONTypeDeserializer::CannotHold(const char* what, const char* target)
{
    throw JsonException(std::string("Cannot read ") + what + " into " + target);
}

} // namespace ZarvoHelper::Net
