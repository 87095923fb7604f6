/*
 * Assembles the object trees of the notes list, the two knowledge base screens and their popups,
 * and hands each presenter the objects it works with. Screens and popups are created inactive, get
 * their components and fields, and are switched on last, so a presenter does not wake half filled.
 * Row templates are functions that build one row under a given parent. Build sets the order: the
 * shared notes page comes before the two knowledge screens, because both receive its pointer. The
 * "Show PDF" action is likewise made once and copied into both.
 */
#include "scenes/NotesPanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/knowledge/AskVoxlaDetailPresenter.h"
#include "progress/knowledge/AskVoxlaGroupPresenter.h"
#include "progress/knowledge/AskVoxlaHintPopupPresenter.h"
#include "progress/knowledge/AskVoxlaItemPresenter.h"
#include "progress/knowledge/AskVoxlaPresenter.h"
#include "progress/knowledge/AskVoxlaSearchResultItemPresenter.h"
#include "progress/knowledge/AskVoxlaSubGroupPresenter.h"
#include "progress/knowledge/SearchResultVerticalListPresenter.h"
#include "scenes/PanelParts.h"
#include "scenes/TaskPageHosts.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "webviews/CustomPDFViewer.h"
#include "webviews/notes/NoteItemPresenter.h"
#include "webviews/notes/NotesPresenter.h"
#include "webviews/notes/NotesWebview.h"
#include "progress/knowledge/VirtualCoachNotesWarningPopupPresenter.h"
#include "webviews/notes/VirtualCoachNotesWebview.h"
#include "webviews/taskpages/WebviewController.h"

using engine::GameObject;
using engine::Transform;
using GroupType = AskVoxlaGroupModel::AskVoxlaGroupType;

namespace {

// A column that grows with what it holds.
GameObject* GrowingColumn(const std::string& name, GameObject* parent)
{
    // The height starts at 0 because the fitter below takes it from the children; only the width
    // of 1080 is fixed here.
    auto* go = UiLayout::Sized(name, parent, {1080, 0});
    UiLayout::Column(go);
    go->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    return go;
}

// A scrolling list that grows with its rows.
GameObject* Rows(const std::string& name, GameObject* parent)
{
    // The list fills its parent from 0 to 1. What comes back is the content object, not the scroll
    // view, so callers can add rows to it directly; the scroll view is its parent, which
    // BuildKnowledgeBase relies on.
    engine::RectTransform* content = nullptr;
    PanelParts::VerticalList(name, parent, 0, 1, content);
    return content->gameObject();
}

// A section of a list: its title and the column its rows go into.
GameObject* Section(const std::string& name, GameObject* parent, engine::Text*& title)
{
    // Two growing columns are nested: rows added to the inner one raise its height, which raises
    // the section's. The title goes out through the reference and the inner column is returned.
    auto* section = GrowingColumn(name, parent);
    title = UiLayout::AddText("Title", section, "", {1000, 60});
    return GrowingColumn("Rows", section);
}

// The row is switched on only after its button and label are set, so the presenter wakes with both
// in place.
engine::Prefab NoteRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = PanelParts::TemplateRoot("NoteRow", parent, {1000, 80});
        root->AddComponent<engine::Image>();
        auto* button = root->AddComponent<engine::Button>();
        auto* row = root->AddComponent<NoteItemPresenter>();
        row->_noteButton = button;
        row->_noteName = UiLayout::AddText("NoteName", root, "", {1000, 80});
        // The label covers the whole 1000 by 80 row. Were it to take touches, it would stand
        // between the finger and the button on the root.
        row->_noteName->SetRaycastTarget(false);
        root->SetActive(true);
        return root;
    });
}

