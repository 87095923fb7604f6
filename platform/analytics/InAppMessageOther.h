#pragma once

#include "platform/analytics/InAppMessageBase.h"

namespace platform {

// A message of a kind this app does not show.
class InAppMessageOther final : public InAppMessageBase {
public:
    InAppMessageOther(std::string type, std::map<std::string, std::string> extras)
        : InAppMessageBase(Kind::Other, std::move(type), std::move(extras))
    {}
};

} // namespace platform
