/*
 * Checks texts against fixed patterns and length limits. The pattern checks refuse empty input and
 * go through Matches, which applies a byte limit before running a pattern compiled on first use.
 * Overloads with bounds build on the plain check and add Length, so the fixed limits count bytes
 * while the caller's bounds count characters.
 */
#include "foundation/ValidationHelper.h"

#include <memory>
#include <re2/re2.h>

namespace {

std::string Lower(std::string_view s)
{
    std::string out{s};
    for (auto& c : out) {
        // Changes A to Z alone, so the result does not depend on the locale and the bytes of
        // multi-byte UTF-8 characters stay as they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The patterns run on a linear-time engine, so no input makes them backtrack; Latin-1 keeps
// them matching bytes, as a byte-wise engine would, so the answers do not change.
std::unique_ptr<const re2::RE2> Compile(const char* pattern)
{
    re2::RE2::Options options;
    options.set_encoding(re2::RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    return std::make_unique<const re2::RE2>(pattern, options);
}

bool Matches(std::string_view text, const re2::RE2& pattern, size_t limit)
{
    // The size test comes first, so overlong text never reaches the engine. A partial match is
    // enough because the patterns carry their own ^ and $ anchors.
    return text.size() <= limit &&
           re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), pattern);
}

// Compiled once; matching a shared pattern is read-only.
const re2::RE2& Username()
{
    static const auto re = Compile(ValidationHelper::USERNAME_REGEX);
    return *re;
}

const re2::RE2& Uuid()
{
    static const auto re = Compile(ValidationHelper::UUID_REGEX);
    return *re;
}

const re2::RE2& Email()
{
    static const auto re = Compile(ValidationHelper::EMAIL_REGEX);
    return *re;
}

const re2::RE2& Url()
{
    static const auto re = Compile(ValidationHelper::URL_REGEX);
    return *re;
}

} // namespace

size_t ValidationHelper::Length(std::string_view s)
{
    size_t count = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are not counted. For "é", bytes C3 A9, the
    // masked values are C0 and 80, so the count is 1.
    for (unsigned char c : s)
        count += (c & 0xC0) != 0x80;
    return count;
}

bool ValidationHelper::IsValidUUID(std::string_view potential)
{
    // Lower-casing lets upper-case hex digits pass a pattern that lists only a to f.
    return !potential.empty() && Matches(Lower(potential), Uuid(), 64);
}

bool ValidationHelper::IsValidUsername(std::string_view username)
{
    return !username.empty() && Matches(username, Username(), MaxUsernameLength);
}

bool ValidationHelper::IsValidUsername(std::string_view username, uint32_t maxLen)
{
    // A maximum of 0 refuses every name; it does not mean "no limit".
    return maxLen != 0 && IsValidUsername(username) && Length(username) <= maxLen;
}

bool ValidationHelper::IsValidUsername(std::string_view username, uint32_t minLen, uint32_t maxLen)
{
    return minLen != 0 && IsValidUsername(username, maxLen) && Length(username) >= minLen;
}

bool ValidationHelper::IsValidPassword(std::string_view password)
{
    return !password.empty();
}

bool ValidationHelper::IsValidPassword(std::string_view password, uint32_t maxLen)
{
    return maxLen != 0 && !password.empty() && Length(password) <= maxLen;
}

bool ValidationHelper::IsValidPassword(std::string_view password, uint32_t minLen, uint32_t maxLen)
{
    return minLen != 0 && IsValidPassword(password, maxLen) && Length(password) >= minLen;
}

bool ValidationHelper::IsValidEmail(std::string_view email)
{
    return !email.empty() && Matches(Lower(email), Email(), MaxEmailLength);
}

bool ValidationHelper::IsValidEmail(std::string_view email, uint32_t maxLen)
{
    // Needs no test for 0: a matching address has at least one character, so a maximum of 0 fails
    // the comparison.
    return IsValidEmail(email) && Length(email) <= maxLen;
}

bool ValidationHelper::IsValidUrl(std::string_view url)
{
    return !url.empty() && Matches(Lower(url), Url(), MaxUrlLength);
}

bool ValidationHelper::IsValidUrl(std::string_view url, uint32_t maxLen)
{
    return maxLen != 0 && IsValidUrl(url) && Length(url) <= maxLen;
}

bool ValidationHelper::IsValidLength(const std::optional<std::string>& s, uint32_t maxLen)
{
    // An absent text fails, while an empty one passes with any maximum.
    return s && (s->empty() || Length(*s) <= maxLen);
}

bool ValidationHelper::IsValidLength(const std::optional<std::string>& s, uint32_t minLen, uint32_t maxLen)
{
    // The first call has already refused an absent text, so the dereference after it is valid.
    return IsValidLength(s, maxLen) && Length(*s) >= minLen;
}

bool ValidationHelper::IsWithinCharset(std::string_view s, std::string_view charsetTarget)
{
    // Empty text is refused here; the loop alone would accept it.
    if (s.empty() || charsetTarget.empty())
        return false;
    for (char c : s) {
        if (charsetTarget.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

bool ValidationHelper::IsContains(char c, std::string_view arr)
{
    return arr.find(c) != std::string_view::npos;
}
