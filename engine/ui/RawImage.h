#pragma once

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <string>

namespace engine {

class RenderTexture;

// A texture drawn in the rectangle (a picture or a camera's target).
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture2D> t) { _texture = std::move(t); }
    const std::shared_ptr<RenderTexture>& renderTexture() const { return _renderTexture; }
    void SetRenderTexture(std::shared_ptr<RenderTexture> t) { _renderTexture = std::move(t); }
    Rect uvRect() const { return _uvRect; }
    void SetUvRect(Rect r) { _uvRect = r; }
    // What the plain box drawn in place of a picture this engine cannot make (a 3D character's
    // camera image) reads: who stands there. The object's name when empty.
    const std::string& standInLabel() const { return _standInLabel; }
    void SetStandInLabel(std::string label) { _standInLabel = std::move(label); }

private:
    std::shared_ptr<Texture2D> _texture;
    std::shared_ptr<RenderTexture> _renderTexture;
    Rect _uvRect{0, 0, 1, 1};
    std::string _standInLabel;
};

} // namespace engine
