/*
 * Turns a captured exception into a message or a log entry by rethrowing it and catching it by
 * type; a null pointer gives an empty string and logs nothing.
 */
#include "engine/rx/Errors.h"

#include "engine/Debug.h"

namespace engine::rx {

std::string ErrorMessage(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

void LogUnhandledError(const std::exception_ptr& error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("Unknown error");
    }
}

} // namespace engine::rx
