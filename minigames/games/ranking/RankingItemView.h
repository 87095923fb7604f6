#pragma once

#include "engine/Vector2.h"

#include <string>

namespace engine {
class GameObject;
}
class RankingItem;

// The ranking item both ranking scenes show: a draggable card with its text, a shadow and a drag
// ring, as an element of the list it is put in.
class RankingItemView {
public:
    static RankingItem* Add(engine::GameObject* parent, const std::string& name, engine::Vector2 size);
};
