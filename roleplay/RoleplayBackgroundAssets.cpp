/*
 * Searches the packages front to back and returns a pointer into the public vector, which stops
 * being valid once that vector reallocates.
 */
#include "roleplay/RoleplayBackgroundAssets.h"

#include <algorithm>

const RoleplayBackgroundPackage*
RoleplayBackgroundAssets::GetRoleplayBackgroundByOrderName(std::string_view orderName) const
{
    auto found = std::ranges::find(_roleplayBackgroundPackages, orderName,
                                   &RoleplayBackgroundPackage::roleplayOrderName);
    return found == _roleplayBackgroundPackages.end() ? nullptr : &*found;
}
