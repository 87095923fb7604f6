/*
 * Turns a conversation project into a dialogue database and hands it to the runtime, all from
 * Start: load, pick the customer, configure, start the first conversation, then spawn the customer
 * on the screen. The database is a member and _customer points into it, so loading again replaces
 * what the pointer refers to. Without a project the later steps still run, with the database as it
 * was.
 */
#include "roleplay/RoleplayConversationController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/Importer.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/GameProject.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "services/session/PersistentService.h"

void RoleplayConversationController::Start()
{
    if (auto* ui = _dialogueUI.Get())
        _roleplayController = engine::Ref<RoleplayEntryPresenter>(ui->GetComponent<RoleplayEntryPresenter>());
    dialogue::Database* database = LoadChatmapperXml();
    _customer = nullptr;
    if (database)
        for (auto& actor : database->actors())
            if (!actor.IsPlayer() && actor.Name() != roleplay::kCoachActorName) {
                _customer = &actor;
                break;
            }
    ConfigureConversationController();
    StartConversation(0);
    if (auto* screen = _roleplayController.Get()) {
        // The animation data is asked for only after the spawn, since it goes to the spawned
        // character. A missing customer is logged only when the project is not already marked
        // unplayable, so one failure is not reported as two.
        if (_customer) {
            screen->SpawnCustomer(*_customer);
            screen->GetRoleplayAnimtionXml();
        } else if (!_playability.IsMarked()) {
            engine::Debug::LogError(std::string{kTAG} + ": the project has no customer", this);
        }
    }
}

dialogue::Database* RoleplayConversationController::LoadChatmapperXml()
{
    // The scene's text wins over the session. With neither a text nor current game data, a project
    // already set in _chatMapperProject stays in use.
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
    if (!_chatMapperProject)
        return nullptr;
    _playability.Check(*_chatMapperProject);
    _dialogueDatabase = dialogue::Importer::Convert(*_chatMapperProject);
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->AddDatabase(_dialogueDatabase);
    return &_dialogueDatabase;
}

void RoleplayConversationController::ConfigureConversationController()
{
    auto* runtime = dialogue::Runtime::Instance();
    if (!runtime)
        return;
    runtime->SetDialogueUI(_roleplayController.Get());
    runtime->AddDatabase(_dialogueDatabase);
    _hasConfigured = true;
}

void RoleplayConversationController::StartConversation(int interactionIndex)
{
    auto& conversations = _dialogueDatabase.conversations();
    // The sign is tested first, because a negative index cast to size_t would become huge; with no
    // conversations even index 0 is refused.
    if (interactionIndex < 0 || static_cast<size_t>(interactionIndex) >= conversations.size())
        return;
    const std::string title = conversations[static_cast<size_t>(interactionIndex)].Title();
    auto* runtime = dialogue::Runtime::Instance();
    if (runtime && runtime->ConversationHasValidEntry(title))
        runtime->StartConversation(title);
}
