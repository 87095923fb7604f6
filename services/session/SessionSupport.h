#pragma once

#include "platform/reachability/Reachability.h"
#include "services/analytics/AnalyticsServiceHelper.h"

#include <string>

namespace session_support {

// A loading breadcrumb for the analytics service's crash log.
inline void Breadcrumb(const std::string& text)
{
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->Log(text);
}

inline bool NetworkReachable()
{
    return platform::Reachability::InternetReachability() != platform::NetworkReachability::NotReachable;
}

} // namespace session_support
