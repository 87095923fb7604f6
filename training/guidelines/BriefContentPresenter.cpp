/*
 * Fills a panel with one row per brief of the current training module and wires its back button.
 * Every enable runs Construct, which looks the module up again and rebuilds the rows only when its
 * id differs from the last one built. Rows receive the panel's PDF viewer and open their files
 * themselves.
 */
#include "training/guidelines/BriefContentPresenter.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "model/CoreGameModel.h"
#include "model/records/TrainingModuleData.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "training/guidelines/GuidelineItemPresenter.h"

void BriefContentPresenter::OnEnable()
{
    Construct();
}

void BriefContentPresenter::Construct()
{
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    // Comes before the early return, so the button gets wired even when the rows are kept.
    RegistryEventHandler();
    const long long moduleId = module ? module->DatabaseId : -1;
    // The flag matters on the first run: the stored id starts at -1, which is also the id used for
    // no module.
    if (_isCreateContent && moduleId == _previousTrainingModuleId)
        return;
    // Goes from the last child down, so the indexes still to visit stay valid even if a destroyed
    // child leaves at once.
    if (auto* parent = _guidelinesParent ? _guidelinesParent.Get() : transform())
        for (int i = parent->childCount() - 1; i >= 0; --i)
            engine::Destroy(parent->GetChild(i)->gameObject());
    _seasonContentModel = module;
    _previousTrainingModuleId = moduleId;
    if (module)
        for (const auto& brief : module->Briefs)
            CreateGuidelineItem(brief);
    _isCreateContent = true;
}

void BriefContentPresenter::CreateGuidelineItem(const std::shared_ptr<ContentfulAsset>& brief)
{
    auto* parent = _guidelinesParent ? _guidelinesParent.Get() : transform();
    if (auto* row = engine::Instantiate<GuidelineItemPresenter>(_guidelineItemPrefab, parent))
        row->Construct(PDFViewer(), brief);
}

void BriefContentPresenter::RegistryEventHandler()
{
    auto* back = _backButton.Get();
    if (!back || _backRegistered)
        return;
    _backRegistered = true;
    engine::Ref<BriefContentPresenter> self{this};
    back->onClick().AddListener([self] {
        if (!self.Get())
            return;
        if (auto* nav = NavigationController::Instance())
            nav->OpenPanel("Training");
    });
}
