#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ZarvoHelper::Net {

// Text keys in insertion order, each with one text value or none.
class NameValueCollection {
public:
    void Add(std::string key, std::optional<std::string> value) { _entries.emplace_back(std::move(key), std::move(value)); }
    const std::vector<std::pair<std::string, std::optional<std::string>>>& Entries() const { return _entries; }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _entries;
};

} // namespace ZarvoHelper::Net
