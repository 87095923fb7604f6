/*
 * Swaps the responses of a swipe question for given records while keeping each id on its side.
 */
#include "model/records/QnASortSwipe.h"

#include <set>

namespace {

std::set<std::string> IdsOf(const ResponseList& responses)
{
    std::set<std::string> ids;
    for (auto& response : responses) {
        if (response)
            ids.insert(response->ContentfulId);
    }
    return ids;
}

ResponseList Keep(const ResponseList& given, const std::set<std::string>& ids)
{
    ResponseList kept;
    for (auto& response : given) {
        if (response && ids.contains(response->ContentfulId))
            kept.push_back(response);
    }
    return kept;
}

} // namespace

void QnASortSwipe::UpdateResponses(const ResponseList& responseData)
{
    // Ids are collected before the sides are overwritten. With a and b on the left and b, c, a
    // given, the left becomes b, a; c is dropped unless it was on the right.
    auto left = IdsOf(LeftResponse);
    auto right = IdsOf(RightResponse);
    LeftResponse = Keep(responseData, left);
    RightResponse = Keep(responseData, right);
}
