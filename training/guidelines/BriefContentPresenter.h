#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Transform;
} // namespace engine
class ContentfulAsset;
class CustomPDFViewer;
struct TrainingModuleData;

// The Briefs panel: the current module's brief files by title, built once per module. A row's
// PDF opens in the PDF viewer.
class BriefContentPresenter : public engine::Component {
public:
    // Set by the scene.
    engine::Prefab _guidelineItemPrefab;
    engine::Ref<engine::Transform> _guidelinesParent;
    engine::Ref<CustomPDFViewer> _pdfViewer;
    engine::Ref<engine::Button> _backButton;

    CustomPDFViewer* PDFViewer() const { return _pdfViewer.Get(); }
    bool IsContentCreated() const { return _isCreateContent; }

    void Construct();
    void CreateGuidelineItem(const std::shared_ptr<ContentfulAsset>& brief);
    void RegistryEventHandler();

protected:
    void OnEnable() override;

private:
    bool _isCreateContent{false};
    std::shared_ptr<TrainingModuleData> _seasonContentModel;
    long long _previousTrainingModuleId{-1};
    bool _backRegistered{false};
};
