/*
 * Finds the markers in a newly set text, then creates one template instance for each and moves it
 * to where the laid-out text has that marker.
 */
#include "engine/ui/InlineObjectText.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"

namespace engine {

void InlineObjectText::SetText(std::string t)
{
    MeshTextLabel::SetText(std::move(t));
    _objects.clear();
    // An empty marker would match at the same offset forever.
    if (_marker.empty())
        return;
    std::vector<size_t> offsets;
    for (size_t at = text().find(_marker); at != std::string::npos; at = text().find(_marker, at + _marker.size()))
        offsets.push_back(at);
    if (offsets.empty())
        return;
    if (!_template) {
        Debug::LogError("InlineObjectText: no template for the markers of its text", this);
        return;
    }
    const MeshTextInfo& info = textInfo();
    for (size_t offset : offsets) {
        GameObject* go = Instantiate(_template, transform());
        if (!go)
            continue;
        // Takes the first laid-out character at or after the marker's offset, using its left and
        // top edges. If there is none, the instance keeps the position it was created with.
        for (const auto& ci : info.characterInfo) {
            if (static_cast<size_t>(ci.index) >= offset) {
                go->transform()->SetLocalPosition({ci.bottomLeft.x, ci.topRight.y, 0});
                break;
            }
        }
        _objects.emplace_back(go);
    }
}

std::vector<GameObject*> InlineObjectText::inlineObjects() const
{
    std::vector<GameObject*> out;
    for (const auto& r : _objects)
        if (GameObject* go = r.Get())
            out.push_back(go);
    return out;
}

} // namespace engine
