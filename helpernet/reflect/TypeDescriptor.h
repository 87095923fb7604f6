#pragma once

#include "helpernet/reflect/EventInfo.h"
#include "helpernet/reflect/MemberInfo.h"
#include "helpernet/reflect/MethodInfo.h"
#include "helpernet/reflect/RpcMethodInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace ZarvoHelper {

// What the registry knows of one record type: its short name, its members (own first, then the
// non-private members of its bases), its own ToJSON, its remotely callable methods, and its
// public events and operations.
class TypeDescriptor {
public:
    std::string Name;
    std::vector<MemberInfo> Members;
    // The type's own ToJSON (not a base's); empty when it declares none.
    std::function<std::string(const void* record)> OwnToJSON;
    std::vector<RpcMethodInfo> Methods;
    // Public events and public operations by name (own first, then the bases').
    std::vector<EventInfo> Events;
    std::vector<MethodInfo> PublicMethods;
};

} // namespace ZarvoHelper
