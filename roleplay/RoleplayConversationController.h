#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "platform/dialogue/Database.h"
#include "platform/dialogue/Project.h"
#include "roleplay/UnplayableProject.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace dialogue {
struct Actor;
}

class RoleplayEntryPresenter;

// Connects the single-customer role-play's conversation project to the scene's dialogue runtime:
// registers it, makes the dialogue screen the runtime's UI, starts the first conversation and
// places the one customer.
class RoleplayConversationController : public engine::Component {
public:
    static constexpr const char* kTAG = "RoleplayConversationController";
    // Before the dialogue screen's start, which reads the registered project.
    static constexpr int kExecutionOrder = 0;

    // A project text set on the scene; used instead of the game's project.
    std::optional<std::string> _xmlChatmapper;
    // The object carrying the dialogue screen.
    engine::Ref<engine::GameObject> _dialogueUI;
    // The project in use; the scene's own when there is no session.
    std::shared_ptr<const dialogue::Project> _chatMapperProject;

    dialogue::Database* LoadChatmapperXml();
    void ConfigureConversationController();
    void StartConversation(int interactionIndex);

    bool HasConfigured() const { return _hasConfigured; }
    // Marked when the game's project could not be read or was refused, as the scene starts.
    UnplayableProject& Playability() { return _playability; }
    // The first actor that is neither the player nor the virtual coach; none without one.
    const dialogue::Actor* Customer() const { return _customer; }
    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Start() override;

private:
    engine::Ref<RoleplayEntryPresenter> _roleplayController;
    dialogue::Database _dialogueDatabase;
    const dialogue::Actor* _customer{nullptr};
    UnplayableProject _playability;
    bool _hasConfigured{false};
};
