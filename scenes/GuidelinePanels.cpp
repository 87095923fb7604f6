/*
 * Builds one PDF viewer and two list screens that share it, one for guidelines and one for briefs.
 * Each screen is wired while inactive and receives its list parent, its row prefabs and the
 * viewer; the rows themselves are created later from those prefabs. Build places the viewer on the
 * canvas first, then fills whichever of the two panels the navigation has.
 */
#include "scenes/GuidelinePanels.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/pdf/PdfView.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"
#include "training/guidelines/BriefContentPresenter.h"
#include "training/guidelines/EpisodeGuidelineItemPresenter.h"
#include "training/guidelines/GuidelineItemPresenter.h"
#include "training/guidelines/GuidelinesContentPresenter.h"
#include "training/guidelines/ModuleGuidelineItemPresenter.h"
#include "webviews/CustomPDFViewer.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Returns the first panel whose name matches exactly, or null when there is none; callers skip
// building in that case.
GameObject* PanelObject(NavigationController* navigation, const std::string& name)
{
    for (const auto& panel : navigation->panels)
        if (panel.panelName == name)
            return panel.panelObject.Get();
    return nullptr;
}

// Starts a prefab instance of a fixed size and leaves it inactive, so the caller can add and wire
// components. Every factory that uses it has to activate the object before returning it.
GameObject* Root(const std::string& name, Transform* parent, engine::Vector2 size)
{
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    UiLayout::Rect(go)->SetSizeDelta(size);
    go->SetActive(false);
    return go;
}

engine::Prefab GuidelineRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("GuidelineRow", parent, {1000, 100});
        UiLayout::Row(root);
        auto* row = root->AddComponent<EpisodeGuidelineItemPresenter>();
        auto* thumbnail = UiLayout::Sized("Thumbnail", root, {90, 90})->AddComponent<engine::Image>();
        thumbnail->SetRaycastTarget(false);
        row->_guideLineImage = thumbnail;
        auto* button = UiLayout::AddButton("GuidelineButton", root, "Guideline", {640, 90});
        row->_guideLineButton = button;
        // The title is the label inside the button, so setting it changes the button's text. The
        // true includes inactive objects, which is needed because the root is still inactive here.
        row->_guideLineTitle = button->gameObject()->GetComponentInChildren<engine::Text>(true);
        auto* mark = UiLayout::Sized("ViewedMark", root, {200, 90});
        auto* markImage = mark->AddComponent<engine::Image>();
        markImage->SetRaycastTarget(false);
        UiLayout::AddText("ViewedLabel", mark, "viewed", {200, 90});
        row->_readedMark = markImage;
        // A new row starts as not viewed. The field holds the mark's image, while it is the whole
        // object, label included, that is hidden.
        mark->SetActive(false);
        root->SetActive(true);
        return root;
    });
}

engine::Prefab ModuleHeader()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("ModuleGuidelines", parent, {1000, 900});
        UiLayout::Column(root);
        auto* header = root->AddComponent<ModuleGuidelineItemPresenter>();
        auto* content = UiLayout::Sized("HeaderContent", root, {1000, 80});
        header->_guidelineHeaderContent = content;
        header->_guidelineHeader = UiLayout::AddText("ModuleName", content, "", {1000, 80});
        auto* items = UiLayout::Sized("Guidelines", root, {1000, 800});
        UiLayout::Column(items);
        header->contextItems = items;
        root->SetActive(true);
        return root;
    });
}

void BuildGuidelines(GameObject* panel, CustomPDFViewer* viewer)
{
    auto* root = UiLayout::Stretched("GuidelinesList", panel);
    root->SetActive(false);
    auto* guidelines = root->AddComponent<GuidelinesContentPresenter>();
    auto* top = UiLayout::Band("GuidelinesHeader", root, 0.92f, 1);
    UiLayout::Row(top);
    guidelines->_backButton =
        UiLayout::AddLocalizedButton("GuidelinesBackButton", top, "training_back", "Back", {180, 70});
    // Leaves the top 8 percent to the header and the bottom 10 percent free; the briefs screen
    // uses the same limits.
    auto* content = UiLayout::Band("GuidelinesContent", root, 0.1f, 0.92f);
    guidelines->_guidelinesContentPanel = content;
    auto* list = UiLayout::Stretched("ModulesGuidelines", content);
    UiLayout::Column(list);
    guidelines->_modulesGuidelinesParent = list->transform();
    // Two prefabs work together: one makes a module's block, the other the single rows.
    guidelines->_modulesGuidelineItemPrefab = ModuleHeader();
    guidelines->_episodeGuidelineItemPrefab = GuidelineRow();
    guidelines->_pdfViewer = viewer;
    root->SetActive(true);
}