// Builds the notes screen under a holder that stays inactive until the last step. Sections are
// fixed at build time, while the note rows come later from the template.
NotesPresenter* BuildNotes(GameObject* panel)
{
    auto* root = PanelParts::Holder("NotesList", panel);
    auto* list = root->AddComponent<NotesPresenter>();
    auto* header = UiLayout::Band("NotesHeader", root, 0.92f, 1);
    UiLayout::Row(header);
    list->_backButton =
        UiLayout::AddLocalizedButton("BackButton", header, "training_back", "Back", {180, 70});
    list->_notesTitle = UiLayout::AddText("ModuleName", header, "", {800, 70});
    // The bands are fractions of the root's height measured from the bottom: the header takes the
    // top 8 percent, the list 0.1 to 0.92, and the lowest tenth is left free. The fade group sits
    // on this band, so the header does not fade with the list.
    auto* body = UiLayout::Band("NotesContent", root, 0.1f, 0.92f);
    list->_contentFadeGroup = body->AddComponent<engine::CanvasGroup>();
    auto* sections = Rows("Missions", body);
    // Missions count from 1. For m = 3 the section object is named "Mission3", but the entry's
    // name is "Mission 3" with a space; the two strings are not interchangeable.
    for (int m = 1; m <= 5; ++m) {
        engine::Text* title = nullptr;
        auto* rows = Section("Mission" + std::to_string(m), sections, title);
        // Section has already filled the title pointer by now, so the entry holds the section's
        // own title text and the column for its rows.
        list->_missions.push_back({"Mission " + std::to_string(m), title, rows->transform()});
    }
    list->_noteItemTemplate = NoteRow();
    // The list's notes page, with its own task-page host beside it.
    TaskPageHosts::Place(root);
    // This must follow the host's placement: AddNotesPage looks for a page host on this same
    // object and leaves coach notes unconnected when it finds none.
    NotesPanels::AddNotesPage(root);
    root->SetActive(true);
    return list;
}

// One row template serves both the main screen's groups and the detail screen's categories, so a
// change here shows in both.
engine::Prefab KnowledgeRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = PanelParts::TemplateRoot("KnowledgeRow", parent, {1000, 90});
        root->AddComponent<engine::Image>();
        auto* row = root->AddComponent<AskVoxlaItemPresenter>();
        row->_button = root->AddComponent<engine::Button>();
        row->_text = UiLayout::AddText("Text", root, "", {1000, 90});
        row->_text->SetRaycastTarget(false);
        root->SetActive(true);
        return root;
    });
}

// Builds one category block: a head with title and hint button, the rows, a thin line and the
// "View all" button. BuildKnowledgeBase drops the returned pointer and gives the screen only the
// container, so the block must stay a child of that container.
AskVoxlaGroupPresenter* GroupSection(const std::string& groupName, GameObject* container)
{
    auto* root = GrowingColumn(groupName, container);
    // GrowingColumn, unlike Holder and TemplateRoot, does not switch off what it makes, so it is
    // done by hand before the presenter is added.
    root->SetActive(false);
    auto* section = root->AddComponent<AskVoxlaGroupPresenter>();
    // The same string names the object, identifies the group and is shown as its title; changing
    // one of the category constants therefore changes the visible heading too.
    section->GroupName = groupName;
    auto* head = UiLayout::Sized("Head", root, {1000, 70});
    UiLayout::Row(head);
    UiLayout::AddText("Title", head, groupName, {800, 70});
    section->_hintButton = UiLayout::AddButton("HintButton", head, "?", {70, 70});
    section->_rowContainer = GrowingColumn("Rows", root)->transform();
    section->_rowTemplate = KnowledgeRow();
    section->_spacingLine = UiLayout::Sized("SpacingLine", root, {1000, 4});
    section->_viewAllButton = UiLayout::AddButton("ViewAllButton", root, "View all", {240, 70});
    root->SetActive(true);
    return section;
}

