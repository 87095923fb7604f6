/*
 * Loads the project, registers it and collects pointers to its customers and customer-response
 * entries, all in Start. Starting a conversation is left to a caller of StartConversation, which
 * needs the database filled by then. The collected pointers refer into _dialogueDatabase, so after
 * a later LoadChatmapperXml call they have to be gathered again.
 */
#include "roleplay/RoleplayConversationControllerV2.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "model/CoreGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "platform/culture/Culture.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/Importer.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/GameProject.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayEntryPresenterV2.h"
#include "services/session/PersistentService.h"

#include <algorithm>

void RoleplayConversationControllerV2::Awake()
{
    if (auto* resources = engine::Resources::Current())
        resources->UnloadUnusedAssets();
}

void RoleplayConversationControllerV2::Start()
{
    if (_dialogueUI)
        _roleplayController = _dialogueUI->GetComponent<dialogue::DialogueScreenBase>();
    dialogue::Database* database = LoadChatmapperXml();
    // Cleared first, so a load that fails leaves an empty list rather than customers of an earlier
    // database.
    _customers.clear();
    if (database)
        for (auto& actor : database->actors())
            if (!actor.IsPlayer() && actor.Name() != roleplay::kCoachActorName)
                _customers.push_back(&actor);
    ConfigureConversationController();
    // Only a RoleplayEntryPresenterV2 is asked to place customers; another screen type yields null
    // here and is still used as the runtime's UI. The list passed is empty when no project was
    // loaded.
    if (auto* screen = dynamic_cast<RoleplayEntryPresenterV2*>(_roleplayController)) {
        screen->SpawnCustomer(_customers);
        screen->GetRoleplayAnimationXml();
    }

    _customerReponseNodes.clear();
    if (!database)
        return;
    // The code may stand anywhere in the title: "CR_2" and "Day1_CR" both count, "cr_2" does not.
    for (auto& conversation : database->conversations())
        for (auto& entry : conversation.dialogueEntries)
            if (entry.Title().find("CR") != std::string::npos)
                _customerReponseNodes.push_back(&entry);
    // Only the lip-sync check lists these, in the order a person would read the file names.
    platform::Culture culture{"en"};
    // The comparison follows the culture's rules for English text, and the stable sort leaves
    // entries with equal audio text in project order.
    std::stable_sort(_customerReponseNodes.begin(), _customerReponseNodes.end(),
                     [&culture](const dialogue::DialogueEntry* a, const dialogue::DialogueEntry* b) {
                         return culture.Compare(a->LookupValue(roleplay::fields::kAudioFiles),
                                                b->LookupValue(roleplay::fields::kAudioFiles)) < 0;
                     });
}

std::shared_ptr<const dialogue::Project> RoleplayConversationControllerV2::ReadProject()
{
    if (_xmlChatmapper)
        return dialogue::Importer::ReadText(*_xmlChatmapper);
    auto* session = PersistentService::Instance();
    if (!session || !session->GetCoreGameModel())
        return nullptr;
    const auto& game = session->GetCoreGameModel()->CurrentGameData();
    return game ? roleplay::GameProject(*game) : nullptr;
}

dialogue::Database* RoleplayConversationControllerV2::LoadChatmapperXml()
{
    _chatMapperProject = ReadProject();
    if (!_chatMapperProject)
        return nullptr;
    // The check runs on the project before conversion, and its outcome does not stop the
    // conversion or the registration.
    _playability.Check(*_chatMapperProject);
    _dialogueDatabase = dialogue::Importer::Convert(*_chatMapperProject);
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->AddDatabase(_dialogueDatabase);
    return &_dialogueDatabase;
}

void RoleplayConversationControllerV2::ConfigureConversationController()
{
    auto* runtime = dialogue::Runtime::Instance();
    if (!runtime)
        return;
    runtime->SetDialogueUI(_roleplayController);
    runtime->AddDatabase(_dialogueDatabase);
    _hasConfigured = true;
}

void RoleplayConversationControllerV2::StartConversation(int interactionIndex)
{
    auto& conversations = _dialogueDatabase.conversations();
    // Positions count from 0: with two conversations 0 and 1 are accepted, while 2 and -1 are
    // ignored without a message.
    if (interactionIndex < 0 || static_cast<size_t>(interactionIndex) >= conversations.size())
        return;
    const std::string title = conversations[static_cast<size_t>(interactionIndex)].Title();
    auto* runtime = dialogue::Runtime::Instance();
    if (runtime && runtime->ConversationHasValidEntry(title))
        runtime->StartConversation(title);
}
