/*
 * Fills one slide with the text and picture it is given. An unset widget is skipped, and a null
 * sprite is passed on to the image as it is.
 */
#include "training/ftx/ContextDeck.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ContextDeck::Init(const std::string& contextDescription,
                       std::shared_ptr<engine::Sprite> contextImageSprite)
{
    if (auto* text = _contextDescription.Get())
        text->SetText(contextDescription);
    if (auto* image = _contextImage.Get())
        image->SetSprite(std::move(contextImageSprite));
}
