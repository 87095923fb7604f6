#pragma once

#include <string>

namespace engine {

// Appends the code point as UTF-8: one to four bytes, as its size asks.
void AppendUtf8(std::string& out, char32_t code);

} // namespace engine
