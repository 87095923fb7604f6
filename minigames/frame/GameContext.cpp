/*
 * Passes a picture and a text on to the panel's widgets, and leaves out a widget that is not set.
 */
#include "minigames/frame/GameContext.h"

#include "engine/render/Sprite.h"

void GameContext::SetContextImage(std::shared_ptr<engine::Sprite> sprite)
{
    if (auto* image = _illustrateImage.Get())
        image->SetSprite(std::move(sprite));
}

void GameContext::SetContextText(const std::string& contain)
{
    if (auto* text = _contextText.Get())
        text->SetText(contain);
}
