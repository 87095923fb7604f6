/*
 * Sets up the role-play with several customers: it loads the project, configures the runtime,
 * hands the customers to the screen and lists the customer response entries. Unlike the
 * single-customer controller, Start does not start a conversation itself. ReadProject picks the
 * source, and LoadChatmapperXml keeps its result and passes it on to the base class.
 */
#include "roleplay/RoleplayConversationControllerV2.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "model/CoreGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "platform/culture/Culture.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/Importer.h"
#include "roleplay/GameProject.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayEntryPresenterV2.h"
#include "services/session/PersistentService.h"

#include <algorithm>

void RoleplayConversationControllerV2::Awake()
{
    UnloadUnusedAssets();
}

void RoleplayConversationControllerV2::Start()
{
    if (_dialogueUI)
        _roleplayController = _dialogueUI->GetComponent<dialogue::DialogueScreenBase>();
    dialogue::Database* database = LoadChatmapperXml();
    _customers.clear();
    if (database)
        _customers = CustomersIn(*database);
    ConfigureConversationController();
    // Another kind of dialogue screen is left without customers and animations. The list is passed
    // on even when it is empty.
    if (auto* screen = dynamic_cast<RoleplayEntryPresenterV2*>(_roleplayController)) {
        screen->SpawnCustomer(_customers);
        screen->GetRoleplayAnimationXml();
    }

    // Emptied before the early return, so no entries of an earlier database remain listed. The
    // list points into the database's own entries, so it is valid only while those stay in place.
    _customerReponseNodes.clear();
    if (!database)
        return;
    for (auto& conversation : database->conversations())
        for (auto& entry : conversation.dialogueEntries)
            if (entry.Title().find("CR") != std::string::npos)
                _customerReponseNodes.push_back(&entry);
    // Only the lip-sync check lists these, in the order a person would read the file names.
    platform::Culture culture{"en"};
    // The culture is fixed to English, so the order does not change with the app's language.
    // Entries whose audio names compare equal keep their project order.
    std::stable_sort(_customerReponseNodes.begin(), _customerReponseNodes.end(),
                     [&culture](const dialogue::DialogueEntry* a, const dialogue::DialogueEntry* b) {
                         return culture.Compare(a->LookupValue(roleplay::fields::kAudioFiles),
                                                b->LookupValue(roleplay::fields::kAudioFiles)) < 0;
                     });
}

// The scene's text comes before the session's game. Null means that there is no session, no core
// model or no current game, and it replaces the project held before.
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
    return UseProject(true);
}
