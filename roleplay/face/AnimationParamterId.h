#pragma once

#include <string>

namespace roleplay {

// An animator parameter's name with its hash.
struct AnimationParamterId {
    AnimationParamterId(std::string n, int i) : name(std::move(n)), id(i) {}

    std::string name;
    int id{0};
};

} // namespace roleplay