// Builds one search hit: an optional icon on a coloured frame, then the title, with the whole row
// acting as the button.
engine::Prefab ResultRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = PanelParts::TemplateRoot("SearchResult", parent, {1000, 90});
        UiLayout::Row(root);
        root->AddComponent<engine::Image>();
        auto* row = root->AddComponent<AskVoxlaSearchResultItemPresenter>();
        row->_actionButton = root->AddComponent<engine::Button>();
        // The icon holder shows only for a row that opens something.
        auto* holder = UiLayout::Sized("IconHolder", root, {80, 80});
        // The coloured frame is 80 by 80 and the icon inside it 60 by 60, which leaves a border of
        // 10 on each side when centred. Both ignore touches so that the row's button gets them.
        auto* frame = UiLayout::Sized("IconFrame", holder, {80, 80});
        row->_iconColor = frame->AddComponent<engine::Image>();
        row->_iconColor->SetRaycastTarget(false);
        row->_icon = UiLayout::Sized("Icon", frame, {60, 60})->AddComponent<engine::Image>();
        row->_icon->SetRaycastTarget(false);
        holder->SetActive(false);
        row->_title = UiLayout::AddText("Title", root, "", {900, 90});
        row->_title->SetRaycastTarget(false);
        // Pairs each category name with a placeholder icon and a colour. BuildDetail and the hint
        // popup repeat the same three colours, so a change of colour has to be made in all three
        // places.
        for (auto [type, colour] :
             {std::pair{AskVoxlaPresenter::kGuidelines, engine::Color{0.2f, 0.5f, 0.9f, 1}},
              std::pair{AskVoxlaPresenter::kVirtualCoaching, engine::Color{0.9f, 0.5f, 0.2f, 1}},
              std::pair{AskVoxlaPresenter::kVirtualCoachNotes, engine::Color{0.3f, 0.7f, 0.4f, 1}}})
            row->_categoryIcons.push_back(
                {type, engine::Sprite::Placeholder(std::string("icon ") + type, 32, 32), colour});
        root->SetActive(true);
        return root;
    });
}

// The search field, its close button and the search button, in the header row.
void SearchControls(GameObject* header, engine::Ref<engine::Button>& searchButton,
                    engine::Ref<engine::GameObject>& container, engine::Ref<engine::InputField>& field,
                    engine::Ref<engine::Button>& closeButton, engine::Text** placeholder)
{
    // The parameters are references to the presenter's own fields, so one helper can fill two
    // unrelated presenter types. The search button goes straight into the header, outside the
    // container made next.
    searchButton = UiLayout::AddButton("SearchButton", header, "Search", {180, 70});
    auto* box = UiLayout::Sized("SearchContainer", header, {560, 70});
    UiLayout::Row(box);
    // The container holds the field and the close button but not the search button. Hiding it, as
    // BuildDetail does, therefore leaves the search button on screen to start a search.
    container = box;
    auto* input = UiLayout::Sized("SearchField", box, {420, 70});
    input->AddComponent<engine::Image>();
    auto* text = UiLayout::AddText("Text", input, "", {420, 70});
    auto* hint = UiLayout::AddText("Placeholder", input, "", {420, 70});
    auto* inputField = input->AddComponent<engine::InputField>();
    // The typed text and the hint are two labels of the same size on the same spot; the input
    // field has to be told which is which.
    inputField->SetTextComponent(text);
    inputField->SetPlaceholder(hint);
    field = inputField;
    // The hint label is handed out only on request: the main screen passes null, while the detail
    // screen keeps it.
    if (placeholder)
        *placeholder = hint;
    closeButton = UiLayout::AddButton("CloseSearchButton", box, "X", {70, 70});
    closeButton->gameObject()->SetActive(false);
}

