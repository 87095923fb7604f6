/*
 * Returns a game's conversation project, reading the file only while the record holds none.
 */
#include "roleplay/GameProject.h"

#include "engine/Debug.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "platform/dialogue/Importer.h"

namespace roleplay {

std::shared_ptr<const dialogue::Project> GameProject(GameData& game)
{
    if (game.ChatMapperSims)
        return game.ChatMapperSims;
    const std::string path = game.XmlChatmapper ? game.XmlChatmapper->filePath : std::string{};
    engine::Debug::Log("---Chatmapper file path: " + path);
    auto project = dialogue::Importer::ReadFile(path);
    // A failed or empty read is still returned, so callers must be ready for null and for an empty
    // project.
    if (project && !project->empty())
        game.ChatMapperSims = project;
    return project;
}

} // namespace roleplay
