#pragma once

#include "platform/json/Record.h"

#include <string>

// A small profile record of the mission domain.
struct UserMissionProfile {
    std::string Name;
    std::string Role;
    std::string BussinessObjective;
    std::string Goals;
    std::string Priorities;

    VOXLA_RECORD(UserMissionProfile, VOXLA_FIELD(Name), VOXLA_FIELD(Role), VOXLA_FIELD(BussinessObjective),
                 VOXLA_FIELD(Goals), VOXLA_FIELD(Priorities))
};
