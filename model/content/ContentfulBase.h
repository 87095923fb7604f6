#pragma once

#include "platform/json/Record.h"

#include <string>

// Base of every record that comes from the content-management service.
struct ContentfulBase {
    virtual ~ContentfulBase() = default;

    std::string ContentfulId;

    VOXLA_RECORD(ContentfulBase, VOXLA_FIELD(ContentfulId))
};
