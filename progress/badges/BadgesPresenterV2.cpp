/*
 * Runs a badges screen with three category sections, a tab with a progress chart for each, and a
 * paged detail view. Enabling creates the pager and sends the flow through wait and refresh; the
 * build then makes tiles, makes cards, and finishes one frame later in FinishBuild. Tiles and
 * cards follow the same order, so a tile's number is its card's page. The tab highlight follows
 * both taps and the scroll position, and _onTouchCategoryTab keeps the second quiet while a tapped
 * scroll runs. Disabling stops the flow before clearing the content.
 */
#include "progress/badges/BadgesPresenterV2.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "model/records/ProgramData.h"
#include "progress/badges/BadgeActivateConfirmPresenter.h"
#include "progress/badges/BadgeCongratsPresenter.h"
#include "progress/badges/BadgeItemDetailPresenterV2.h"
#include "progress/badges/BadgeItemPresenterV2.h"
#include "progress/badges/BadgeLooks.h"
#include "progress/badges/BadgeModulePresenterV2.h"
#include "progress/badges/BadgeScreenLoading.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"

#include <algorithm>
#include <cmath>

namespace {

// The position in this array is the slot in _tabs: CacheTab and HighlightTab pair the two by
// index, and Parts has the same mapping written out. A change of order has to be made in all of
// them and in Start.
constexpr std::array<BadgeCategory, 3> kCategories{BadgeCategory::Proficiency, BadgeCategory::Progress,
                                                   BadgeCategory::Application};

// Takes the list by value, so the caller's list keeps its order. Entries must not be null, and
// badges with equal sortOrder may end up either way round.
BadgesPresenterV2::BadgeList SortedByOrder(BadgesPresenterV2::BadgeList badges)
{
    std::sort(badges.begin(), badges.end(),
              [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
    return badges;
}

void WriteNumber(engine::GameObject* chart, const char* child, float value)
{
    if (!chart)
        return;
    // The values are whole counts kept as floats, so the cast loses nothing: 7.0 is written as
    // "7". A missing child or text is passed over.
    if (auto* t = chart->transform()->Find(child))
        if (auto* text = t->gameObject()->GetComponent<engine::Text>())
            text->SetText(std::to_string(static_cast<int>(value)));
}

// The first object of that name at or below the transform, breadth first.
engine::Transform* FindDescendant(engine::Transform* root, const std::string& name)
{
    // The root is only the starting point: its children are compared, its own name is not. Going
    // level by level means that the match nearest the root wins when a name occurs at several
    // depths. The root must not be null.
    std::vector<engine::Transform*> level{root};
    while (!level.empty()) {
        std::vector<engine::Transform*> next;
        for (auto* t : level)
            for (int i = 0; i < t->childCount(); ++i) {
                auto* child = t->GetChild(i);
                if (child->gameObject()->name() == name)
                    return child;
                next.push_back(child);
            }
        level = std::move(next);
    }
    return nullptr;
}

} // namespace

BadgesPresenterV2::TabParts* BadgesPresenterV2::Parts(BadgeCategory category)
{
    switch (category) {
    case BadgeCategory::Proficiency:
        return &_tabs[0];
    case BadgeCategory::Progress:
        return &_tabs[1];
    case BadgeCategory::Application:
        return &_tabs[2];
    default:
        // Any other category has no tab, so callers must test the result before using it.
        return nullptr;
    }
}

const BadgesPresenterV2::TabParts* BadgesPresenterV2::Parts(BadgeCategory category) const
{
    // Lets both overloads share one switch. The other overload only picks an address and changes
    // nothing, and the result becomes const again on return.
    return const_cast<BadgesPresenterV2*>(this)->Parts(category);
}

std::pair<float, float> BadgesPresenterV2::ChartValues(BadgeCategory category) const
{
    const auto* parts = Parts(category);
    // The pair is completed badges first, total second, and 0 and 0 for a category without a tab.
    return parts ? std::pair{parts->achieveValue, parts->capacityValue} : std::pair{0.0f, 0.0f};
}

engine::ScrollSnap* BadgesPresenterV2::DetailPagedList() const
{
    return _badgeItemsDetailPagedList.Get();
}

void BadgesPresenterV2::Awake()
{
    // Both legacy parents stay hidden until CreateBadgeDefaultCategory shows the ones it fills:
    // the application one in either mode, the proficiency one only when there are no modules.
    BadgeLooks::SetShown(_proficiencyCatagoryParentLegacy.Get(), false);
    BadgeLooks::SetShown(_applicationCategoryParentLegacy.Get(), false);
}

// Looks up the parts of one tab and connects its clicks. The tab, info button and popup of the
// slot must be set beforehand; a slot without a tab is skipped whole, its info button and popup
// included.
void BadgesPresenterV2::CacheTab(BadgeCategory category, TabParts& parts)
{
    auto* tab = parts.tab.Get();
    if (!tab)
        return;
    auto* chart = FindDescendant(tab->transform(), "Chart");
    parts.chart = engine::Ref<engine::GameObject>(chart ? chart->gameObject() : nullptr);
    std::vector<engine::Button*> popupButtons;
    if (auto* popup = parts.popup.Get()) {
        popupButtons = popup->GetComponentsInChildren<engine::Button>(true);
        popup->SetActive(false);
    }
    // The tab's own image: the graphic its button shows.
    parts.activationImage = engine::Ref<engine::Image>(tab->image());
    // The switched-off image is found through the tab's own object name: a tab object called
    // "ProgressTab" needs a descendant called "ProgressTabDeactivation". Renaming one without the
    // other leaves the tab without that image.
    if (auto* off = FindDescendant(tab->transform(), tab->gameObject()->name() + "Deactivation"))
        parts.deactivationImage =
            engine::Ref<engine::Image>(off->gameObject()->GetComponent<engine::Image>());
    // The bar is a child of the chart, while the shadow sits on the chart object itself. Either
    // may be missing, and later steps then leave it out.
    if (chart) {
        if (auto* bar = chart->Find("ChartProgress"))
            parts.progressBar = engine::Ref<engine::Image>(bar->gameObject()->GetComponent<engine::Image>());
        parts.progressBarShadow =
            engine::Ref<engine::Shadow>(chart->gameObject()->GetComponent<engine::Shadow>());
    }
    engine::Ref<BadgesPresenterV2> self{this};
    // The category is captured by value, so every tab keeps its own. Kept in _tabClicks, the
    // subscription also ends when the tab is destroyed.
    _tabClicks.push_back(
        tab->OnClickAsObservable().TakeUntilDestroy(tab).Subscribe([self, category](const engine::rx::Unit&) {
            if (auto* screen = self.Get())
                screen->ChangeTab(category);
        }));
    if (auto* info = parts.infoButton.Get())
        _tabClicks.push_back(info->OnClickAsObservable().TakeUntilDestroy(info).Subscribe(
            [self, category](const engine::rx::Unit&) {
                if (auto* screen = self.Get())
                    screen->ShowBadgeInfoPopup(category);
            }));
    engine::Ref<engine::GameObject> popup = parts.popup;
    // Any button inside the popup closes it, whatever else that button is for.
    for (auto* button : popupButtons)
        _tabClicks.push_back(button->OnClickAsObservable().TakeUntilDestroy(button).Subscribe(
            [popup](const engine::rx::Unit&) {
                if (auto* p = popup.Get())
                    p->SetActive(false);
            }));
}

void BadgesPresenterV2::Start()
{
    // The scene's fields are copied into the slots before CacheTab reads them, in the order of
    // kCategories.
    _tabs[0].tab = _proficiencyTab;
    _tabs[0].infoButton = _proficiencyCategoryInfoButton;
    _tabs[0].popup = _proficiencyPopup;
    _tabs[0].bookmark = _proficiencyBookmark;
    _tabs[1].tab = _progressTab;
    _tabs[1].infoButton = _progressCategoryInfoButton;
    _tabs[1].popup = _progressPopup;
    _tabs[1].bookmark = _progressBookmark;
    _tabs[2].tab = _applicationTab;
    _tabs[2].infoButton = _applicationCategoryInfoButton;
    _tabs[2].popup = _applicationPopup;
    _tabs[2].bookmark = _applicationBookmark;
    for (size_t i = 0; i < kCategories.size(); ++i)
        CacheTab(kCategories[i], _tabs[i]);

    // Only the proficiency parent is measured, and ClearExistBadgeItem puts this one size back on
    // all three category parents.
    if (auto* parent = _proficiencyCategoryParent.Get())
        _originalCategoryDeltaSize = parent->sizeDelta();
    _flow.Wire(this, _badgeActiveConfirm.Get(), _badgesDetailCloseButton.Get(),
               &BadgesPresenterV2::OnChangeBadgeStatus, &BadgesPresenterV2::ShowDefaultView);
    BadgeLooks::SetShown(_detailView.Get(), false);
}

void BadgesPresenterV2::OnEnable()
{
    engine::Debug::Log("BadgesPresenterV2 enabled");
    // With no detail view or no template there is no paged list. The build still runs then, and
    // the steps that use the list skip it.
    if (auto* detail = _detailView.Get(); detail && _badgeDetailScrollViewTemplate) {
        auto* view = engine::Instantiate(_badgeDetailScrollViewTemplate, detail);
        _badgeDetailScrollView = engine::Ref<engine::GameObject>(view);
        auto* list = view ? view->GetComponentInChildren<engine::ScrollSnap>(true) : nullptr;
        _badgeItemsDetailPagedList = engine::Ref<engine::ScrollSnap>(list);
        if (list) {
            engine::Ref<BadgesPresenterV2> self{this};
            // ShowDetailView raises the scroll speed for its jump; this signal is what brings the
            // normal speed back when the page has settled.
            _pageChangeEnd = list->pageChangeEnd().Connect([self](int page) {
                if (auto* screen = self.Get())
                    screen->OnBadgeItemsDetailScrollEnd(page);
            });
        }
    }
    CreateContentAsync();
}

void BadgesPresenterV2::CreateContentAsync()
{
    engine::Debug::Log("Create badge content");
    if (!PersistentService::Instance())
        return;
    // Keeps Update from moving the highlight while the sections are being rebuilt.
    _isCreatedContent = false;
    _flow.Wait(this, &BadgesPresenterV2::FetchBadgeData);
}

void BadgesPresenterV2::FetchBadgeData()
{
    auto* session = PersistentService::Instance();
    // Gathers the modules of all programs into one list, in program order, skipping null entries.
    // The list decides whether proficiency badges are grouped and in which order the groups stand.
    _modules.clear();
    if (session)
        if (const auto& core = session->GetCoreGameModel())
            for (const auto& program : core->Programs())
                if (program)
                    for (const auto& module : program->Modules)
                        if (module)
                            _modules.push_back(module);
    _badgeItemNumberOrder = 0;
    // The Badges button comes back when the content is built, a frame after the answer.
    _flow.Refresh(this, &BadgesPresenterV2::RefreshBadgesContent, &BadgesPresenterV2::CreateContentAsync,
                  false);
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackBadgeScreenViewed();
}

void BadgesPresenterV2::RefreshBadgesContent()
{
    engine::Debug::Log("RefreshBadgesContent");
    auto* session = PersistentService::Instance();
    if (session)
        session->PlayLoadingIndicator();
    // One known module is enough to switch the proficiency section to grouped tiles.
    _isHamburger = !_modules.empty();
    auto* fitter = _defaultViewContent
                       ? _defaultViewContent->gameObject()->GetComponent<engine::ContentSizeFitter>()
                       : nullptr;
    // The fitter stays off while tiles are added and is switched on again in FinishBuild, so the
    // content is not resized in the middle of the build.
    if (fitter)
        fitter->SetEnabled(false);
    const auto& model = _flow.Model();
    // Collected before anything is marked as seen, then copied into the callback, so FinishBuild
    // works on the list as it was at this moment.
    BadgeList newest = model ? model->GetAllBadgeNotViewInBadgesPanel() : BadgeList{};
    CreateBadgeDefaultCategory();
    CreateBadgeDetailCategory();
    engine::Ref<BadgesPresenterV2> self{this};
    // The extra frame gives the layout time to settle before FinishBuild reads section heights. If
    // the screen is disabled within that frame, the subscription ends and FinishBuild does not run
    // on cleared content.
    engine::rx::NextFrame().TakeUntilDisable(this).Subscribe([self, newest](const int64_t&) {
        if (auto* screen = self.Get())
            screen->FinishBuild(newest);
    });
}

void BadgesPresenterV2::FinishBuild(const BadgeList& newest)
{
    if (_defaultViewContent)
        if (auto* fitter = _defaultViewContent->gameObject()->GetComponent<engine::ContentSizeFitter>())
            fitter->SetEnabled(true);
    // Needs the new tiles in place, since the padding is worked out from the height of the last
    // section.
    ExpandContentToFitScrollView();
    _isCreatedContent = true;
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
    // Gives back the button that Wait disabled; Refresh was told to leave that to this step.
    BadgeScreenLoading::SetBadgeButtonInteractable(true);
    ShowDefaultView();
    ActivateProfiencyTab();
    if (newest.empty())
        return;
    // Badges completed since the trainee last looked: their first card opens, and they count as
    // seen from now on so that the screen does not open on them again.
    // Page i is the card of tile i (the cards' own numbers all read the tile count).
    for (size_t page = 0; page < _badgeItemsDetails.size(); ++page)
        if (auto* c = _badgeItemsDetails[page].Get(); c && c->GetBadgeData() == newest.front()) {
            // Has to come after ShowDefaultView above, which would hide the detail view again.
            // When no card holds the first new badge, the default view stays, yet all new badges
            // are still marked below.
            ShowDetailView(static_cast<int>(page));
            break;
        }
    for (const auto& badge : newest) {
        badge->SetViewStatus(BadgeUnlockView::VIEWED);
        if (const auto& model = _flow.Model())
            model->UpdateBadgeViewStatus(*badge, BadgeUnlockView::VIEWED);
    }
}

void BadgesPresenterV2::CreateBadgeDefaultCategory()
{
    const auto& model = _flow.Model();
    if (!model)
        return;
    // Left in the model's order here: with modules, the grouping sorts the badges inside each
    // module, and without them the tiles keep this order.
    _proficiencyBadgeDatas = model->FindAll(BadgeCategory::Proficiency);
    _progressBadgeDatas = SortedByOrder(model->FindAll(BadgeCategory::Progress));
    _applicationBadgeDatas = SortedByOrder(model->FindAll(BadgeCategory::Application));
    // Counts the full list before the grouping below can shorten it. With ten badges of which
    // eight belong to a known module, the chart's capacity is 10 while eight get a tile.
    FillDataToTabContent(BadgeCategory::Proficiency, _proficiencyBadgeDatas);
    FillDataToTabContent(BadgeCategory::Progress, _progressBadgeDatas);
    FillDataToTabContent(BadgeCategory::Application, _applicationBadgeDatas);
    AnimateCategoryTabChart();

    if (_isHamburger) {
        // The grouped order replaces the list because the cards are built from it later; with the
        // old order a tile would open another badge's page.
        _proficiencyBadgeDatas =
            CreateBadgeModuleGroupedItems(_proficiencyBadgeDatas, _proficiencyCategoryParent.Get());
        BadgeLooks::SetShown(_applicationCategoryParentLegacy.Get(), true);
    } else {
        BadgeLooks::SetShown(_proficiencyCatagoryParentLegacy.Get(), true);
        BadgeLooks::SetShown(_applicationCategoryParentLegacy.Get(), true);
        for (const auto& badge : _proficiencyBadgeDatas) {
            CreateBadgeItemDefault(badge, _proficiencyCatagoryParentLegacy.Get());
            ++_badgeItemNumberOrder;
        }
    }
    // The number runs on from one section to the next: after five proficiency and three progress
    // badges, the first application tile is number 8.
    for (const auto& badge : _progressBadgeDatas) {
        CreateBadgeItemDefault(badge, _progressCategoryParent.Get());
        ++_badgeItemNumberOrder;
    }
    for (const auto& badge : _applicationBadgeDatas) {
        CreateBadgeItemDefault(badge, _applicationCategoryParentLegacy.Get());
        ++_badgeItemNumberOrder;
    }
}

BadgesPresenterV2::BadgeList
BadgesPresenterV2::CreateBadgeModuleGroupedItems(const BadgeList& badges, engine::RectTransform* container)
{
    BadgeList copy = badges;
    BadgeList result;
    for (const auto& module : _modules) {
        // The group and its split bar are made before it is known whether the module has badges,
        // and both are removed again below if it has none.
        auto* group = engine::Instantiate(_badgeModuleTemplate, container);
        auto* bar = engine::Instantiate(_badgeModuleSplitBarTemplate, container);
        auto* header = group ? group->GetComponent<BadgeModulePresenterV2>() : nullptr;
        if (header)
            header->Construct(module);
        BadgeList ofModule;
        // A badge whose module id matches no known module enters no group, so it is left out of
        // the result and gets neither tile nor card.
        for (const auto& badge : copy)
            if (badge->ZarvoModuleId == module->DatabaseId)
                ofModule.push_back(badge);
        for (const auto& badge : SortedByOrder(ofModule)) {
            result.push_back(badge);
            if (group)
                CreateBadgeItemDefault(badge, group->transform());
            // Moves on even when no tile was made, so that the number stays the badge's index in
            // the result.
            ++_badgeItemNumberOrder;
        }
        // The template's own label is one child: a group with no tile of its own goes.
        if (!group || group->transform()->childCount() < 2) {
            // The label alone gives a child count of 1 and the group goes; with one tile the count
            // is 2 and it stays.
            if (group)
                engine::Destroy(group);
            if (bar)
                engine::Destroy(bar);
            continue;
        }
        _badgeModulesPrensenter.emplace_back(header);
        _badgeSplitBars.emplace_back(bar);
    }
    // Each kept group is followed by a bar, and the last one has nothing left to separate: three
    // groups end up with two bars.
    if (!_badgeSplitBars.empty()) {
        if (auto* last = _badgeSplitBars.back().Get())
            engine::Destroy(last);
        _badgeSplitBars.pop_back();
    }
    return result;
}

void BadgesPresenterV2::CreateBadgeItemDefault(const std::shared_ptr<BadgeData>& badge,
                                               engine::Transform* container)
{
    auto* tile = engine::Instantiate<BadgeItemPresenterV2>(_badgeItemTemplate, container);
    if (!tile)
        return;
    tile->Construct(badge, _badgeItemNumberOrder);
    if (auto* button = tile->gameObject()->GetComponent<engine::Button>()) {
        engine::Ref<BadgesPresenterV2> self{this};
        engine::Ref<BadgeItemPresenterV2> item{tile};
        // The number is read from the tile at the moment of the tap, so a later SetNumberOrder on
        // the tile takes effect without connecting again.
        button->OnClickAsObservable().TakeUntilDestroy(button).Subscribe(
            [self, item](const engine::rx::Unit&) {
                auto* screen = self.Get();
                auto* t = item.Get();
                if (screen && t)
                    screen->ShowDetailView(t->NumberOrder());
            });
    }
    _badgeItemsDefaults.emplace_back(tile);
}

void BadgesPresenterV2::CreateBadgeDetailCategory()
{
    auto* list = _badgeItemsDetailPagedList.Get();
    // Walks the sections in the order the tiles were numbered. A card's place in the list is its
    // page, so changing the order here alone would break the link from tile to card.
    for (const BadgeList* section : {&_proficiencyBadgeDatas, &_progressBadgeDatas, &_applicationBadgeDatas})
        for (const auto& badge : *section) {
            auto* card = engine::Instantiate<BadgeItemDetailPresenterV2>(_badgeItemDetailTemplate,
                                                                         list ? list->content() : nullptr);
            if (!card)
                continue;
            card->Construct(badge, _badgeItemNumberOrder);
            if (list)
                list->AddChild(card->gameObject());
            engine::Ref<BadgesPresenterV2> self{this};
            // The card only announces the wish to change the status; the screen closes the detail
            // view and opens the popup.
            card->OnUserWantToUpdateBadgeStatus.Add([self](std::shared_ptr<BadgeData> b) {
                if (auto* screen = self.Get())
                    screen->OnShowConfirmPopupChangeBadgeStatus(b);
            });
            _badgeItemsDetails.emplace_back(card);
        }
    // The layout is updated once, after all cards have been added.
    if (list)
        list->UpdateLayout();
}

void BadgesPresenterV2::FillDataToTabContent(BadgeCategory category, const BadgeList& badges)
{
    auto* parts = Parts(category);
    if (!parts)
        return;
    // Reads the status of each badge anew, so calling this again after a status change brings the
    // tab's numbers up to date. The bar itself only moves with the next AnimateCategoryTabChart.
    parts->achieveValue = static_cast<float>(std::count_if(badges.begin(), badges.end(), [](const auto& b) {
        return b->GetBadgeStatus() == BadgeUnlockStatus::COMPLETED;
    }));
    parts->capacityValue = static_cast<float>(badges.size());
    WriteNumber(parts->chart.Get(), "Achieve", parts->achieveValue);
    WriteNumber(parts->chart.Get(), "Capacity", parts->capacityValue);
}

void BadgesPresenterV2::AnimateCategoryTabChart()
{
    // Works on the counts stored by FillDataToTabContent, so that must run first. Three completed
    // badges out of twelve fill the bar to 0.25.
    for (auto& parts : _tabs) {
        auto* bar = parts.progressBar.Get();
        if (!bar)
            continue;
        // An empty category shows an empty bar rather than 0/0.
        const float to = parts.capacityValue > 0 ? parts.achieveValue / parts.capacityValue : 0;
        engine::Ref<engine::Image> target = parts.progressBar;
        // Every call starts from an empty bar, so an update for one category replays the bars of
        // all tabs. The target is looked up on each step, as the image may be destroyed while the
        // tween runs.
        engine::tween::Tween::Value<float>(bar, 0.0f, to, {0.5f, 0, engine::tween::EaseType::OutExpo},
                                           [target](const float& v) {
                                               if (auto* b = target.Get())
                                                   b->SetFillAmount(v);
                                           });
    }
}

void BadgesPresenterV2::HighlightTab(BadgeCategory category)
{
    // An unknown category leaves the present highlight alone instead of switching every tab off.
    if (!Parts(category))
        return;
    for (size_t i = 0; i < kCategories.size(); ++i) {
        auto& parts = _tabs[i];
        // True for one slot only, so lighting one tab puts out the other two in the same pass.
        const bool on = kCategories[i] == category;
        if (auto* image = parts.activationImage.Get())
            image->SetEnabled(on);
        if (auto* image = parts.deactivationImage.Get())
            image->SetEnabled(!on);
        if (auto* shadow = parts.progressBarShadow.Get())
            shadow->SetEnabled(on);
    }
}

void BadgesPresenterV2::ChangeTab(BadgeCategory category)
{
    // Inertia would keep moving the content against the tween. It comes back when the tween in
    // ScrollToBookmark ends.
    if (auto* scroll = _defaultScrollArea.Get())
        scroll->SetInertia(false);
    // Holds Update back during the scroll; otherwise the highlight would jump through the sections
    // passed on the way.
    _onTouchCategoryTab = true;
    HighlightTab(category);
    ScrollToBookmark(category);
}

// Unlike ChangeTab, this leaves inertia and the touch flag alone, so Update goes on following the
// position while the content scrolls.
void BadgesPresenterV2::ActivateTab(BadgeCategory category)
{
    HighlightTab(category);
    ScrollToBookmark(category);
}

void BadgesPresenterV2::ScrollToBookmark(BadgeCategory category)
{
    auto* parts = Parts(category);
    auto* content = _defaultViewContent.Get();
    auto* bookmark = parts ? parts->bookmark.Get() : nullptr;
    if (!content || !bookmark)
        return;
    engine::Ref<BadgesPresenterV2> self{this};
    engine::Ref<engine::RectTransform> target{content};
    // Bookmarks lie below the top of the content at negative y, and the content moves up with
    // growing y, hence the minus: a bookmark at -800 scrolls the content to the offset plus 800.
    engine::tween::Tween::Value<float>(
        content, content->anchoredPosition().y, kScrollTargetOffset - bookmark->anchoredPosition().y,
        {0.25f, 0, engine::tween::EaseType::OutQuint},
        [target](const float& y) {
            if (auto* c = target.Get())
                c->SetAnchoredPosition({0, y});
        },
        [self] {
            // Runs for both callers, ChangeTab and ActivateTab, and hands the highlight back to
            // Update.
            if (auto* screen = self.Get()) {
                if (auto* scroll = screen->_defaultScrollArea.Get())
                    scroll->SetInertia(true);
                screen->_onTouchCategoryTab = false;
            }
        });
}

void BadgesPresenterV2::Update()
{
    if (!_isCreatedContent || _onTouchCategoryTab)
        return;
    auto* content = _defaultViewContent.Get();
    auto* application = _applicationBookmark.Get();
    auto* progress = _progressBookmark.Get();
    if (!content || !application || !progress)
        return;
    const float y = content->anchoredPosition().y;
    BadgeCategory category = BadgeCategory::Proficiency;
    // The lowest section is tested first, because a position past its bookmark is past the
    // progress one too. With bookmarks at -600 and -1500, y = 700 gives Progress, y = 1500
    // Application and y = 599 Proficiency.
    if (y >= -application->anchoredPosition().y)
        category = BadgeCategory::Application;
    else if (y >= -progress->anchoredPosition().y)
        category = BadgeCategory::Progress;
    // Runs every frame, so the images are touched only when the section has changed.
    if (category != _currentCategory) {
        _currentCategory = category;
        HighlightTab(category);
    }
}

// Pads the last section up to the height of the scroll area, so that its bookmark can reach the
// top even when it holds few badges.
void BadgesPresenterV2::ExpandContentToFitScrollView()
{
    auto* scroll = _defaultScrollArea.Get();
    auto* section = _applicationCategoryParent.Get();
    if (!scroll || !section)
        return;
    auto* scrollRect = dynamic_cast<engine::RectTransform*>(scroll->transform());
    auto* layout = section->gameObject()->GetComponent<engine::LayoutGroup>();
    if (!scrollRect || !layout)
        return;
    const float v = scrollRect->rect().height;
    const float s = section->rect().height;
    // A section at least as tall as the view needs no padding.
    if (v <= s)
        return;
    auto padding = layout->padding();
    // The original padding is remembered for the reset. A second call without a reset in between
    // would store the widened value as the original, so each build relies on ClearExistBadgeItem
    // having run.
    _defaultScrollAreaOriginalBottomPadding = padding.bottom;
    _paddingExpanded = true;
    // A view of 1200 and a section of 700 add 500 to the bottom padding.
    padding.bottom += static_cast<int>(std::lround(v - s));
    layout->SetPadding(padding);
}

void BadgesPresenterV2::ResetSizeContentToFitScrollView()
{
    auto* section = _applicationCategoryParent.Get();
    auto* layout = section ? section->gameObject()->GetComponent<engine::LayoutGroup>() : nullptr;
    // The flag keeps a clear without an earlier expansion from writing a padding that was not
    // saved.
    if (!layout || !_paddingExpanded)
        return;
    auto padding = layout->padding();
    padding.bottom = _defaultScrollAreaOriginalBottomPadding;
    layout->SetPadding(padding);
    _paddingExpanded = false;
}

void BadgesPresenterV2::ShowBadgeInfoPopup(BadgeCategory category)
{
    if (auto* parts = Parts(category))
        if (auto* popup = parts->popup.Get())
            popup->SetActive(true);
}

void BadgesPresenterV2::ShowDetailView(int numberOrder)
{
    engine::Debug::Log("Show badge detail: " + std::to_string(numberOrder));
    // The view is shown before the list is told to move. The number is used directly as the page
    // index, and the higher speed lasts until the list reports the end of the page change.
    BadgeLooks::SetShown(_detailView.Get(), true);
    if (auto* list = _badgeItemsDetailPagedList.Get()) {
        list->SetTransitionSpeed(kMaxScrollSpeed);
        list->GoToScreen(numberOrder);
    }
}

void BadgesPresenterV2::ShowDefaultView()
{
    if (auto* detail = _detailView.Get()) {
        detail->SetAsLastSibling();
        detail->gameObject()->SetActive(false);
    }
    // Returning to the default view also closes any category info popup left open.
    for (auto& parts : _tabs)
        if (auto* popup = parts.popup.Get())
            popup->SetActive(false);
}

void BadgesPresenterV2::OnBadgeItemsDetailScrollEnd(int)
{
    if (auto* list = _badgeItemsDetailPagedList.Get())
        list->SetTransitionSpeed(kDefaultScrollSpeed);
}

void BadgesPresenterV2::OnShowConfirmPopupChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge)
{
    ShowDefaultView();
    BadgeScreenFlow::OpenActivation(_badgeActiveConfirm.Get(), badge);
}

void BadgesPresenterV2::OnChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge)
{
    // Redraws the tile and card in any case; the congratulations and new counts follow only when
    // the badge is completed.
    if (!_flow.ShowStatusChange(badge, _badgeItemsDefaults, _badgeItemsDetails))
        return;
    if (auto* congrats = _badgeAchievedCongratPanel.Get())
        congrats->Show(badge);
    // The list shares its badge objects with the tiles, so the new status is already in it and
    // only the counts need renewing.
    FillDataToTabContent(BadgeCategory::Application, _applicationBadgeDatas);
    AnimateCategoryTabChart();
}

