#pragma once

#include <string>

namespace roleplay {

// A message the trainee chose to send from a mission conversation, posted when it ends.
struct SharedMessage {
    std::string Name{};
    std::string Message{};
};

} // namespace roleplay
