#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

// Fields of each kind a scene can set, for trying the scene tools; it does nothing.
class TestClass : public engine::Component {
public:
    std::string myString;
    engine::Ref<engine::GameObject> go;
    int32_t go_id{0};
    engine::Vector3 somePosition{};
    engine::Color color{};
    std::vector<int32_t> myArray{1, 2, 3};
};
