#pragma once

#include <string>
#include <string_view>

// Adds query parameters to a URL without disturbing what it already has: an existing query is
// kept (the parameter joins it with "&"), a fragment stays last, and the value is percent-encoded
// so that no value can add parameters or change the address.
class UrlQueryBuilder {
public:
    explicit UrlQueryBuilder(std::string_view url);

    UrlQueryBuilder& Add(std::string_view name, std::string_view value);
    std::string ToString() const;

    // Every byte but the unreserved ones (letters, digits, "-._~") as "%XX".
    static std::string Escape(std::string_view text);

private:
    std::string _base;
    std::string _query;
    std::string _fragment;
};
