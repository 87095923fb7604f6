/*
 * Implements the checks that need no template, along with the helpers that build failure text.
 * Each check tests its condition and, when it does not hold, passes the caller's message and an
 * expected/actual text to Compose, which throws through Fail. A check that holds returns without
 * effect.
 */
#include "foundation/Assert.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string Assert::Demangle(const char* mangled)
{
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must be released with free,
    // not delete.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    // A name that cannot be demangled is shown in its raw form.
    return status == 0 && name ? std::string{name.get()} : std::string{mangled};
}

void Assert::Compose(std::string_view message, const std::string& detail, std::string_view joint)
{
    // With message "count" and the default joint, a failed IsZero(3) reads "count", then "
    // Expected: 0" and " But was: 3" on lines of their own.
    Fail(std::string{message} + std::string{joint} + detail);
}

void Assert::IsInRange(int32_t n, int32_t start, int32_t end, std::string_view message)
{
    // Both ends belong to the range: 1 and 5 pass for [1, 5], 0 and 6 fail.
    if (n < start || n > end)
        Compose(message, "Expected: between [" + std::to_string(start) + ", " + std::to_string(end) +
                             "]\n But was: " + std::to_string(n) + " - Not in range");
}

void Assert::IsNotInRange(int32_t n, int32_t start, int32_t end, std::string_view message)
{
    // The ends count as inside here too, so 5 fails for [1, 5] and 6 passes.
    if (n >= start && n <= end)
        Compose(message, "Expected: out size of [" + std::to_string(start) + ", " + std::to_string(end) +
                             "]\n But was: " + std::to_string(n) + " - in size");
}

void Assert::IsZero(int32_t n, std::string_view message)
{
    if (n != 0)
        Compose(message, "Expected: 0\n But was: " + std::to_string(n));
}

void Assert::IsNotZero(int32_t n, std::string_view message)
{
    if (n == 0)
        Compose(message, "Expected: not 0\n But was: 0");
}

void Assert::IsPositive(int32_t n, std::string_view message)
{
    // Zero is neither positive nor negative, so it fails here and in IsNegative; the two
    // OrPositive and OrNegative forms accept it.
    if (n <= 0)
        Compose(message, "Expected: is positive number\n But was: " + std::to_string(n));
}

void Assert::IsZeroOrPositive(int32_t n, std::string_view message)
{
    if (n < 0)
        Compose(message, "Expected: 0 or positive number\n But was: " + std::to_string(n));
}

void Assert::IsNegative(int32_t n, std::string_view message)
{
    if (n >= 0)
        Compose(message, "Expected: is negative number\n But was: " + std::to_string(n));
}

void Assert::IsZeroOrNegative(int32_t n, std::string_view message)
{
    if (n > 0)
        Compose(message, "Expected: 0 or negative number\n But was: " + std::to_string(n));
}

void Assert::IsTrue(bool condition, std::string_view message)
{
    if (!condition)
        Compose(message, "Expected: True\n But was: False");
}

void Assert::IsFalse(bool condition, std::string_view message)
{
    if (condition)
        Compose(message, "Expected: False\n But was: True");
}

void Assert::IsNullOrEmptyString(const std::optional<std::string>& s, std::string_view message)
{
    // An absent string and an empty one both pass, and *s is read only when a string is there.
    if (s && !s->empty())
        Compose(message, "Expected: null or empty\n But was: \"" + *s + "\"");
}

void Assert::IsNotNullOrEmptyString(const std::optional<std::string>& s, std::string_view message)
{
    if (!s || s->empty())
        Compose(message, "Expected: not null or empty string\n But was: <" +
                             std::string{s ? "String.Empty" : "null"} + ">");
}
