/*
 * Defines the badge enums, whose numbers are the ones stored in badge records and sent to the
 * backend.
 */
#pragma once

#include <cstdint>

enum class BadgeCategory : int32_t { None = 0, Proficiency = 1, Progress = 2, Application = 3 };
enum class BadgeUnlockStatus : int32_t { LOCK = -1, ACTIVATED = 0, COMPLETED = 1 };
enum class BadgeUnlockView : int32_t { UNVIEWED = 0, NOTIFIED = 1, VIEWED = 2 };

const char* BadgeUnlockViewName(BadgeUnlockView view);
