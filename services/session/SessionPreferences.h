#pragma once

#include <cstdint>

// The session's two navigation preferences: "IsViewedWelcomeScreen" ("true"/"false") and
// "RecentViewedInstructionModuleId" (-1 when missing). Each write is saved at once.
class SessionPreferences {
public:
    static bool IsViewedWelcomeScreen();
    static void SetIsViewedWelcomeScreen(bool viewed);
    static int32_t RecentViewedInstructionModuleId();
    static void SetRecentViewedInstructionModuleId(int32_t id);
};
