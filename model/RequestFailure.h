#pragma once

#include "model/ports/DownloadErrorRoute.h"

#include <exception>
#include <string>

namespace model {

// A failed request as logged: the status and the facility's text, never the answer's body.
std::string FailureText(const std::exception_ptr& error);
// A failed request as the retry route takes it.
DownloadFailure FailureOf(const std::exception_ptr& error);

} // namespace model
