#pragma once

#include <cstdint>

// The grade of a role-play choice. The role-play result screen owns the name
// (RolePlayFeedbackPresenter::SimFeedbackType); the answer lines need it before that screen
// exists, so it is declared here and the screen takes it over by alias.
enum class SimFeedbackType : int32_t { None = 0, Good = 1, Average = 2, Bad = 3 };
