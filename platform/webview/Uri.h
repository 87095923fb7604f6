#pragma once

#include <string>
#include <string_view>

namespace platform {

// The URL text rules the web view and its callers share.
class Uri {
public:
    // Percent-decoding; with plusAsBlank (form decoding) "+" reads as a blank. A malformed escape
    // stays as it is.
    static std::string Decode(std::string_view text, bool plusAsBlank = false);
    // Percent-encodes every byte but the unreserved ones (letters, digits, - . _ ~), so the text
    // can only ever be one query value.
    static std::string EncodeComponent(std::string_view text);
    // The absolute, escaped form of a URL: bytes a URL may not hold (blanks, quotes, < > \ ^ ` { | },
    // control and non-ASCII bytes) become "%XX"; everything else, existing escapes included, stays.
    static std::string Escape(std::string_view url);
    // The scheme in lower case ("https"), or "" when the text has none.
    static std::string Scheme(std::string_view url);
    // "scheme://host[:port]" of an http(s) URL, or "" for other URLs.
    static std::string Origin(std::string_view url);
    // A redirect target resolved against the URL that sent it (absolute, "//host/..", "/path",
    // or relative to the sender's folder).
    static std::string Resolve(std::string_view base, std::string_view reference);
};

} // namespace platform
