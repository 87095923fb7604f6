#pragma once

#include "roleplay/RoleplayBackgroundPackage.h"

#include <string_view>
#include <vector>

// The catalogue of role-play background packages, set up with the scenes.
class RoleplayBackgroundAssets {
public:
    std::vector<RoleplayBackgroundPackage> _roleplayBackgroundPackages;

    // The first package of that order name (exact comparison), or none.
    const RoleplayBackgroundPackage* GetRoleplayBackgroundByOrderName(std::string_view orderName) const;
};
