#pragma once

namespace roleplay {

// The grade of the last graded answer, as the answer buttons and the dialogue screen keep it.
enum class ResponseIndex { None = 0, AnswerA = 1, AnswerB = 2, AnswerC = 3 };

} // namespace roleplay
