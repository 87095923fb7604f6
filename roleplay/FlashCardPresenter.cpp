/*
 * Shows a picture read from disk and switches the description element on or off. Both Construct
 * overloads end in the same visibility test, and neither writes the description text.
 */
#include "roleplay/FlashCardPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "foundation/TextureHelper.h"
#include "platform/files/File.h"

void FlashCardPresenter::Construct(const std::string& path, const std::string& description)
{
    // A picture that cannot be read leaves the one shown before.
    if (auto sprite = LoadSprite(path))
        if (auto* image = _image.Get())
            image->SetSprite(std::move(sprite));
    Construct(description);
}

// Only the exact text "[]" hides the element; an empty description leaves it active.
void FlashCardPresenter::Construct(const std::string& description)
{
    if (auto* element = _description.Get())
        element->SetActive(description != "[]");
}

std::shared_ptr<engine::Sprite> FlashCardPresenter::LoadSprite(const std::string& path)
{
    if (path.empty() || !platform::File::Exists(path))
        return nullptr;
    auto bytes = platform::File::ReadAllBytes(path);
    if (!bytes) {
        // Only a file that exists but fails to read is logged; an empty or missing path returns
        // quietly.
        engine::Debug::LogWarning("The flash card's picture cannot be read: " + path);
        return nullptr;
    }
    return TextureHelper::ToSprite(*bytes);
}
