/*
 * Carries an error's code and text to handlers; an absent NetError field becomes empty text, and
 * both constructors leave Exception null.
 */
#pragma once

#include "helpernet/NetError.h"

#include <exception>
#include <string>

namespace ZarvoHelper::Net {

struct ErrorEventArgs {
    std::string Code;
    std::string Message;
    std::exception_ptr Exception;

    ErrorEventArgs(std::string code, std::string message) : Code(std::move(code)), Message(std::move(message)) {}
    explicit ErrorEventArgs(const NetError& e) : Code(e.code.value_or("")), Message(e.message.value_or("")) {}
};

} // namespace ZarvoHelper::Net
