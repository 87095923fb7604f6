/*
 * Reads a grade from text by trimming it and comparing a single letter: " b " gives B, "AB" gives
 * Other and blanks alone give Empty.
 */
#include "roleplay/ResponseGrade.h"

#include "platform/dialogue/Trim.h"

#include <cctype>

namespace roleplay {

ResponseGrade ResponseGrades::Parse(std::string_view text)
{
    text = dialogue::Trim(text);
    if (text.empty())
        return ResponseGrade::Empty;
    if (text.size() != 1)
        return ResponseGrade::Other;
    // The cast keeps non-ASCII bytes in the range std::toupper accepts.
    switch (std::toupper(static_cast<unsigned char>(text.front()))) {
    case 'A':
        return ResponseGrade::A;
    case 'B':
        return ResponseGrade::B;
    case 'C':
        return ResponseGrade::C;
    default:
        return ResponseGrade::Other;
    }
}

} // namespace roleplay
