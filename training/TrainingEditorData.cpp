/*
 * Turns two JSON texts built into the program into the game scene table and the scenario badge
 * tiers. Each accessor parses its text on the first call, keeps the result in a function-local
 * static and hands out that same object from then on. A parse error is logged and not reported to
 * the caller, who gets whatever had been filled in by then.
 */
#include "training/TrainingEditorData.h"

#include "engine/Debug.h"
#include "model/ScenarioBadgesAsset.h"
#include "platform/json/JsonRecord.h"

namespace {

struct GameTableFile {
    // Shares its name with the outer key of kGameTable; the record macro ties the two together by
    // that name.
    std::vector<MiniGameLocalModel::MiniGameReference> Models;
    VOXLA_RECORD(GameTableFile, VOXLA_FIELD(Models))
};

// GameType and SceneName are separate keys and may differ: Simulation3D goes with the scene
// RoleplayV3. Scene registration in TrainingPanels reads SceneName.
constexpr const char* kGameTable = R"({"Models": [
  {"GameType": "MultipleChoiceText", "SceneName": "MultipleChoiceText", "Icon": "icon_multiple_choice_text"},
  {"GameType": "MultipleChoiceImage", "SceneName": "MultipleChoiceImage", "Icon": "icon_multiple_choice_image"},
  {"GameType": "MultipleChoiceB", "SceneName": "MultipleChoiceB", "Icon": "icon_multiple_choice_b"},
  {"GameType": "SelectAll", "SceneName": "SelectAll", "Icon": "icon_select_all"},
  {"GameType": "SortingBubles", "SceneName": "SortingBubles", "Icon": "icon_sorting_bubbles"},
  {"GameType": "SortingSwipe", "SceneName": "SortingSwipe", "Icon": "icon_sorting_swipe"},
  {"GameType": "Matching", "SceneName": "Matching", "Icon": "icon_matching"},
  {"GameType": "RankingA", "SceneName": "RankingA", "Icon": "icon_ranking_a"},
  {"GameType": "RankingB", "SceneName": "RankingB", "Icon": "icon_ranking_b"},
  {"GameType": "FillInTheBlank", "SceneName": "FillInTheBlank", "Icon": "icon_fill_in_the_blank"},
  {"GameType": "Simulation3D", "SceneName": "RoleplayV3", "Icon": "icon_roleplay"},
  {"GameType": "Simulation3DMultipleCharacter", "SceneName": "RoleplaySingleCustomer", "Icon": "icon_roleplay"},
  {"GameType": "Listening", "SceneName": "Listening", "Icon": "icon_listening"},
  {"GameType": "Game2DRolePlay", "SceneName": "Game2DRolePlay", "Icon": "icon_2d_roleplay"}
]})";

// The tiers are listed with percentScore rising: 0, 59, 79 and 100.
constexpr const char* kScenarioBadges = R"({"scenarioBadges": [
  {"badgeTier": 0, "badgeColor": "#9E9E9EFF", "bagdeAwardIcon": "badge_never_played", "percentScore": 0,
   "resultPrecentScoreSize": 96, "badgeAwardIconSize": [160, 160]},
  {"badgeTier": 1, "badgeColor": "#E53935FF", "bagdeAwardIcon": "badge_failure", "percentScore": 59,
   "resultPrecentScoreSize": 96, "badgeAwardIconSize": [160, 160]},
  {"badgeTier": 2, "badgeColor": "#B0BEC5FF", "bagdeAwardIcon": "badge_silver", "percentScore": 79,
   "resultPrecentScoreSize": 110, "badgeAwardIconSize": [200, 200]},
  {"badgeTier": 3, "badgeColor": "#FFC107FF", "bagdeAwardIcon": "badge_gold", "percentScore": 100,
   "resultPrecentScoreSize": 120, "badgeAwardIconSize": [220, 220]}
]})";

} // namespace

const std::vector<MiniGameLocalModel::MiniGameReference>& TrainingEditorData::GameTable()
{
    // The initialiser runs once, even if several threads make the first call together, and the
    // returned reference stays valid until statics are destroyed at exit.
    static const std::vector<MiniGameLocalModel::MiniGameReference> table = [] {
        GameTableFile file;
        if (auto status = platform::json::JsonRecord::Parse(kGameTable, file); !status)
            engine::Debug::LogError("Bad built-in game scene table: " + status.error());
        return file.Models;
    }();
    return table;
}

std::shared_ptr<const ScenarioBadgesAsset> TrainingEditorData::ScenarioBadges()
{
    static const std::shared_ptr<const ScenarioBadgesAsset> asset = [] {
        // The asset is made before parsing, so callers get a non-null pointer even after a parse
        // error, and all of them share one read-only object.
        auto out = std::make_shared<ScenarioBadgesAsset>();
        if (auto status = platform::json::JsonRecord::Parse(kScenarioBadges, *out); !status)
            engine::Debug::LogError("Bad built-in scenario badge tiers: " + status.error());
        return out;
    }();
    return asset;
}