// Builds the main knowledge screen, whose content band holds two views in the same space: the
// grouped sections and the search results.
AskVoxlaPresenter* BuildKnowledgeBase(GameObject* panel, NotesWebview* notes)
{
    auto* root = PanelParts::Holder("KnowledgeBase", panel);
    auto* screen = root->AddComponent<AskVoxlaPresenter>();
    // The notes page is borrowed from outside this panel. It is null when Build found no canvas to
    // put the page on.
    screen->_notesWebview = notes;
    auto* header = UiLayout::Band("KnowledgeHeader", root, 0.94f, 1);
    UiLayout::Row(header);
    UiLayout::AddLocalizedText("Title", header, "ask_voxla_title", "Ask Voxla", false);
    screen->_notesButton = UiLayout::AddButton("NotesButton", header, "My notes", {200, 70});
    auto* search = UiLayout::Band("KnowledgeSearch", root, 0.88f, 0.94f);
    UiLayout::Row(search);
    SearchControls(search, screen->_searchButton, screen->_searchContainer, screen->_searchField,
                   screen->_closeSearchButton, nullptr);
    auto* body = UiLayout::Band("KnowledgeContent", root, 0.1f, 0.88f);
    auto* groups = UiLayout::Stretched("Groups", body);
    // The fade group covers the sections and the "Nothing here yet" text below, both children of
    // this object, but not the search results, which hang on the body instead.
    screen->_groupListFade = groups->AddComponent<engine::CanvasGroup>();
    auto* sections = Rows("Sections", groups);
    for (const char* name : {AskVoxlaPresenter::kGuidelines, AskVoxlaPresenter::kVirtualCoaching,
                             AskVoxlaPresenter::kVirtualCoachNotes})
        GroupSection(name, sections);
    // The presenter receives the scroll content that the three group sections were added to, not
    // the scroll view around it.
    screen->_sectionContainer = sections->transform();
    auto* none = UiLayout::AddText("NoResult", groups, "Nothing here yet", {1000, 70});
    screen->_noResultPanel = none->gameObject();
    auto* results = Rows("SearchResults", body);
    // The list presenter sits on the scroll content, where its rows belong, while showing and
    // hiding is done one level up on the scroll view.
    auto* list = results->AddComponent<SearchResultVerticalListPresenter>();
    list->_resultTemplate = ResultRow();
    screen->_searchResult = list;
    // The scroll view of the results.
    screen->_searchResultView = results->parent();
    // Hiding the parent takes the scroll view's background image away along with the rows. Hiding
    // just the content would leave that image over the groups.
    results->parent()->SetActive(false);
    root->SetActive(true);
    return screen;
}

// A category of the detail screen: a title above its rows. It repeats GrowingColumn's set-up
// because the root has to be a template root, inactive while it is filled. Each category built
// carries its own row template.
engine::Prefab SubGroup()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = PanelParts::TemplateRoot("Category", parent, {1080, 0});
        UiLayout::Column(root);
        root->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        auto* subGroup = root->AddComponent<AskVoxlaSubGroupPresenter>();
        subGroup->_title = UiLayout::AddText("Title", root, "", {1000, 60});
        subGroup->_rowContainer = GrowingColumn("Rows", root)->transform();
        subGroup->_rowTemplate = KnowledgeRow();
        root->SetActive(true);
        return root;
    });
}

// Builds the detail screen for one category at a time, with the same header, search and content
// bands as the main screen but a single list of sub-groups.
AskVoxlaDetailPresenter* BuildDetail(GameObject* panel, NotesWebview* notes)
{
    auto* root = PanelParts::Holder("KnowledgeDetail", panel);
    auto* detail = root->AddComponent<AskVoxlaDetailPresenter>();
    detail->_notesWebview = notes;
    auto* header = UiLayout::Band("DetailHeader", root, 0.94f, 1);
    UiLayout::Row(header);
    detail->_backButton =
        UiLayout::AddLocalizedButton("BackButton", header, "training_back", "Back", {180, 70});
    // The icon is nested: a 50 by 50 picture inside a 70 by 70 circle, kept as separate images so
    // that each can be set on its own.
    auto* icon = UiLayout::Sized("InsideCircle", header, {70, 70});
    detail->_insideCircle = icon->AddComponent<engine::Image>();
    detail->_insideCircle->SetRaycastTarget(false);
    detail->_topIcon = UiLayout::Sized("TopIcon", icon, {50, 50})->AddComponent<engine::Image>();
    detail->_topIcon->SetRaycastTarget(false);
    detail->_title = UiLayout::AddText("Title", header, "", {600, 70});
    auto* search = UiLayout::Band("DetailSearch", root, 0.88f, 0.94f);
    UiLayout::Row(search);
    // SearchControls writes the hint through a plain pointer, so it lands in this local first and
    // is then stored in the presenter's field.
    engine::Text* placeholder = nullptr;
    SearchControls(search, detail->_searchButton, detail->_searchContainer, detail->_searchField,
                   detail->_closeSearchButton, &placeholder);
    detail->_searchPlaceholder = placeholder;
    // The detail screen starts with its search field closed; the search button is a sibling of
    // this container and stays visible.
    detail->_searchContainer->SetActive(false);
    auto* body = UiLayout::Band("DetailContent", root, 0.1f, 0.88f);
    auto* content = Rows("Categories", body);
    // The same content object is kept twice, once as an object and once as the transform that
    // sub-groups are placed under. Both must keep pointing to the same thing.
    detail->_subGroupContent = content;
    detail->_subGroupContainer = content->transform();
    detail->_subGroupTemplate = SubGroup();
    auto* none = UiLayout::AddText("NoResult", body, "Result Not Found", {1000, 70});
    detail->_noResultPanel = none->gameObject();
    for (auto [name, colour] :
         {std::pair{AskVoxlaPresenter::kGuidelines, engine::Color{0.2f, 0.5f, 0.9f, 1}},
          std::pair{AskVoxlaPresenter::kVirtualCoaching, engine::Color{0.9f, 0.5f, 0.2f, 1}},
          std::pair{AskVoxlaPresenter::kVirtualCoachNotes, engine::Color{0.3f, 0.7f, 0.4f, 1}}})
        detail->_icons.push_back(
            {name, engine::Sprite::Placeholder(std::string("icon ") + name, 32, 32), colour});
    root->SetActive(true);
    return detail;
}

