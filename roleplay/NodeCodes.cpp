/*
 * Tries the codes in list order, not by their place in the title: kSessionCodes gives "E" for "FB
 * END", because "E" is listed before "FB".
 */
#include "roleplay/NodeCodes.h"

namespace roleplay {

std::optional<std::string_view> NodeCodeOrder::Classify(std::string_view title) const
{
    for (std::string_view code : codes) {
        bool found = match == CodeMatch::Contains ? title.find(code) != std::string_view::npos
                                                  : title.starts_with(code);
        if (found)
            return code;
    }
    return std::nullopt;
}

} // namespace roleplay
