#pragma once

#include "platform/dialogue/Actor.h"
#include "platform/dialogue/Conversation.h"

#include <string>
#include <vector>

namespace dialogue {

// A conversation project as read from its XML, never changed afterwards: the app keeps it for the
// session and converts it into a fresh database for each scene. Empty when the file could not be
// read.
class Project {
public:
    Project() = default;
    Project(std::string title, std::vector<Actor> actors, std::vector<Conversation> conversations)
        : _title(std::move(title)), _actors(std::move(actors)), _conversations(std::move(conversations))
    {}

    const std::string& title() const { return _title; }
    const std::vector<Actor>& actors() const { return _actors; }
    const std::vector<Conversation>& conversations() const { return _conversations; }
    bool empty() const { return _actors.empty() && _conversations.empty(); }

private:
    std::string _title;
    std::vector<Actor> _actors;
    std::vector<Conversation> _conversations;
};

} // namespace dialogue
