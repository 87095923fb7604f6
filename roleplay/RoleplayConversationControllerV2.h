#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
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
struct DialogueEntry;
} // namespace dialogue

// Connects the session role-play's conversation project to the scene's dialogue runtime: reads the
// project (once per signed-in session, kept on the game record), registers it, makes the dialogue
// screen the runtime's UI, finds the customers and starts a conversation by its position.
class RoleplayConversationControllerV2 : public engine::Component {
public:
    // After the dialogue screen, which finds the staging that places the customers.
    static constexpr int kExecutionOrder = 0;
    // A project text set on the scene; used instead of the game's project.
    std::optional<std::string> _xmlChatmapper;
    // The object carrying the dialogue screen.
    engine::Ref<engine::GameObject> _dialogueUI;

    // Every customer-response ("CR") entry of every conversation, by its audio text.
    const std::vector<dialogue::DialogueEntry*>& CustomerReponseNodes() const
    {
        return _customerReponseNodes;
    }
    // The actors that are neither the player nor the virtual coach, in project order.
    const std::vector<dialogue::Actor*>& Customers() const { return _customers; }
    bool HasConfigured() const { return _hasConfigured; }
    // Marked when the game's project could not be read or was refused, as the scene starts.
    UnplayableProject& Playability() { return _playability; }

    dialogue::Database* LoadChatmapperXml();
    void ConfigureConversationController();
    void StartConversation(int interactionIndex);

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<const dialogue::Project> ReadProject();

    dialogue::DialogueScreenBase* _roleplayController{nullptr};
    std::shared_ptr<const dialogue::Project> _chatMapperProject;
    dialogue::Database _dialogueDatabase;
    std::vector<dialogue::Actor*> _customers;
    std::vector<dialogue::DialogueEntry*> _customerReponseNodes;
    bool _hasConfigured{false};
    UnplayableProject _playability;
};
