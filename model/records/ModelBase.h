#pragma once

#include "platform/json/Record.h"

#include <cstdint>

// Base of every record stored by the backend. The backend sometimes sends ids as decimal text.
struct ModelBase {
    virtual ~ModelBase() = default;

    int32_t DatabaseId{0};

    VOXLA_RECORD(ModelBase, VOXLA_FIELD_F(DatabaseId, platform::json::FromText))
};
