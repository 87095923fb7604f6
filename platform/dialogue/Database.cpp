/*
 * Copies a project's records into deques and keeps maps of pointers into them for look-ups by id;
 * look-ups by title or name scan the deques instead. Maps and deques must change together:
 * FromProject indexes once everything is copied, and Merge extends both side by side. Of equal
 * ids, the first one indexed is found.
 */
#include "platform/dialogue/Database.h"

#include "platform/dialogue/Project.h"

namespace dialogue {

Database Database::FromProject(const Project& project)
{
    Database db;
    db._actors.assign(project.actors().begin(), project.actors().end());
    db._conversations.assign(project.conversations().begin(), project.conversations().end());
    for (Conversation& c : db._conversations)
        for (DialogueEntry& e : c.dialogueEntries)
            e.conversationID = c.id;
    // The maps hold addresses of deque elements, so this must wait until the copying is done.
    // Moving the database out keeps them valid, as a moved deque hands over its storage.
    db.Index();
    return db;
}

void Database::Index()
{
    _conversationsById.clear();
    _entries.clear();
    _actorsById.clear();
    // The first of equal ids wins, as the project lists them.
    for (Actor& a : _actors)
        _actorsById.try_emplace(a.id, &a);
    for (Conversation& c : _conversations) {
        _conversationsById.try_emplace(c.id, &c);
        // Both ids form the key, so entry 0 of conversation 1 and entry 0 of conversation 2 stay
        // apart.
        for (DialogueEntry& e : c.dialogueEntries)
            _entries.try_emplace({c.id, e.id}, &e);
    }
}

Conversation* Database::GetConversation(std::string_view title)
{
    for (Conversation& c : _conversations)
        if (c.fields.LookupValue("Title") == title)
            return &c;
    return nullptr;
}

Conversation* Database::GetConversation(int id)
{
    auto it = _conversationsById.find(id);
    return it == _conversationsById.end() ? nullptr : it->second;
}

DialogueEntry* Database::GetDialogueEntry(const Link& link)
{
    return GetDialogueEntry(link.destinationConversationID, link.destinationDialogueID);
}

DialogueEntry* Database::GetDialogueEntry(int conversationId, int entryId)
{
    auto it = _entries.find({conversationId, entryId});
    return it == _entries.end() ? nullptr : it->second;
}

Actor* Database::GetActor(int id)
{
    auto it = _actorsById.find(id);
    return it == _actorsById.end() ? nullptr : it->second;
}

Actor* Database::GetActor(std::string_view name)
{
    for (Actor& a : _actors)
        if (a.Name() == name)
            return &a;
    return nullptr;
}

void Database::Merge(const Database& other)
{
    if (&other == this)
        return;
    // Appending to a deque leaves references to its elements valid, so the pointers already in the
    // maps survive; a vector could move its elements.
    for (const Actor& a : other._actors)
        if (!_actorsById.contains(a.id))
            _actorsById.emplace(a.id, &_actors.emplace_back(a));
    for (const Conversation& c : other._conversations) {
        // A conversation whose id is already held is skipped whole, even if it has entries this
        // database lacks.
        if (_conversationsById.contains(c.id))
            continue;
        Conversation& added = _conversations.emplace_back(c);
        _conversationsById.emplace(added.id, &added);
        for (DialogueEntry& e : added.dialogueEntries)
            _entries.try_emplace({added.id, e.id}, &e);
    }
}

} // namespace dialogue