engine::Prefab BriefRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("BriefRow", parent, {1000, 100});
        UiLayout::Row(root);
        auto* row = root->AddComponent<GuidelineItemPresenter>();
        auto* button = UiLayout::AddButton("BriefButton", root, "Brief", {900, 90});
        // Searches inactive objects too, since the row is not activated until the next step.
        row->_guidelineNameLabel = button->gameObject()->GetComponentInChildren<engine::Text>(true);
        root->SetActive(true);
        return root;
    });
}

// Like the guidelines screen but flat: the rows go straight into one column, with no module
// blocks, so a single prefab is enough.
void BuildBriefs(GameObject* panel, CustomPDFViewer* viewer)
{
    auto* root = UiLayout::Stretched("BriefsList", panel);
    root->SetActive(false);
    auto* briefs = root->AddComponent<BriefContentPresenter>();
    auto* top = UiLayout::Band("BriefsHeader", root, 0.92f, 1);
    UiLayout::Row(top);
    briefs->_backButton =
        UiLayout::AddLocalizedButton("BriefsBackButton", top, "training_back", "Back", {180, 70});
    auto* list = UiLayout::Band("Briefs", root, 0.1f, 0.92f);
    UiLayout::Column(list);
    briefs->_guidelinesParent = list->transform();
    briefs->_guidelineItemPrefab = BriefRow();
    briefs->_pdfViewer = viewer;
    root->SetActive(true);
}

CustomPDFViewer* BuildViewer(GameObject* canvas)
{
    auto* root = UiLayout::Stretched("PDFViewer", canvas);
    // Never activated in this function: the viewer is returned closed and stays so until a
    // document is to be shown.
    root->SetActive(false);
    root->AddComponent<engine::CanvasGroup>();
    auto* viewer = root->AddComponent<CustomPDFViewer>();
    auto* page = UiLayout::Stretched("PdfPage", root);
    page->AddComponent<engine::Image>();
    auto* view = page->AddComponent<platform::pdf::PdfView>();
    view->pageLine =
        UiLayout::AddText("PageLine", UiLayout::Band("PageLineBand", page, 0.86f, 0.92f), "", {1000, 60});
    view->pageText =
        UiLayout::AddText("PageText", UiLayout::Band("PageTextBand", page, 0.1f, 0.86f), "", {1000, 1200});
    // The rendered page, over its text (which stays for the console); clipped to its band.
    auto* pictureBand = UiLayout::Band("PagePictureBand", page, 0.1f, 0.86f);
    // Cuts off whatever part of the picture reaches outside the band, so a page cannot cover the
    // header or the page line.
    pictureBand->AddComponent<engine::RectMask2D>();
    auto* picture = UiLayout::Stretched("PagePicture", pictureBand)->AddComponent<engine::RawImage>();
    picture->SetRaycastTarget(false);
    // Starts disabled, so the text underneath is what shows until a rendered page is put in place.
    picture->SetEnabled(false);
    view->pagePicture = picture;
    auto* top = UiLayout::Band("PDFViewerHeader", root, 0.92f, 1);
    UiLayout::Row(top);
    viewer->_button = UiLayout::AddButton("PDFCloseButton", top, "Close", {180, 70});
    auto* message = UiLayout::Centred("CannotBeOpened", root, {0.5f, 0.55f}, {900, 160});
    UiLayout::AddLocalizedText("Message", message, "pdf_cannot_be_opened", "This document cannot be opened.",
                               true);
    // Hidden at first; the viewer receives the object so that it can show the message when a
    // document fails to open.
    message->SetActive(false);
    viewer->_cannotBeOpenedMessage = message;
    return viewer;
}

} // namespace

void GuidelinePanels::Build(NavigationController* navigation)
{
    if (!navigation || !navigation->appRoot)
        return;
    // The viewer becomes a child of the app root's parent, beside the app root and not inside it.
    // The app root must therefore have a parent.
    auto* canvas = navigation->appRoot->transform()->parent()->gameObject();
    // Built before the panels because both are given the pointer. It is made even when neither
    // panel is found.
    auto* viewer = BuildViewer(canvas);
    if (auto* panel = PanelObject(navigation, "Guidelines"))
        BuildGuidelines(panel, viewer);
    if (auto* panel = PanelObject(navigation, "Briefs"))
        BuildBriefs(panel, viewer);
}
