#pragma once

#include "engine/LayoutChange.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

#include <memory>

namespace engine {

// A sprite drawn in the rectangle, tinted by the colour; filled types show fillAmount of it.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s)
    {
        _sprite = std::move(s);
        NoteLayoutChange();
    }
    // A sprite shown instead of sprite while set (a button's state sprites).
    const std::shared_ptr<Sprite>& overrideSprite() const { return _override ? _override : _sprite; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s)
    {
        _override = std::move(s);
        NoteLayoutChange();
    }

    Type type() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v); // clamped to 0..1
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { _preserveAspect = v; }

    // The sprite's pixel size.
    float preferredWidth() const override { return overrideSprite() ? overrideSprite()->rect().width : 0; }
    float preferredHeight() const override { return overrideSprite() ? overrideSprite()->rect().height : 0; }

    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

private:
    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _override;
    Type _type{Type::Simple};
    FillMethod _fillMethod{FillMethod::Radial360};
    float _fillAmount{1};
    bool _preserveAspect{false};
};

} // namespace engine
