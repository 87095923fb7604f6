/*
 * Shows the knowledge model's current group as one sub-group per category, with a text filter over
 * them. Enabling the screen fetches the group, and Reload then rebuilds the icon, title, search
 * texts and sub-groups. Typing runs Filter over the sub-groups already built, without rebuilding
 * them. A tapped item comes back through a callback picked by group type, leading either to the
 * PDF viewer or to the notes page.
 */
#include "progress/knowledge/AskVoxlaDetailPresenter.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "platform/Device.h"
#include "platform/culture/Culture.h"
#include "progress/knowledge/AskVoxlaPresenter.h"
#include "progress/knowledge/AskVoxlaSubGroupPresenter.h"
#include "progress/knowledge/KnowledgeSearch.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "services/ui/ChildRows.h"
#include "training/ClickBinding.h"
#include "training/TrainingText.h"
#include "webviews/notes/NotesWebview.h"

#include <algorithm>
#include <cctype>

namespace {

// The largest 32-bit signed value, so a sub-group given this limit is in practice uncapped.
constexpr int kNoLimit = 2147483647;

std::string CultureName()
{
    // A missing device and an empty language code both fall through to the default, so the sort
    // always gets a non-empty culture name.
    if (auto* device = platform::Device::Current())
        if (const auto& code = device->localization().CurrentLanguageCode(); !code.empty())
            return code;
    return "en-US";
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    // The four-iterator form also compares lengths, so "note" does not equal "notes". The unsigned
    // char parameters matter because tolower is undefined for negative values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

void AskVoxlaDetailPresenter::Awake()
{
    // A webview set beforehand wins; the component on the same object is the fallback.
    if (!_notesWebview)
        _notesWebview = GetComponent<NotesWebview>();
    BindClick(_backButton.Get(), this, &AskVoxlaDetailPresenter::OnBack);
    BindClick(_searchButton.Get(), this, &AskVoxlaDetailPresenter::OnSearch);
    BindClick(_closeSearchButton.Get(), this, &AskVoxlaDetailPresenter::OnCloseSearch);
    if (auto* field = _searchField.Get()) {
        engine::Ref<AskVoxlaDetailPresenter> self{this};
        // The handler holds a Ref instead of a bare this, so a late text event finds null and
        // stops rather than touching a destroyed screen.
        field->OnValueChangedAsObservable().TakeUntilDestroy(this).Subscribe([self](const std::string& text) {
            auto* screen = self.Get();
            if (!screen)
                return;
            screen->Filter(text, kNoLimit);
            if (auto* close = screen->_closeSearchButton.Get())
                close->gameObject()->SetActive(!text.empty());
        });
    }
}

void AskVoxlaDetailPresenter::OnEnable()
{
    auto* session = PersistentService::Instance();
    auto knowledge = session ? session->GetAskVoxlaModel() : nullptr;
    // The cache is read just when no group is chosen, so a choice made elsewhere is kept. If there
    // is still no group, Reload handles the null.
    if (knowledge && !knowledge->CurrentGroup)
        knowledge->LoadFromCache();
    _currentGroup = knowledge ? knowledge->CurrentGroup : nullptr;
    // Shown alone (the main screen is not beneath it, as after a conversation), the screen
    // prepares the notes page its note rows open.
    auto* notes = _notesWebview.Get();
    // This has to be read before Construct, because an existing view means that another screen
    // prepared the page and this one must not close it.
    _ownsNotesPage = notes && !notes->NotesView();
    if (_ownsNotesPage)
        notes->Construct(false);
    Reload();
}

void AskVoxlaDetailPresenter::OnDisable()
{
    // Closes just a page this screen constructed. Clearing the flag afterwards keeps a repeated
    // disable from closing it again.
    if (auto* notes = _notesWebview.Get(); notes && _ownsNotesPage)
        notes->CloseWebview();
    _ownsNotesPage = false;
}

std::vector<std::string> AskVoxlaDetailPresenter::OrderedCategories(const AskVoxlaGroupModel& group,
                                                                    const std::string& cultureName)
{
    // Collects each category once in first-seen order, then sorts by the culture's rules: items in
    // B, A, B give {B, A} and then {A, B}. Stable sorting keeps first-seen order for names the
    // culture treats as equal.
    std::vector<std::string> categories;
    for (const auto& item : group.Items)
        if (item && std::find(categories.begin(), categories.end(), item->Category) == categories.end())
            categories.push_back(item->Category);
    const platform::Culture culture{cultureName};
    std::stable_sort(categories.begin(), categories.end(),
                     [&](const std::string& a, const std::string& b) { return culture.Compare(a, b) < 0; });
    return categories;
}

void AskVoxlaDetailPresenter::Reload()
{
    for (auto& ref : _subGroups)
        if (auto* subGroup = ref.Get()) {
            // Detaching first takes the old row out of the container at once, so the new rows
            // don't sit beside it whenever Destroy takes effect.
            subGroup->transform()->SetParent(nullptr);
            engine::Destroy(subGroup->gameObject());
        }
    _subGroups.clear();
    // Everything below dereferences the group, so a null one ends here with the no-result panel
    // showing.
    if (!_currentGroup) {
        engine::Debug::LogError("E39030011: The knowledge base has no group to show");
        if (auto* panel = _noResultPanel.Get())
            panel->SetActive(true);
        return;
    }
    const std::string& name = _currentGroup->GroupName;
    // Must come before the sub-groups are created, because it sets PatternColor, which is handed
    // to each of them.
    LoadIcon(name);
    const bool notes = name == AskVoxlaPresenter::kVirtualCoachNotes;
    if (auto* title = _title.Get())
        title->SetText(TrainingText::Localized(notes ? "ask_voxla_note_title" : "ask_voxla_title", name));
    if (auto* search = _searchButton.Get())
        search->gameObject()->SetActive(!notes);
    if (auto* placeholder = _searchPlaceholder.Get()) {
        // Builds the text key from the group name: "Daily Tips" becomes daily_tips and looks up
        // ask_voxla_search_daily_tips_placeholder.
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return c == ' ' ? '_' : static_cast<char>(std::tolower(c)); });
        placeholder->SetText(TrainingText::Localized("ask_voxla_search_" + key + "_placeholder", ""));
    }
    // Items are matched by exact category string, so each non-null item lands in one sub-group and
    // keeps its order from the group.
    for (const auto& category : OrderedCategories(*_currentGroup, CultureName())) {
        std::vector<std::shared_ptr<AskVoxlaItemModel>> items;
        for (const auto& item : _currentGroup->Items)
            if (item && item->Category == category)
                items.push_back(item);
        CreateAndParseModelToItemPresenter(category, items);
    }
    // Sets the two result panels to match the new rows; a group without items totals 0 and shows
    // the no-result panel.
    Filter("", kNoLimit);
}

