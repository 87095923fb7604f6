#pragma once

namespace ZarvoHelper {

// A logger prints a message of level L when its own level is L or higher.
enum class LogLevel : int { ERROR = 0, WARN = 1, INFO = 2, DEBUG = 3, TRACE = 4 };

} // namespace ZarvoHelper
