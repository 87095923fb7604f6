/*
 * Pairs one module id with one user id as a record.
 */
#pragma once

#include "platform/json/Record.h"

#include <cstdint>
#include <string>

struct ModuleStatus {
    int32_t ModuleId{0};
    std::string UserId;

    VOXLA_RECORD(ModuleStatus, VOXLA_FIELD(ModuleId), VOXLA_FIELD(UserId))
};
