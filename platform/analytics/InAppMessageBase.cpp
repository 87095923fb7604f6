/*
 * Looks up the current SDK at each call instead of keeping a pointer, so a message may outlive it;
 * with none current, nothing is recorded.
 */
#include "platform/analytics/InAppMessageBase.h"

#include "platform/analytics/AnalyticsSdk.h"

namespace platform {

void InAppMessageBase::LogImpression() const
{
    Record("InAppMessageImpression");
}

void InAppMessageBase::LogClick() const
{
    Record("InAppMessageClicked");
}

void InAppMessageBase::Record(const char* call, int buttonId) const
{
    if (auto* sdk = AnalyticsSdk::Current())
        sdk->RecordMessageCall(call, _type, buttonId);
}

} // namespace platform
