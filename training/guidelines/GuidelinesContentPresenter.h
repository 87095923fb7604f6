#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Transform;
} // namespace engine
namespace model {
class CoreGameModel;
}
class CustomPDFViewer;
class EpisodeGuidelineItemPresenter;
class ModuleGuidelineItemPresenter;
struct EpisodeGuidelineData;
struct GuidelineStatusesData;
struct ModuleGuidelineData;

// The Guidelines panel: the current module's guideline PDFs with their thumbnails and viewed
// marks. The first visit of a module fetches its thumbnails; every visit reads the trainee's view
// states before the list shows. A row's PDF opens in the PDF viewer.
class GuidelinesContentPresenter : public engine::Component {
public:
    // Set by the scene.
    engine::Prefab _modulesGuidelineItemPrefab;
    engine::Prefab _episodeGuidelineItemPrefab;
    engine::Ref<engine::Transform> _modulesGuidelinesParent;
    engine::Ref<CustomPDFViewer> _pdfViewer;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::GameObject> _guidelinesContentPanel;

    CustomPDFViewer* PDFViewer() const { return _pdfViewer.Get(); }
    ModuleGuidelineItemPresenter* ModuleGuideItem() const { return _moduleGuideItem.Get(); }

    void DownloadGuidelinesStateData();
    void DownloadThumbnailsGuidelines();
    void Construct();
    void CreateElementsForGuideline();
    void ResetScrollRectPosition();
    void OpenPDF(const std::string& path, EpisodeGuidelineItemPresenter& guideline);
    void UpdateGuidelineStatuses(const std::vector<GuidelineStatusesData>& statuses);
    // What the viewer made of a guideline: viewed once shown; a refused file is not kept.
    void OnGuidelineShown(const std::shared_ptr<EpisodeGuidelineData>& guideline);
    void OnGuidelineRefused(const std::shared_ptr<EpisodeGuidelineData>& guideline);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<model::CoreGameModel> Core();
    std::shared_ptr<ModuleGuidelineData> CurrentSet();
    ModuleGuidelineItemPresenter* CreateModuleGuidelineItem();
    EpisodeGuidelineItemPresenter* CreateEpisodeGuidelineItem(engine::GameObject* parent,
                                                              ModuleGuidelineItemPresenter& header);
    void ShowBackButton(bool shown);

    std::shared_ptr<model::CoreGameModel> _coreGameModel;
    engine::Ref<ModuleGuidelineItemPresenter> _moduleGuideItem;
    bool _waiting{false};
    engine::rx::Subscription _thumbnails;
    engine::rx::Subscription _statuses;
    engine::Connection _viewerShown;
    engine::Connection _viewerRefused;
};
