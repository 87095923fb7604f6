/*
 * Defines progress and feedback states in which zero means locked or no feedback.
 */
#pragma once

#include <cstdint>

enum class GameState : int32_t { LOCKED = 0, PLAYED = 1, PASSED = 2 };
enum class TrainingProgressStatus : int32_t { LOCKED = 0, STARTED = 1, COMPLETED = 2 };
enum class GameFeedbackStatus : int32_t { NOT_FEEDBACK = 0, FEEDBACK_YES = 1, FEEDBACK_NO = 2 };
