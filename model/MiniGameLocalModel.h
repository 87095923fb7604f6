#pragma once

#include "foundation/SceneSingleton.h"
#include "model/records/GameTypeDefine.h"
#include "platform/Status.h"
#include "platform/json/Record.h"

#include <string>
#include <string_view>
#include <vector>

// Which scene plays a game kind and which icon stands for it. The table is scene data: the scene
// that holds the service fills Models, usually from the table file shipped in resources/.
class MiniGameLocalModel : public SceneSingleton<MiniGameLocalModel> {
public:
    struct MiniGameReference {
        GameTypeDefine GameType{GameTypeDefine::None};
        std::string SceneName;
        // The icon's resource name.
        std::string Icon;

        VOXLA_RECORD(MiniGameReference, VOXLA_FIELD(GameType), VOXLA_FIELD(SceneName), VOXLA_FIELD(Icon))
    };

    static constexpr std::string_view TableFileName = "MiniGameLocalModel.json";

    std::vector<MiniGameReference> Models;

    // The first entry of the kind, in table order, or none.
    const MiniGameReference* GetMiniGameData(GameTypeDefine gameType) const;
    // That entry's icon, or none.
    const std::string* GetGameIcon(GameTypeDefine gameType) const;

    // Reads a table file: {"Models": [{"GameType": "SelectAll", "SceneName": ..., "Icon": ...}]}.
    static platform::Status ReadTable(std::string_view path, std::vector<MiniGameReference>& out);
};
