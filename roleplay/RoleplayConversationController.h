#pragma once

#include "engine/Ref.h"
#include "roleplay/ConversationControllerBase.h"

namespace dialogue {
struct Actor;
}

class RoleplayEntryPresenter;

// Connects the single-customer role-play's conversation project to the scene's dialogue runtime:
// registers it, makes the dialogue screen the runtime's UI, starts the first conversation and
// places the one customer.
class RoleplayConversationController : public ConversationControllerBase {
public:
    static constexpr const char* kTAG = "RoleplayConversationController";
    // Before the dialogue screen's start, which reads the registered project.
    static constexpr int kExecutionOrder = 0;

    // The project in use; the scene's own when there is no session.
    using ConversationControllerBase::_chatMapperProject;

    dialogue::Database* LoadChatmapperXml();
    // The first actor that is neither the player nor the virtual coach; none without one.
    const dialogue::Actor* Customer() const { return _customer; }
    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Start() override;
    dialogue::DialogueScreenBase* DialogueScreen() const override;

private:
    engine::Ref<RoleplayEntryPresenter> _roleplayController;
    const dialogue::Actor* _customer{nullptr};
};
