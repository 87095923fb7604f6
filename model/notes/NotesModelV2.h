#pragma once

#include "model/notes/NoteItemModelV2.h"
#include "model/records/ModelBase.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

// The notes of one module, one list per mission number, as the per-module notes answer sends them.
struct NotesModelV2 : ModelBase {
    std::vector<std::shared_ptr<NoteItemModelV2>> Mission1;
    std::vector<std::shared_ptr<NoteItemModelV2>> Mission2;
    std::vector<std::shared_ptr<NoteItemModelV2>> Mission3;
    std::vector<std::shared_ptr<NoteItemModelV2>> Mission4;
    std::vector<std::shared_ptr<NoteItemModelV2>> Mission5;
    // Keyed by user-mission-data id; each value is the stored data of one completed task.
    nlohmann::json UserMissionData;

    VOXLA_RECORD(NotesModelV2, VOXLA_BASE(ModelBase), VOXLA_FIELD(Mission1), VOXLA_FIELD(Mission2),
                 VOXLA_FIELD(Mission3), VOXLA_FIELD(Mission4), VOXLA_FIELD(Mission5),
                 VOXLA_FIELD(UserMissionData))
};
