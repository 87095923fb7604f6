#pragma once

#include "engine/render/Material.h"
#include "engine/ui/Text.h"

#include <memory>

// A mesh-text font with the material it wants, when it wants one.
struct MeshTextFontData {
    std::shared_ptr<engine::Font> Font;
    std::shared_ptr<engine::Material> FontMaterial;
};
