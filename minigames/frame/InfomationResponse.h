#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "minigames/frame/ResponseGraphicColor.h"

#include <array>

// An answer tile's look: its caption, picture and seven coloured parts that change together in
// five effects, at once (time 0 or less) or as colour tweens with the facility's default ease.
// Each effect first stops the tile's running tweens, so it goes on from the colours reached.
class InfomationResponse : public engine::Component {
public:
    engine::Ref<engine::Text> _contentText;
    engine::Ref<engine::Image> _photoContent;
    ResponseGraphicColor _shadowColor;
    ResponseGraphicColor _highlightBolderStrokeColor;
    ResponseGraphicColor _normalBolderColor;
    ResponseGraphicColor _highlightBolderColor;
    ResponseGraphicColor _backgroundColor;
    ResponseGraphicColor _textContentColor;
    ResponseGraphicColor _photoContentColor;
    bool _playNormalOnStart{true};

    engine::Text* ContentText() const { return _contentText.Get(); }
    void SetContentText(engine::Text* text) { _contentText = text; }
    engine::Image* PhotoContent() const { return _photoContent.Get(); }
    void SetPhotoContent(engine::Image* image) { _photoContent = image; }

    void PlayNormalEffect(float time);
    void PlaySelectEffect(float time);
    void PlayGoodEffect(float time);
    void PlayBadEffect(float time);
    void PlayDisableEffect(float time);

    void ColorTo(engine::Graphic* target, const engine::Color& to, float time);

protected:
    void Start() override;

private:
    using Pick = engine::Color ResponseGraphicColor::*;
    void Play(Pick pick, float time);
    // The groups in the order the effects apply them.
    std::array<ResponseGraphicColor*, 7> EffectOrder();
};
