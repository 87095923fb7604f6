/*
 * Declares a component that keeps its scene references, its per-tab state and the objects it
 * builds in one place. The engine drives it through Awake, Start, OnEnable, Update and OnDisable,
 * while taps enter through public methods that take a BadgeCategory or have one fixed. Badge data
 * is kept as shared pointers in a list per category, and the objects on screen are kept as engine
 * references in separate vectors. The read accessors expose that state without letting a caller
 * change it.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Vector2.h"
#include "engine/rx/Subscription.h"
#include "model/badges/BadgeEnums.h"
#include "progress/badges/BadgeScreenFlow.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
// Forward declarations are enough here because the header uses these types just through pointers
// and engine handles. A source file that calls their members has to include the full headers.
class Button;
class ContentSizeFitter;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class ScrollSnap;
class Shadow;
} // namespace engine
// Keep struct or class here the same as in the definition, since some compilers build the keyword
// into mangled names and a mismatch can then fail at link time.
struct BadgeData;
struct TrainingModuleData;
class BadgeActivateConfirmPresenter;
class BadgeCongratsPresenter;
class BadgeItemDetailPresenterV2;
class BadgeItemPresenterV2;
class BadgeModulePresenterV2;

// The Badges panel: the catalogue in three sections (Proficiency, Progress, Application) on one
// scrolling page with a tab per section, and a detail view that pages through one card per badge.
// Built on every enable from the model, destroyed on every disable.
class BadgesPresenterV2 : public engine::Component {
public:
    using BadgeList = std::vector<std::shared_ptr<BadgeData>>;

    static constexpr float kMaxScrollSpeed = 99999;
    static constexpr float kDefaultScrollSpeed = 7.5f;
    // The tab scroll places a section this far past its boundary, so the per-frame test picks it.
    static constexpr float kScrollTargetOffset = 5;

    // Set in the scene.
    engine::Ref<engine::RectTransform> _detailView;
    // Prefab fields are patterns to be instantiated, while Ref fields point at objects that
    // already exist.
    engine::Prefab _badgeDetailScrollViewTemplate;
    engine::Ref<engine::RectTransform> _defaultViewContent;
    engine::Ref<engine::ScrollRect> _defaultScrollArea;
    engine::Prefab _badgeModuleTemplate;
    engine::Prefab _badgeModuleSplitBarTemplate;
    engine::Ref<engine::Button> _proficiencyTab;
    engine::Ref<engine::Button> _progressTab;
    engine::Ref<engine::Button> _applicationTab;
    engine::Ref<engine::RectTransform> _proficiencyCategoryParent;
    // Proficiency and Application each have a second parent field, but Progress has one, so code
    // that treats the three categories alike can't count on a pair.
    engine::Ref<engine::RectTransform> _proficiencyCatagoryParentLegacy;
    engine::Ref<engine::RectTransform> _progressCategoryParent;
    engine::Ref<engine::RectTransform> _applicationCategoryParent;
    engine::Ref<engine::RectTransform> _applicationCategoryParentLegacy;
    engine::Ref<engine::Button> _proficiencyCategoryInfoButton;
    engine::Ref<engine::Button> _progressCategoryInfoButton;
    engine::Ref<engine::Button> _applicationCategoryInfoButton;
    engine::Ref<engine::RectTransform> _proficiencyBookmark;
    engine::Ref<engine::RectTransform> _progressBookmark;
    engine::Ref<engine::RectTransform> _applicationBookmark;
    engine::Ref<engine::GameObject> _proficiencyPopup;
    engine::Ref<engine::GameObject> _progressPopup;
    engine::Ref<engine::GameObject> _applicationPopup;
    engine::Prefab _badgeItemTemplate;
    engine::Prefab _badgeItemDetailTemplate;
    engine::Prefab _badgeItemDetailNewestTemplate;
    engine::Ref<engine::Button> _badgesDetailCloseButton;
    engine::Ref<BadgeActivateConfirmPresenter> _badgeActiveConfirm;
    engine::Ref<BadgeCongratsPresenter> _badgeAchievedCongratPanel;

    void ChangeTab(BadgeCategory category);
    void ShowBadgeInfoPopup(BadgeCategory category);
    void ShowDetailView(int numberOrder);
    void ShowDefaultView();
    void OnShowConfirmPopupChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge);
    void OnChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge);
    // These three take no argument, so each can be bound directly as a click handler while the
    // work stays in the single ActivateTab.
    void ActivateProfiencyTab() { ActivateTab(BadgeCategory::Proficiency); }
    void ActivateProgressTab() { ActivateTab(BadgeCategory::Progress); }
    void ActivateApplicationTab() { ActivateTab(BadgeCategory::Application); }
    void CreateContentAsync();
    void OnBadgeItemsDetailScrollEnd(int page);
    void ClearNewestBadgesDetail();

    // Read by tests and the console.
    bool IsCreatedContent() const { return _isCreatedContent; }
    BadgeCategory CurrentCategory() const { return _currentCategory; }
    // Tiles and Cards return references to the live vectors, not copies, so iterators taken from
    // them are lost once the vector is cleared or refilled.
    const std::vector<engine::Ref<BadgeItemPresenterV2>>& Tiles() const { return _badgeItemsDefaults; }
    const std::vector<engine::Ref<BadgeItemDetailPresenterV2>>& Cards() const { return _badgeItemsDetails; }
    // Both counts are vector sizes. An entry whose object has been destroyed still counts until it
    // is removed from the vector.
    size_t ModuleGroupCount() const { return _badgeModulesPrensenter.size(); }
    size_t SplitBarCount() const { return _badgeSplitBars.size(); }
    engine::ScrollSnap* DetailPagedList() const;
    // Achieved and capacity of a category's tab chart.
    std::pair<float, float> ChartValues(BadgeCategory category) const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // Gathers what belongs to a single tab, so the same code can serve the three categories by
    // looking up an entry instead of repeating itself per category.
    struct TabParts {
        engine::Ref<engine::Button> tab;
        engine::Ref<engine::Button> infoButton;
        engine::Ref<engine::GameObject> popup;
        engine::Ref<engine::RectTransform> bookmark;
        engine::Ref<engine::Image> activationImage;
        engine::Ref<engine::Image> deactivationImage;
        engine::Ref<engine::Image> progressBar;
        engine::Ref<engine::Shadow> progressBarShadow;
        engine::Ref<engine::GameObject> chart;
        // Both values start at 0, so a ratio taken before they are filled would be 0 / 0, which is
        // NaN in float rather than 0.
        float achieveValue{0};
        float capacityValue{0};
    };

    // Two overloads exist so that const readers such as ChartValues can look up a tab too.
    TabParts* Parts(BadgeCategory category);
    const TabParts* Parts(BadgeCategory category) const;
    void CacheTab(BadgeCategory category, TabParts& parts);
    void FetchBadgeData();
    void RefreshBadgesContent();
    void FinishBuild(const BadgeList& newest);
    void CreateBadgeDefaultCategory();
    BadgeList CreateBadgeModuleGroupedItems(const BadgeList& badges, engine::RectTransform* container);
    void CreateBadgeItemDefault(const std::shared_ptr<BadgeData>& badge, engine::Transform* container);
    void CreateBadgeDetailCategory();
    void FillDataToTabContent(BadgeCategory category, const BadgeList& badges);
    void AnimateCategoryTabChart();
    void HighlightTab(BadgeCategory category);
    void ActivateTab(BadgeCategory category);
    void ScrollToBookmark(BadgeCategory category);
    void ExpandContentToFitScrollView();
    void ResetSizeContentToFitScrollView();
    void ClearExistBadgeItem();

    // Held in place for the life of the component, so a pointer to an entry stays valid when tiles
    // and cards are rebuilt.
    std::array<TabParts, 3> _tabs{};
    engine::Vector2 _originalCategoryDeltaSize{1080, 250};
    // Stored by value, which is why its header is included above instead of a forward declaration.
    BadgeScreenFlow _flow;
    std::vector<std::shared_ptr<TrainingModuleData>> _modules;
    BadgeCategory _currentCategory{BadgeCategory::Proficiency};
    engine::Ref<engine::GameObject> _badgeDetailScrollView;
    engine::Ref<engine::ScrollSnap> _badgeItemsDetailPagedList;
    // Kept as a member so that the handler can be disconnected from a different method than the
    // one that connected it.
    engine::Connection _pageChangeEnd;
    bool _onTouchCategoryTab{false};
    bool _isHamburger{false};
    int _badgeItemNumberOrder{0};
    std::vector<engine::Ref<BadgeItemPresenterV2>> _badgeItemsDefaults;
    std::vector<engine::Ref<BadgeItemDetailPresenterV2>> _badgeItemsDetails;
    std::vector<engine::Ref<BadgeModulePresenterV2>> _badgeModulesPrensenter;
    std::vector<engine::Ref<engine::GameObject>> _badgeSplitBars;
    bool _isCreatedContent{false};
    int _defaultScrollAreaOriginalBottomPadding{0};
    // Goes with the saved padding above: the flag tells whether an expansion is in force, and it
    // starts false with a saved value of 0.
    bool _paddingExpanded{false};
    // The lists share ownership of the badges, so a listed badge stays alive even if its other
    // holders let go, and a change made through one pointer is seen through the others.
    BadgeList _proficiencyBadgeDatas;
    BadgeList _progressBadgeDatas;
    BadgeList _applicationBadgeDatas;
    // A vector lets the click subscriptions of several tabs be released together.
    std::vector<engine::rx::Subscription> _tabClicks;
};