// Builds both popups straight on the canvas. They are not reported in Built.
void BuildPopups(GameObject* canvas)
{
    // One variable serves both popups and PopupRoot overwrites it, so the first presenter must
    // take its group before the second popup is made.
    engine::CanvasGroup* group = nullptr;
    auto* warningRoot = PanelParts::PopupRoot("VirtualCoachNotesWarningPopup", canvas, group);
    auto* warning = warningRoot->AddComponent<VirtualCoachNotesWarningPopupPresenter>();
    warning->_canvasGroup = group;
    auto* box = UiLayout::Centred("Box", warningRoot, {0.5f, 0.5f}, {1000, 300});
    UiLayout::Column(box);
    UiLayout::AddText("Content", box, "You have no coach notes yet. Practise with the virtual coach first.",
                      {1000, 100});
    warning->_cancelButton = UiLayout::AddButton("CancelButton", box, "OK", {240, 70});
    // Switching the root on does not show the popup: PopupRoot left its group at alpha 0 and
    // blocking no touches. It only lets the presenter wake.
    warningRoot->SetActive(true);

    auto* hintRoot = PanelParts::PopupRoot("AskVoxlaHintPopup", canvas, group);
    auto* fade = UiLayout::Stretched("Background", hintRoot)->AddComponent<MultipliedGraphicFade>();
    auto* hint = hintRoot->AddComponent<AskVoxlaHintPopupPresenter>();
    hint->_canvasGroup = group;
    hint->_backgroundFade = fade;
    auto* card = UiLayout::Centred("Box", hintRoot, {0.5f, 0.5f}, {1000, 420});
    UiLayout::Column(card);
    auto* circle = UiLayout::Sized("InsideCircle", card, {90, 90});
    hint->_insideCircle = circle->AddComponent<engine::Image>();
    hint->_icon = UiLayout::Sized("Icon", circle, {60, 60})->AddComponent<engine::Image>();
    hint->_title = UiLayout::AddText("Title", card, "", {1000, 70});
    hint->_description = UiLayout::AddText("Description", card, "", {1000, 120});
    hint->_cancelButton = UiLayout::AddButton("ConfirmButton", card, "", {240, 70});
    // The button was made with an empty label because the wording comes from the entry being
    // shown. The argument true includes inactive objects, which is needed since the popup root is
    // still off at this point.
    hint->_buttonText = hint->_cancelButton->GetComponentInChildren<engine::Text>(true);
    // One entry per group type: icon, circle colour, then the text keys for title, description and
    // button. All three share the same button key. A new group type needs its own entry here.
    hint->_popups = {{GroupType::Guidelines,
                      engine::Sprite::Placeholder("icon Guidelines", 32, 32),
                      {0.2f, 0.5f, 0.9f, 1},
                      "ask_voxla_hint_guidelines_title",
                      "ask_voxla_hint_guidelines_description",
                      "ask_voxla_hint_button"},
                     {GroupType::VirtualCoaching,
                      engine::Sprite::Placeholder("icon Virtual Coaching", 32, 32),
                      {0.9f, 0.5f, 0.2f, 1},
                      "ask_voxla_hint_virtual_coaching_title",
                      "ask_voxla_hint_virtual_coaching_description",
                      "ask_voxla_hint_button"},
                     {GroupType::VirtualCoachNotes,
                      engine::Sprite::Placeholder("icon Virtual Coach Notes", 32, 32),
                      {0.3f, 0.7f, 0.4f, 1},
                      "ask_voxla_hint_virtual_coach_notes_title",
                      "ask_voxla_hint_virtual_coach_notes_description",
                      "ask_voxla_hint_button"}};
    hintRoot->SetActive(true);
}

} // namespace

