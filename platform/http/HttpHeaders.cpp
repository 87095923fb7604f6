/*
 * Keeps header lines in a vector in insertion order and searches it linearly, comparing names
 * through one ASCII case-folding helper. Set checks its input before touching the list, then
 * overwrites the first match or appends. Lookup returns a copy of the first match, while removal
 * erases every match.
 */
#include "platform/http/HttpHeaders.h"

#include <algorithm>
#include <stdexcept>

namespace platform::http {

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsTokenChar(char c)
{
    // RFC 9110 token characters.
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

} // namespace

bool HeaderNameEquals(std::string_view a, std::string_view b)
{
    // The size check must come first: this form of std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

void HttpHeaders::Validate(std::string_view name, std::string_view value)
{
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar))
        throw std::invalid_argument("Invalid header name");
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw std::invalid_argument("Invalid header value for " + std::string(name));
}

void HttpHeaders::Set(std::string name, std::string value)
{
    Validate(name, value);
    for (auto& [n, v] : _entries) {
        if (HeaderNameEquals(n, name)) {
            // The entry keeps its position but takes the new spelling of the name.
            n = std::move(name);
            v = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Add(std::string name, std::string value)
{
    _entries.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name)
{
    std::erase_if(_entries, [&](const Entry& e) { return HeaderNameEquals(e.first, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const
{
    for (const auto& [n, v] : _entries)
        if (HeaderNameEquals(n, name))
            return v;
    return std::nullopt;
}

} // namespace platform::http
