#pragma once

namespace engine {
class Transform;
}

namespace dialogue {

// A component told when a conversation of its scene's runtime ends.
class IConversationEndListener {
public:
    virtual ~IConversationEndListener() = default;
    // The conversation actor's object, none when no object stands for it.
    virtual void OnConversationEnd(engine::Transform* actor) = 0;
};

} // namespace dialogue
