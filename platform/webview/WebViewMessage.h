#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A navigation of a web view to its callback scheme, handed to the application instead of being
// loaded. Grammar: <scheme>://<path>[?<query>][#<fragment>]. The path is percent-decoded with one
// trailing "/" removed; the query splits on "&", each piece at its first "=", key and value
// form-decoded ("+" is a blank); a piece without "=" gives ""; a repeated key keeps the last value.
// The fragment is not parsed (callers that want it re-read the text with "#" replaced).
struct WebViewMessage {
    std::string RawMessage; // the URL as navigated
    std::string Scheme;     // lower case
    std::string Path;
    std::map<std::string, std::string> Args;

    // None when the text is not of the form scheme://...
    static std::optional<WebViewMessage> Parse(std::string_view url);

    bool Has(const std::string& key) const { return Args.contains(key); }
    // The argument, or "" when it is absent.
    std::string Arg(const std::string& key) const;
};

} // namespace platform
