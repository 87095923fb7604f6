#pragma once

#include <cstdint>

// The state of a task button on the five-missions grid.
enum class TaskStatus : int32_t { LOCK = 0, ACTIVE = 1, COMPLETED = 2 };
