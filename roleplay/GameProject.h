#pragma once

#include "platform/dialogue/Project.h"

#include <memory>

struct GameData;

namespace roleplay {

// The conversation project of a role-play game: the one the game record keeps, else its
// conversation file read and kept on the record (a file that could not be read is tried again on
// the next play rather than kept empty).
std::shared_ptr<const dialogue::Project> GameProject(GameData& game);

} // namespace roleplay