// Fills whatever panels exist and reports the presenters made. With no navigation all pointers
// stay null, and a missing panel leaves just its own pointer null, so callers must check each one.
NotesPanels::Built NotesPanels::Build(NavigationController* navigation)
{
    Built built;
    if (!navigation)
        return built;
    if (auto* panel = PanelParts::PanelObject(navigation, "Notes"))
        built.notes = BuildNotes(panel);
    // The canvas is the parent of the app root. Without it the shared notes page and the popups
    // are left out, but the two knowledge screens are still built, with a null notes page.
    auto* appRoot = navigation->appRoot.Get();
    auto* canvas = appRoot ? appRoot->parent() : nullptr;
    // The knowledge base's notes page lives outside both of its panels, so that the detail
    // screen, shown alone after a conversation, still has a live page host beneath it.
    if (canvas) {
        auto* pages = PanelParts::Holder("KnowledgeBasePages", canvas);
        TaskPageHosts::Place(pages);
        built.knowledgeNotes = AddNotesPage(pages);
        pages->SetActive(true);
    }
    // Guidelines open in the shared PDF viewer, which the reading material's builder made.
    engine::Ref<CustomPDFViewer> viewer{engine::FindObjectOfType<CustomPDFViewer>(true)};
    // The viewer is looked up once, during Build, so it must already exist by then. The function
    // keeps a reference and checks it on each call; with no viewer the request is logged and
    // dropped.
    auto showPdf = [viewer](const std::string& path) {
        auto* pdf = viewer.Get();
        if (!pdf) {
            engine::Debug::LogError("No PDF viewer to show a guideline");
            return;
        }
        // The lookup accepts inactive objects, so the viewer may be switched off; it is turned on
        // before it is given the path.
        pdf->gameObject()->SetActive(true);
        pdf->ShowPdf(path, nullptr);
    };
    if (auto* panel = PanelParts::PanelObject(navigation, "AskVoxla")) {
        built.knowledgeBase = BuildKnowledgeBase(panel, built.knowledgeNotes);
        built.knowledgeBase->_showPdf = showPdf;
    }
    if (auto* panel = PanelParts::PanelObject(navigation, "AskVoxlaDetail")) {
        built.detail = BuildDetail(panel, built.knowledgeNotes);
        built.detail->_showPdf = showPdf;
    }
    // Popups hang on the canvas and not inside a panel, so that closing a panel does not take them
    // with it.
    if (canvas)
        BuildPopups(canvas);
    return built;
}

// Adds a notes page to an existing object and connects it to the page host there, if there is one.
// The caller places the host first and activates the holder afterwards. A null holder gives null.
NotesWebview* NotesPanels::AddNotesPage(GameObject* holder)
{
    if (!holder)
        return nullptr;
    // The notes page opens coach notes through the page host beside it.
    if (auto* host = holder->GetComponent<WebviewController>())
        host->virtualCoachController = [](GameObject& object) -> IMissionWebview* {
            // The host passes in the object the page should live on; the coach notes view is added
            // to that object and returned through the common page interface.
            return object.AddComponent<VirtualCoachNotesWebview>();
        };
    auto* notes = holder->AddComponent<NotesWebview>();
    // The holder's own rectangle is the area given to the web view, so the holder's size decides
    // the page's size.
    notes->_webViewTransformAndroid = engine::Ref<engine::RectTransform>(UiLayout::Rect(holder));
    return notes;
}
