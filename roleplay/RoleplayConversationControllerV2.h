#pragma once

#include "roleplay/ConversationControllerBase.h"

#include <memory>
#include <vector>

namespace dialogue {
struct DialogueEntry;
}

// Connects the session role-play's conversation project to the scene's dialogue runtime: reads the
// project (once per signed-in session, kept on the game record), registers it, makes the dialogue
// screen the runtime's UI, finds the customers and starts a conversation by its position.
class RoleplayConversationControllerV2 : public ConversationControllerBase {
public:
    // After the dialogue screen, which finds the staging that places the customers.
    static constexpr int kExecutionOrder = 0;
    // Every customer-response ("CR") entry of every conversation, by its audio text.
    const std::vector<dialogue::DialogueEntry*>& CustomerReponseNodes() const
    {
        return _customerReponseNodes;
    }
    // The actors that are neither the player nor the virtual coach, in project order.
    const std::vector<dialogue::Actor*>& Customers() const { return _customers; }

    dialogue::Database* LoadChatmapperXml();

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void Start() override;
    dialogue::DialogueScreenBase* DialogueScreen() const override { return _roleplayController; }

private:
    std::shared_ptr<const dialogue::Project> ReadProject();

    dialogue::DialogueScreenBase* _roleplayController{nullptr};
    std::vector<dialogue::Actor*> _customers;
    std::vector<dialogue::DialogueEntry*> _customerReponseNodes;
};
