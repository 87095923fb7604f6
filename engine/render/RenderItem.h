#pragma once

#include "engine/Color.h"
#include "engine/render/Affine2.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One thing to paint, copied out of the scene with everything its pixels depend on, so that two
// frames' items compare equal exactly when they would paint the same.
struct RenderItem {
    enum class Kind {
        Image,   // a sprite (or, without one, the colour) in the rectangle
        Texture, // a texture's uv rectangle stretched over the rectangle
        Box,     // what has no picture here: a plain box with its label
        Text,    // painted by TextPainter
        Line,    // a polyline in the rectangle's space
        Caret,   // a focused input field's caret: a bar in the colour
        Fade,    // a full rectangle of the colour (a transition's fade)
    };

    Kind kind{Kind::Image};
    // Who made it, and which of its parts it is (a shadow, the list of an open dropdown).
    const void* owner{nullptr};
    int part{0};

    // Local units (y up, the pivot the origin) to device pixels (y down).
    Affine2 transform;
    Rect rect;
    // A drop shadow: the shape (a sprite's alpha, a text's glyphs) filled with the colour.
    bool silhouette{false};
    // The colour as painted: tints applied, alpha times the canvas groups' alpha.
    Color color{Color::white()};
    // Device pixels that may change; nothing is painted outside clip.
    PixelRect clip;

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Texture2D> texture;
    // The texture's revision when copied, so a picture changed in place repaints.
    uint64_t revision{0};
    Rect uv{0, 0, 1, 1};
    Image::Type imageType{Image::Type::Simple};
    Image::FillMethod fillMethod{Image::FillMethod::Radial360};
    float fillAmount{1};
    bool preserveAspect{false};

    std::string text;
    TextGenerationSettings settings;
    TextAnchor alignment{TextAnchor::UpperLeft};
    // A mesh-text label's colour per laid-out character, painted in place of the tags' colours
    // (then times characterOpacity); empty for a plain text.
    std::vector<Color32> characterColors;
    float characterOpacity{1};

    std::vector<Vector2> points;
    float thickness{0};

    bool operator==(const RenderItem&) const = default;
};

} // namespace engine
