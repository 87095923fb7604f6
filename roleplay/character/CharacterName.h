#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace roleplay {

// The cast of the face-animation files; a value's name is its animation group's name.
enum class CharacterName {
    None = 0,
    Vendrae = 1,
    CF2 = 2,
    CM1 = 3,
    Colmuth = 4,
    Irsolo = 5,
    AM2 = 6,
    Nuvessa = 7,
    AF2 = 8,
    Hollit = 9,
    Drenwick = 10,
    Umbrose = 11,
    Jorvath = 12,
    Welmira = 13,
    Kelvaro = 14,
    Voxa = 15,
    Rovanne = 16,
    Gastrel = 17,
    Brivey = 18,
};

// The value's name; an undefined value gives its number.
std::string CharacterNameText(CharacterName name);
// The value of a name, exactly as written; none for others.
std::optional<CharacterName> CharacterNameFromText(std::string_view text);

} // namespace roleplay
