#pragma once

#include "model/records/GameData.h"
#include "model/records/ModelBase.h"

#include <cstdint>
#include <memory>
#include <vector>

// One session (episode) of a module.
struct TrainingSessionData : ModelBase {
    std::vector<std::shared_ptr<GameData>> Games;
    int32_t SortOrder{0};
    int64_t ZarvoModuleId{0};

    // The session's role-play game: found on the first read and kept; none is not kept.
    std::shared_ptr<GameData> SimsGame()
    {
        if (!_simsGame) {
            for (auto& game : Games) {
                if (game && game->IsSimulation3D()) {
                    _simsGame = game;
                    break;
                }
            }
        }
        return _simsGame;
    }
    std::shared_ptr<const dialogue::Project> GetChatMapperProject()
    {
        auto game = SimsGame();
        return game ? game->ChatMapperSims : nullptr;
    }

    VOXLA_RECORD(TrainingSessionData, VOXLA_BASE(ModelBase), VOXLA_FIELD(Games),
                 VOXLA_FIELD_F(SortOrder, platform::json::FromText),
                 VOXLA_FIELD_F(ZarvoModuleId, platform::json::FromText))

private:
    std::shared_ptr<GameData> _simsGame;
};
