/*
 * Logs an error when a meeting or coach note has no page host to open in, naming the note's task
 * and mission data id so that the log entry can be matched to the note.
 */
#include "webviews/notes/NotesHost.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "model/notes/NoteItemModel.h"

engine::Component* NotesHost::Find(engine::GameObject&)
{
    return nullptr;
}

void NotesHost::Open(engine::Component* host, bool meeting, const NoteItemModel& note, const std::string&,
                     int64_t missionId)
{
    if (!host) {
        engine::Debug::LogError(std::string("E39010023: No page host to open the ") +
                                (meeting ? "meeting" : "coach") + " note of task " + note.TaskId +
                                " (mission data " + std::to_string(missionId) + ")");
        return;
    }
}
