#pragma once

#include <string>

namespace engine {

// A view that can say in one word which state it is in ("selected", "placed", ...), for readers
// of the screen such as the device console. Empty when there is nothing to say.
class IStateWord {
public:
    virtual ~IStateWord() = default;
    virtual std::string StateWord() const = 0;
};

} // namespace engine
