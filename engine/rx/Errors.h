#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine::rx {

// Errors travel as std::exception_ptr, so any thrown type keeps its identity; a route asks for
// the type it handles: `if (auto web = rx::ErrorAs<WebError>(error)) ... web->StatusCode`.
template <class E> std::optional<E> ErrorAs(const std::exception_ptr& error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

template <class E> bool ErrorIs(const std::exception_ptr& error)
{
    return ErrorAs<E>(error).has_value();
}

// The message of whatever was thrown ("Unknown error" for a non-exception).
std::string ErrorMessage(const std::exception_ptr& error);

// Logs an error nobody handled, as a subscription without an error callback does.
void LogUnhandledError(const std::exception_ptr& error);

// A stream that ended without the value its consumer needed (First, WhenAll).
class SequenceEmptyError : public std::runtime_error {
public:
    SequenceEmptyError() : std::runtime_error("Sequence contains no elements.") {}
};

// A frame stream subscribed with no engine running.
class NoEngineError : public std::runtime_error {
public:
    NoEngineError() : std::runtime_error("No engine is running to drive the stream.") {}
};

} // namespace engine::rx
