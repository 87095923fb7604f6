/*
 * Copies an answer record into newly made reactive values, so later changes to them leave the
 * record untouched; the sprite is null when there is no image.
 */
#include "minigames/content/ResponseReactiveProperty.h"

#include "engine/render/Sprite.h"
#include "model/records/ResponseData.h"

ResponseReactiveProperty::ResponseReactiveProperty(const ResponseData& data)
    : answer{std::make_shared<ReactiveString>(data.Answer)}, feedback{std::make_shared<ReactiveString>(
                                                                 data.Feedback)},
      questionNumber{std::make_shared<engine::rx::ReactiveProperty<int>>(data.QuestionNumber)},
      sprite{data.Image ? data.Image->Sprite() : nullptr}
{}
