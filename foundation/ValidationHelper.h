#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Text checks against fixed rules. The patterns run on a linear-time engine (RE2), so no input
// can make them backtrack; inputs longer than the limits below are refused all the same (an
// address is at most 254 characters).
class ValidationHelper {
public:
    static constexpr const char* USERNAME_REGEX = R"(^[a-zA-Z0-9\.\+\@_-]+$)";
    static constexpr const char* UUID_REGEX =
        "^[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$";
    static constexpr const char* EMAIL_REGEX =
        R"(^[[a-zA-Z0-9]([a-zA-Z0-9_\.\-\+])*[a-zA-Z0-9]\@([a-zA-Z0-9]+\.)+([a-zA-Z0-9]{2,4})+$)";
    static constexpr const char* URL_REGEX =
        R"(^((ht|f|sf)tp(s?)\:\/\/)?([wW]{3}\.)?[0-9a-zA-Z][_\-\w]+(\.[_\-\w]+)+(:[0-9]*)?(\/?)([a-zA-Z0-9\-\.\?\,\'\/\\\+&amp;%\$#_=]*)?$)";

    static constexpr size_t MaxUsernameLength = 256;
    static constexpr size_t MaxEmailLength = 254;
    static constexpr size_t MaxUrlLength = 2048;

    static bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }
    static bool IsNotNullOrEmpty(const std::optional<std::string>& s) { return !IsNullOrEmpty(s); }

    static bool IsValidUUID(std::string_view potential);
    static bool IsValidUsername(std::string_view username);
    static bool IsValidUsername(std::string_view username, uint32_t maxLen);
    static bool IsValidUsername(std::string_view username, uint32_t minLen, uint32_t maxLen);
    static bool IsValidPassword(std::string_view password);
    static bool IsValidPassword(std::string_view password, uint32_t maxLen);
    static bool IsValidPassword(std::string_view password, uint32_t minLen, uint32_t maxLen);
    static bool IsValidEmail(std::string_view email);
    static bool IsValidEmail(std::string_view email, uint32_t maxLen);
    static bool IsValidUrl(std::string_view url);
    static bool IsValidUrl(std::string_view url, uint32_t maxLen);
    static bool IsValidLength(const std::optional<std::string>& s, uint32_t maxLen);
    static bool IsValidLength(const std::optional<std::string>& s, uint32_t minLen, uint32_t maxLen);
    // A value's kind: signed or unsigned 16-, 32- or 64-bit integers (not 8-bit ones, characters
    // or bools) / those, the 8-bit integers, and floating point.
    template <class T> static constexpr bool IsInteger(const T&)
    {
        using V = std::remove_cvref_t<T>;
        return std::is_integral_v<V> && !IsCharacterOrBool<V> && sizeof(V) >= 2 && sizeof(V) <= 8;
    }
    template <class T> static constexpr bool IsNumber(const T&)
    {
        using V = std::remove_cvref_t<T>;
        return (std::is_integral_v<V> && !IsCharacterOrBool<V>) || std::is_floating_point_v<V>;
    }

    static bool IsWithinCharset(std::string_view s, std::string_view charsetTarget);
    static bool IsContains(char c, std::string_view arr);

    // Characters, not bytes, of UTF-8 text.
    static size_t Length(std::string_view s);

private:
    // `char` holds text; `signed char` and `unsigned char` are the 8-bit integers.
    template <class V>
    static constexpr bool IsCharacterOrBool =
        std::is_same_v<V, bool> || std::is_same_v<V, char> || std::is_same_v<V, wchar_t> ||
        std::is_same_v<V, char8_t> || std::is_same_v<V, char16_t> || std::is_same_v<V, char32_t>;
};
