#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

// Header names compare without regard to case, as HTTP defines them.
bool HeaderNameEquals(std::string_view a, std::string_view b);

// An ordered list of header lines. Setting a name replaces the earlier value of that name.
class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    // Refuses a name or value that would end the header line early (CR, LF, NUL) or an empty or
    // malformed name, so outside text can never add headers of its own.
    void Set(std::string name, std::string value);
    // Adds another line of the same name (response headers may repeat).
    void Add(std::string name, std::string value);
    void Remove(std::string_view name);

    std::optional<std::string> Get(std::string_view name) const;
    bool Contains(std::string_view name) const { return Get(name).has_value(); }
    const std::vector<Entry>& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    static void Validate(std::string_view name, std::string_view value);

private:
    std::vector<Entry> _entries;
};

} // namespace platform::http
