#pragma once

#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/ui/MeshTextLabel.h"

#include <string>
#include <vector>

namespace engine {

// A mesh-text label that puts an object in place of each marker of its text: setting the text
// makes, at once, one instance of the template per occurrence of the marker, as children of the
// label in marker order, each placed at its marker's first character. The marker stays in the text.
//
// The label keeps handles only: whoever uses the objects destroys them (a later text does not).
class InlineObjectText : public MeshTextLabel {
public:
    static constexpr const char* kDefaultMarker = ":f:";

    const Prefab& inlineObjectTemplate() const { return _template; }
    void SetInlineObjectTemplate(Prefab p) { _template = std::move(p); }
    const std::string& marker() const { return _marker; }
    void SetMarker(std::string m) { _marker = std::move(m); }

    void SetText(std::string t) override;

    // The objects placed for the current text that still live, in marker order.
    std::vector<GameObject*> inlineObjects() const;

private:
    Prefab _template;
    std::string _marker{kDefaultMarker};
    std::vector<Ref<GameObject>> _objects;
};

} // namespace engine
