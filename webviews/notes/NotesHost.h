#pragma once

#include <cstdint>
#include <string>

struct NoteItemModel;
namespace engine {
class Component;
class GameObject;
} // namespace engine

// The notes page's way to the task-page host on its object, which opens meeting and
// virtual-coach notes as task pages.
class NotesHost {
public:
    static engine::Component* Find(engine::GameObject& object);
    // Opens the note in the host; without one, logs and opens nothing.
    static void Open(engine::Component* host, bool meeting, const NoteItemModel& note,
                     const std::string& activation, int64_t missionId);
};
