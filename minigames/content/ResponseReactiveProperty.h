#pragma once

#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
}
struct ResponseData;

// One answer option as the play screens bind it: reactive texts and the decoded picture.
class ResponseReactiveProperty {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit ResponseReactiveProperty(const ResponseData& data);

    std::shared_ptr<ReactiveString> answer;
    std::shared_ptr<ReactiveString> feedback;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> questionNumber;
    // The option's own picture; its context picture is not decoded.
    std::shared_ptr<engine::Sprite> sprite;
};
