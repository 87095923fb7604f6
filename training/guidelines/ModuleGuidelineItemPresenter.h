#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine
class EpisodeGuidelineItemPresenter;
struct ModuleGuidelineData;

// The module header of the Guidelines panel, and the parent of its guideline rows, which are made
// on first need and kept (hidden when a module has fewer guidelines).
class ModuleGuidelineItemPresenter : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::GameObject> contextItems;
    engine::Ref<engine::Text> _guidelineHeader;
    engine::Ref<engine::GameObject> _guidelineHeaderContent;

    std::vector<engine::Ref<EpisodeGuidelineItemPresenter>> episodeGuidelines;

    void Construct(std::shared_ptr<ModuleGuidelineData> data);
    void SetHeaderText(const std::string& text);
    // The header content hides while the module is focused.
    void FocusModuleGuideline(bool isFocus);
    int64_t GetModuleID() const;

private:
    std::shared_ptr<ModuleGuidelineData> _moduleGuidelineData;
};
