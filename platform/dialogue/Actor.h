#pragma once

#include "platform/dialogue/FieldList.h"

#include <string>

namespace dialogue {

// A person of the project. "Name" is its resource name, "Description" its display name.
struct Actor {
    int id{-1};
    FieldList fields;

    std::string Name() const { return fields.LookupValue("Name"); }
    bool IsPlayer() const { return fields.LookupBool("IsPlayer"); }
    // The display name; the actor name when "Description" is empty.
    std::string DisplayName() const
    {
        std::string d = fields.LookupValue("Description");
        return d.empty() ? Name() : d;
    }
};

} // namespace dialogue