void AskVoxlaDetailPresenter::LoadIcon(const std::string& iconName)
{
    // The first matching entry wins. With no match, the earlier sprite and PatternColor stay in
    // place.
    for (const auto& icon : _icons) {
        if (!SameIgnoringCase(icon.name, iconName))
            continue;
        PatternColor = icon.backgroundColor;
        if (auto* top = _topIcon.Get())
            top->SetSprite(icon.sprite);
        if (auto* circle = _insideCircle.Get())
            circle->SetColor(icon.backgroundColor);
        return;
    }
}

void AskVoxlaDetailPresenter::CreateAndParseModelToItemPresenter(
    const std::string& title, const std::vector<std::shared_ptr<AskVoxlaItemModel>>& items)
{
    auto* subGroup =
        engine::Instantiate<AskVoxlaSubGroupPresenter>(_subGroupTemplate, _subGroupContainer.Get());
    // A category whose row can't be created is skipped and so adds nothing to the filter total.
    if (!subGroup)
        return;
    engine::Ref<AskVoxlaDetailPresenter> self{this};
    AskVoxlaItemPresenter::OpenItemCallback open;
    // The callback's string means different things: a document path for Guidelines, task info for
    // every other group type.
    if (_currentGroup && _currentGroup->GroupType == AskVoxlaGroupModel::AskVoxlaGroupType::Guidelines)
        open = [self](const std::string& path) {
            if (auto* screen = self.Get())
                screen->OpenPDF(path);
        };
    else
        open = [self](const std::string& taskInfo) {
            if (auto* screen = self.Get())
                screen->OpenWebview(taskInfo);
        };
    subGroup->Construct(_currentGroup, title, items, open, PatternColor);
    _subGroups.emplace_back(subGroup);
}

// Adds up what the sub-groups report and shows either the content or the no-result panel, never
// both. The limit goes whole to each sub-group, so with 3 sub-groups a limit of 10 is passed as 10
// three times, not shared out.
int AskVoxlaDetailPresenter::Filter(const std::string& keyWord, int limit)
{
    const KnowledgeSearch search{keyWord};
    int total = 0;
    for (auto& ref : _subGroups)
        if (auto* subGroup = ref.Get())
            total += subGroup->Filter(search, limit);
    if (auto* panel = _noResultPanel.Get())
        panel->SetActive(total == 0);
    if (auto* content = _subGroupContent.Get())
        content->SetActive(total > 0);
    return total;
}

void AskVoxlaDetailPresenter::OpenPDF(const std::string& path)
{
    if (_showPdf) {
        _showPdf(path);
        return;
    }
    // With no viewer set, the failure is logged and the loading indicator is stopped, so it
    // doesn't keep running for a document that won't open.
    engine::Debug::LogError("E39030007: No PDF viewer to show " + path);
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

void AskVoxlaDetailPresenter::OpenWebview(const std::string& taskInfo)
{
    auto* session = PersistentService::Instance();
    auto knowledge = session ? session->GetAskVoxlaModel() : nullptr;
    // The local pointer holds the model during the call. Without a session, OpenCoachNote receives
    // null for it.
    AskVoxlaPresenter::OpenCoachNote(taskInfo, knowledge.get(), _notesWebview.Get());
}

void AskVoxlaDetailPresenter::OnBack()
{
    // The keyword is cleared and the search box hidden before leaving, so the old search isn't
    // there on the next visit.
    if (auto* field = _searchField.Get())
        field->SetText("");
    if (auto* container = _searchContainer.Get())
        container->SetActive(false);
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(Category::AskVoxla, false);
}

void AskVoxlaDetailPresenter::OnSearch()
{
    if (auto* container = _searchContainer.Get(); container && !container->activeSelf())
        container->SetActive(true);
}

void AskVoxlaDetailPresenter::OnCloseSearch()
{
    if (auto* container = _searchContainer.Get())
        container->SetActive(false);
    // Filter isn't called here; bringing back the full list relies on the field's change event
    // reaching the handler set up in Awake.
    if (auto* field = _searchField.Get())
        field->SetText("");
}
