#pragma once

#include "platform/dialogue/Actor.h"
#include "platform/dialogue/Conversation.h"
#include "platform/dialogue/Link.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace dialogue {

class Project;

// The working copy of a project: actors and conversations in project order with their look-ups.
// Entries may be changed (a screen stores a cleaned line back) without touching the project.
// Records keep their addresses for the database's life, merges included.
class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static Database FromProject(const Project&);
    Database(Database&&) = default;
    Database& operator=(Database&&) = default;

    std::deque<Actor>& actors() { return _actors; }
    const std::deque<Actor>& actors() const { return _actors; }
    std::deque<Conversation>& conversations() { return _conversations; }
    const std::deque<Conversation>& conversations() const { return _conversations; }
    bool empty() const { return _actors.empty() && _conversations.empty(); }

    Conversation* GetConversation(std::string_view title);
    Conversation* GetConversation(int id);
    DialogueEntry* GetDialogueEntry(const Link& link);
    DialogueEntry* GetDialogueEntry(int conversationId, int entryId);
    Actor* GetActor(int id);
    Actor* GetActor(std::string_view name);

    // Adds the actors and conversations whose ids this database does not hold yet, so merging
    // the same records again changes nothing.
    void Merge(const Database& other);

private:
    void Index();

    std::deque<Actor> _actors;
    std::deque<Conversation> _conversations;
    std::map<int, Conversation*> _conversationsById;
    std::map<std::pair<int, int>, DialogueEntry*> _entries;
    std::map<int, Actor*> _actorsById;
};

} // namespace dialogue
