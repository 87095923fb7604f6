/*
 * Checks a game id and an optional scene name, then launches the game, returning the reason for a
 * refusal or an empty string. Every check comes before LaunchRoleplay, so a refused command
 * launches nothing. The game is looked up in the session's loaded data, which therefore has to be
 * there first.
 */
#include "app/console/PlayGameCommand.h"

#include "engine/SceneManager.h"
#include "model/CoreGameModel.h"
#include "model/MiniGameLocalModel.h"
#include "model/records/GameData.h"
#include "services/session/PersistentService.h"
#include "training/EpisodePresenterV2.h"

#include <charconv>

std::string PlayGameCommand::Run(const std::vector<std::string>& args)
{
    constexpr const char* usage = "usage: play-game GAME_ID [SCENE]";
    if (args.empty() || args.size() > 2)
        return usage;
    int64_t id = 0;
    const std::string& text = args[0];
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // Trailing characters, overflow, zero and negative ids all lead to the usage text.
    if (error != std::errc{} || end != text.data() + text.size() || id <= 0)
        return usage;
    auto* session = PersistentService::Instance();
    const auto& core = session ? session->GetCoreGameModel() : nullptr;
    if (!core)
        return "no session yet: play-game needs the trainee's data (wait-until essential)";
    auto game = core->FindGameDataById(id);
    if (!game)
        return "no game " + text + " in the loaded training data (wait-until all loads every module)";
    const std::string scene = args.size() == 2 ? args[1] : std::string{};
    if (!scene.empty() && !engine::SceneManager::HasScene(scene))
        return "no scene named \"" + scene + "\"";
    // Only without a named scene must the game's type be known to the table, since a given name
    // makes that lookup unnecessary.
    if (scene.empty()) {
        auto* table = MiniGameLocalModel::Instance();
        if (!table || !table->GetMiniGameData(game->GameType))
            return "game " + text + " is of a kind no scene opens; name the scene";
    }
    EpisodePresenterV2::LaunchRoleplay(
        game, core->GetTrainingSessionIndex(static_cast<int32_t>(game->TrainingSessionId)), scene);
    return {};
}
