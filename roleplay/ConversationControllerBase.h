#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "platform/dialogue/Database.h"
#include "platform/dialogue/Project.h"
#include "roleplay/UnplayableProject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace dialogue {
class DialogueScreenBase;
struct Actor;
} // namespace dialogue

// What the role-play conversation controllers do alike: the project read (the scene's text or
// the activity's), checked and converted into the database the scene's dialogue runtime plays,
// the dialogue screen made the runtime's UI, and a conversation started by its position in the
// project. Each controller reads its own project and stages its own characters.
class ConversationControllerBase : public engine::Component {
public:
    // A project text set on the scene; used instead of the activity's project.
    std::optional<std::string> _xmlChatmapper;
    // The object carrying the dialogue screen.
    engine::Ref<engine::GameObject> _dialogueUI;

    bool HasConfigured() const { return _hasConfigured; }
    // Marked, as the scene starts, when the activity's project could not be read or was refused
    // (or, for a task, names no file).
    UnplayableProject& Playability() { return _playability; }

    // Makes the dialogue screen the runtime's UI and registers the database with it.
    void ConfigureConversationController();
    // The project's conversation at that position, when the runtime has a valid entry for it.
    virtual void StartConversation(int interactionIndex);

protected:
    // The screen the runtime shows the conversation on; none before the scene has one.
    virtual dialogue::DialogueScreenBase* DialogueScreen() const = 0;
    // The project read into _chatMapperProject, checked and converted; the runtime gets the
    // database at once when `registerNow`. None without a project.
    dialogue::Database* UseProject(bool registerNow);
    // A role-play scene starts by dropping the assets the scene before it left loaded.
    static void UnloadUnusedAssets();
    // The database's actors that are neither the player nor the virtual coach, in project order.
    static std::vector<dialogue::Actor*> CustomersIn(dialogue::Database& database);

    std::shared_ptr<const dialogue::Project> _chatMapperProject;
    dialogue::Database _dialogueDatabase;
    UnplayableProject _playability;

private:
    bool _hasConfigured{false};
};
