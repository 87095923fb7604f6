#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace dialogue {
class DialogueEntry;
}
namespace engine {
class Transform;
}
namespace roleplay {
class RoleplayCharacterV2;
}

// A developer list with one button per recorded customer line; a tap makes the customer speak it.
class LipsyncValidationPresenter : public engine::Component {
public:
    static constexpr const char* kTAG = "LipsyncValidationPresenter";

    engine::Prefab _lipsyncButtonTemplate;
    engine::Ref<engine::Transform> _scrollListParent;

    void ImportReponseNodes(roleplay::RoleplayCharacterV2* character,
                            const std::vector<dialogue::DialogueEntry*>& reponseEntries);
    // The line's audio name: "Audio Files" in lower case without "[audio/", ".wav", ".ogg", "[" and
    // "]"; empty for none or "[]".
    static std::string GetAnimationName(const dialogue::DialogueEntry& entry);
};
