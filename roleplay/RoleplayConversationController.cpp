/*
 * Starts the single-customer role-play by loading its project, configuring the runtime, starting
 * conversation 0 and then placing the customer. Start drives it all and depends on its order,
 * since DialogueScreen() hands out the screen that Start looks up first. The project comes from
 * the scene's text or, failing that, from the session's current game.
 */
#include "roleplay/RoleplayConversationController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/Importer.h"
#include "roleplay/GameProject.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "services/session/PersistentService.h"

void RoleplayConversationController::Start()
{
    if (auto* ui = _dialogueUI.Get())
        _roleplayController = engine::Ref<RoleplayEntryPresenter>(ui->GetComponent<RoleplayEntryPresenter>());
    dialogue::Database* database = LoadChatmapperXml();
    _customer = nullptr;
    if (database)
        if (const auto customers = CustomersIn(*database); !customers.empty())
            _customer = customers.front();
    ConfigureConversationController();
    StartConversation(0);
    if (auto* screen = _roleplayController.Get()) {
        // Animations are requested only once a customer is placed. A missing customer is logged
        // only while the project is not marked unplayable, so one bad project does not give a
        // second error.
        if (_customer) {
            screen->SpawnCustomer(*_customer);
            screen->GetRoleplayAnimtionXml();
        } else if (!_playability.IsMarked()) {
            engine::Debug::LogError(std::string{kTAG} + ": the project has no customer", this);
        }
    }
}

// The scene's own text wins whenever it is set, even with a session running. UseProject is called
// in either case, also when no project was found.
dialogue::Database* RoleplayConversationController::LoadChatmapperXml()
{
    if (_xmlChatmapper) {
        _chatMapperProject = dialogue::Importer::ReadText(*_xmlChatmapper);
    } else if (auto* session = PersistentService::Instance()) {
        // Where the game record holds no project yet, its file is read and kept, as the session
        // role-play does.
        const auto& core = session->GetCoreGameModel();
        const auto& game = core ? core->CurrentGameData() : nullptr;
        if (game)
            _chatMapperProject = roleplay::GameProject(*game);
    }
    return UseProject(true);
}

dialogue::DialogueScreenBase* RoleplayConversationController::DialogueScreen() const
{
    return _roleplayController.Get();
}
