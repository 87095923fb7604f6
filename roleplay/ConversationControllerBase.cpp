/*
 * Connects a converted conversation project to the dialogue runtime and starts its conversations
 * by position. UseProject has to fill the database first; it is then registered either there or
 * later by ConfigureConversationController, which also sets the screen.
 */
#include "roleplay/ConversationControllerBase.h"

#include "engine/Resources.h"
#include "platform/dialogue/Actor.h"
#include "platform/dialogue/Importer.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/RolePlayFields.h"

void ConversationControllerBase::ConfigureConversationController()
{
    auto* runtime = dialogue::Runtime::Instance();
    if (!runtime)
        return;
    runtime->SetDialogueUI(DialogueScreen());
    runtime->AddDatabase(_dialogueDatabase);
    // Stays false when there is no runtime, so a later call can still configure.
    _hasConfigured = true;
}

void ConversationControllerBase::StartConversation(int interactionIndex)
{
    auto& conversations = _dialogueDatabase.conversations();
    if (interactionIndex < 0 || static_cast<size_t>(interactionIndex) >= conversations.size())
        return;
    // The runtime starts conversations by title, so the position is translated first; an index
    // outside the project is ignored above.
    const std::string title = conversations[static_cast<size_t>(interactionIndex)].Title();
    auto* runtime = dialogue::Runtime::Instance();
    if (runtime && runtime->ConversationHasValidEntry(title))
        runtime->StartConversation(title);
}

dialogue::Database* ConversationControllerBase::UseProject(bool registerNow)
{
    if (!_chatMapperProject)
        return nullptr;
    _playability.Check(*_chatMapperProject);
    // Overwrites the member database, so actor pointers taken from the previous content must not
    // be used afterwards.
    _dialogueDatabase = dialogue::Importer::Convert(*_chatMapperProject);
    if (registerNow)
        if (auto* runtime = dialogue::Runtime::Instance())
            runtime->AddDatabase(_dialogueDatabase);
    return &_dialogueDatabase;
}

void ConversationControllerBase::UnloadUnusedAssets()
{
    if (auto* resources = engine::Resources::Current())
        resources->UnloadUnusedAssets();
}

std::vector<dialogue::Actor*> ConversationControllerBase::CustomersIn(dialogue::Database& database)
{
    std::vector<dialogue::Actor*> customers;
    // Iterates by reference because the returned pointers refer to the database's own actors.
    for (auto& actor : database.actors())
        if (!actor.IsPlayer() && actor.Name() != roleplay::kCoachActorName)
            customers.push_back(&actor);
    return customers;
}
