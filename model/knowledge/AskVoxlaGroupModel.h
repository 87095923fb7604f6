#pragma once

#include "model/knowledge/AskVoxlaItemModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One group of knowledge-base items. The backend sends a group as a plain array of items; its
// type and display name are set by the knowledge-base screen and kept only in the cache.
struct AskVoxlaGroupModel {
    enum class AskVoxlaGroupType : int32_t { VirtualCoaching = 0, Guidelines = 1, VirtualCoachNotes = 2 };

    std::vector<std::shared_ptr<AskVoxlaItemModel>> Items;
    AskVoxlaGroupType GroupType{AskVoxlaGroupType::VirtualCoaching};
    std::string GroupName;

    VOXLA_RECORD(AskVoxlaGroupModel, VOXLA_FIELD(Items), VOXLA_FIELD(GroupType), VOXLA_FIELD(GroupName))
};
