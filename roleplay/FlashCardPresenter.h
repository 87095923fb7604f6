#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>

// The flash card of the mission conversation: a picture from the task's unpacked card archive and
// the line's text, which "[]" hides.
class FlashCardPresenter : public engine::Component {
public:
    engine::Ref<engine::Image> _image;
    // The element the flash-card line panel writes the line into.
    engine::Ref<engine::GameObject> _description;

    void Construct(const std::string& path, const std::string& description);
    void Construct(const std::string& description);
    // PNG or JPEG from the file, the whole picture with its pivot at the centre; none when the
    // path is empty, the file is missing or it does not decode.
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
};
