#pragma once

#include <string>
#include <vector>

// `play-game GAME_ID [SCENE]`: makes the game current as its tile does (its module, session and
// game) and loads its kind's scene, or the scene named (the one way to a scene no game type
// opens, such as the simulator). The failure's reason, empty when the scene is on its way.
class PlayGameCommand {
public:
    static std::string Run(const std::vector<std::string>& args);
};
