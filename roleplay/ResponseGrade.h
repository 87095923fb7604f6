#pragma once

#include <string_view>

namespace roleplay {

// The "Response Score" of an answer: "A" best, "B" acceptable, "C" poor, compared without regard
// to case; empty on ungraded entries; anything else is invalid.
enum class ResponseGrade { A, B, C, Empty, Other };

class ResponseGrades {
public:
    // Surrounding blanks are not part of the grade.
    static ResponseGrade Parse(std::string_view text);
};

} // namespace roleplay
