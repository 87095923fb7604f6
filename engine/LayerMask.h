#pragma once

#include <string>

namespace engine {

// Layer names of the current engine, 0 to 31.
class LayerMask {
public:
    static int NameToLayer(const std::string& name); // -1 when no layer has the name
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
};

} // namespace engine
