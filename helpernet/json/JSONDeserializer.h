#pragma once

#include "helpernet/json/JsonValue.h"

#include <string_view>

namespace ZarvoHelper::Net {

// Reads the library's JSON text into an untyped tree. Lenient where the format is (numbers in
// quotes, unchecked closing brackets, trailing text ignored), strict where it is (no white space
// before a key's colon, unique keys). Nesting deeper than kMaxDepth is an error, so a peer cannot
// exhaust the stack.
class JSONDeserializer {
public:
    static constexpr int kMaxDepth = 256;

    explicit JSONDeserializer(std::string_view text) : _text(text) {}

    // Throws JsonException on the format's errors, empty text included.
    JsonValue Deserialize();

    // Unicode white space, decoded from UTF-8 at the position; its byte length, or 0.
    static size_t WhiteSpaceLength(std::string_view text, size_t pos);

private:
    JsonValue ReadValue(int depth);
    JsonValue ReadList(int depth);
    JsonValue ReadMap(int depth);
    JsonValue ReadQuoted();
    JsonValue ReadToken();
    std::string ReadKey();
    // Past the closing quote of a quoted text that starts at _pos (the opening quote); returns the
    // raw text between the quotes and leaves _pos on the closing quote.
    std::string_view ScanQuoted(const char* what);
    bool MoveNext();
    void SkipWhiteSpace();
    bool AtEnd() const { return _pos >= _text.size(); }

    std::string_view _text;
    size_t _pos{0};
};

} // namespace ZarvoHelper::Net
