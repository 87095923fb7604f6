#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine
class ContentfulAsset;
class CustomPDFViewer;

// One brief row: its title, and a button that opens the brief's PDF in the viewer its panel gives it.
class GuidelineItemPresenter : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::Text> _guidelineNameLabel;

    void Construct(CustomPDFViewer* viewer, std::shared_ptr<ContentfulAsset> brief);
    void RegistryEventHandler();
    void OnLoadMedia();
    void OnAnalyticsTrackingGuidelineItem();
    void OpenPDF(const std::string& path);
    const std::shared_ptr<ContentfulAsset>& Brief() const { return _guideLineData; }

protected:
    void OnEnable() override;

private:
    engine::Ref<CustomPDFViewer> _viewer;
    engine::Ref<engine::Button> _guidelineButton;
    std::shared_ptr<ContentfulAsset> _guideLineData;
    bool _registered{false};
};
