/*
 * Maps cast values to names and back through one table that both functions use.
 */
#include "roleplay/character/CharacterName.h"

#include <array>

namespace roleplay {

namespace {
// A name's index is its enum value, so new entries must keep the header's order.
constexpr std::array<const char*, 19> kNames = {
    "None",     "Vendrae", "CF2",     "CM1",     "Colmuth", "Irsolo", "AM2",     "Nuvessa", "AF2",   "Hollit",
    "Drenwick", "Umbrose", "Jorvath", "Welmira", "Kelvaro", "Voxa",   "Rovanne", "Gastrel", "Brivey"};
} // namespace

std::string CharacterNameText(CharacterName name)
{
    auto i = static_cast<int>(name);
    // 19 lies past the table and gives "19".
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::to_string(i);
}

std::optional<CharacterName> CharacterNameFromText(std::string_view text)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (text == kNames[i])
            return static_cast<CharacterName>(i);
    return std::nullopt;
}

} // namespace roleplay