void BadgesPresenterV2::ClearNewestBadgesDetail()
{
    for (const auto& card : _badgeItemsDetails)
        if (auto* c = card.Get())
            engine::Destroy(c->gameObject());
    _badgeItemsDetails.clear();
    _badgeItemNumberOrder = 0;
}

void BadgesPresenterV2::OnDisable()
{
    engine::Debug::Log("BadgesPresenterV2 disabled");
    // Comes first, so that no pending answer can build new content while the old is being cleared.
    _flow.Stop();
    ClearExistBadgeItem();
}

void BadgesPresenterV2::ClearExistBadgeItem()
{
    // Restores the padding before the next build measures the section again.
    ResetSizeContentToFitScrollView();
    for (const auto& tile : _badgeItemsDefaults)
        if (auto* t = tile.Get())
            engine::Destroy(t->gameObject());
    // Disconnected before the view goes, so a page change still under way does not report to the
    // screen.
    _pageChangeEnd.Disconnect();
    // The cards hang under the content of the list inside this view and are destroyed with it,
    // which is why there is no loop over them.
    if (auto* view = _badgeDetailScrollView.Get())
        engine::Destroy(view);
    _badgeDetailScrollView = {};
    _badgeItemsDetailPagedList = {};
    for (const auto& group : _badgeModulesPrensenter)
        if (auto* g = group.Get())
            engine::Destroy(g->gameObject());
    for (const auto& bar : _badgeSplitBars)
        if (auto* b = bar.Get())
            engine::Destroy(b);
    // Undoes any change of size the build caused, so the next build starts from the measured size.
    for (auto* parent :
         {_proficiencyCategoryParent.Get(), _progressCategoryParent.Get(), _applicationCategoryParent.Get()})
        if (parent)
            parent->SetSizeDelta(_originalCategoryDeltaSize);
    _badgeItemsDefaults.clear();
    _badgeItemsDetails.clear();
    _badgeModulesPrensenter.clear();
    _badgeSplitBars.clear();
    _isCreatedContent = false;
    _badgeItemNumberOrder = 0;
    // Called once the lists above are empty, so that assets used only by the cleared content are
    // no longer held from here.
    if (auto* resources = engine::Resources::Current())
        resources->UnloadUnusedAssets();
}
