/*
 * A plain record of one note, with numeric ids that start at 0 and the rest as text.
 */
#pragma once

#include "model/records/ModelBase.h"

#include <cstdint>
#include <string>

// One note of a module's per-mission notes.
struct NoteItemModelV2 : ModelBase {
    int32_t TaskId{0};
    std::string Url;
    std::string Tag;
    // "Meeting", "Review", "Action" or "Survey".
    std::string Type;
    std::string InviteeName;
    std::string MissionName;
    std::string CompletedDate;
    int32_t UserMissionDataId{0};

    // InviteeName is the one field listed under another key, "invitee_name"; a new member needs
    // its own entry here.
    VOXLA_RECORD(NoteItemModelV2, VOXLA_BASE(ModelBase), VOXLA_FIELD(TaskId), VOXLA_FIELD(Url),
                 VOXLA_FIELD(Tag), VOXLA_FIELD(Type), VOXLA_FIELD_AS(InviteeName, "invitee_name", 0),
                 VOXLA_FIELD(MissionName), VOXLA_FIELD(CompletedDate), VOXLA_FIELD(UserMissionDataId))
};
