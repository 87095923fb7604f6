/*
 * Runs a visit of the package panel from fetch to sync. OnEnable hooks up the buttons and fetches
 * the interests; the first success builds the pages through Construct, later ones only update them
 * through RefreshPages. Each page works on its own copy of an interest record, and its event
 * brings that copy to OnSubscriptionChange, which collects it in _currentSubscriptionStatus.
 * OnDisable sends the collected records to the core model, and the next OnEnable starts with an
 * empty collection.
 */
#include "training/packages/MorePackagePresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "foundation/ColorConvert.h"
#include "model/CoreGameModel.h"
#include "model/records/CompanyData.h"
#include "model/records/PackageWrapperContentModel.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "training/packages/MorePackageIntroductionPagePresenter.h"
#include "training/packages/PackageInterestedSlidePopup.h"
#include "training/packages/PackageIntroductionPageScaleEffect.h"

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

void OpenPanel(Category category, const char* name)
{
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(category, false);
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel(name, std::nullopt, std::nullopt, -1, -1);
}

} // namespace

// The pagination stays hidden until Construct shows it after the first successful fetch.
void MorePackagePresenter::Awake()
{
    if (auto* pagination = _paginationManager.Get())
        pagination->SetActive(false);
}

void MorePackagePresenter::OnEnable()
{
    RegistryEventHandler();
    // OnDisable has already handed over the last visit's changes; keeping them here would send
    // them again.
    _currentSubscriptionStatus.clear();
    // Every visit asks again, so that after a failed sync the toggles show the backend's state.
    FetchInterests();
}

// Disabling the panel ends both click subscriptions, so this has to run on every enable. Disposing
// first keeps an extra call from doubling the handlers.
void MorePackagePresenter::RegistryEventHandler()
{
    _backClicks.Dispose();
    if (auto* back = _backButton.Get())
        _backClicks = back->OnClickAsObservable().TakeUntilDisable(this).Subscribe(
            [](const engine::rx::Unit&) { OpenPanel(Category::Training, "Training"); });
    _programsClicks.Dispose();
    if (auto* programs = _programsButton.Get())
        _programsClicks = programs->OnClickAsObservable().TakeUntilDisable(this).Subscribe(
            [](const engine::rx::Unit&) { OpenPanel(Category::Program, "Program"); });
}

void MorePackagePresenter::FetchInterests()
{
    auto* session = PersistentService::Instance();
    auto core = Core();
    if (!session || !core)
        return;
    // Started before the request; the success handler, the error handler and OnDisable each stop
    // it, so no way out leaves it running.
    session->PlayFullScreenLoadingIndicator();
    engine::Ref<MorePackagePresenter> self{this};
    // A retry replaces the request before it, so two answers cannot both reach the panel.
    _fetch.Dispose();
    _fetch = core->GetPackageSubscriptions().TakeUntilDisable(this).Subscribe(
        [self](const std::string&) {
            // Stopped before the panel is checked, because the indicator belongs to the session
            // and must go even if the panel no longer exists.
            if (auto* running = PersistentService::Instance())
                running->StopLoadingIndicator();
            auto* panel = self.Get();
            if (!panel)
                return;
            if (panel->_constructed)
                panel->RefreshPages();
            else
                panel->Construct();
        },
        [self](std::exception_ptr error) {
            // An exception_ptr gives up its message only by being rethrown. The second handler
            // takes whatever does not derive from std::exception; a null pointer logs nothing.
            try {
                if (error)
                    std::rethrow_exception(error);
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string{"The package interests could not be fetched: "} +
                                        e.what());
            } catch (...) {
                engine::Debug::LogError("The package interests could not be fetched");
            }
            auto* running = PersistentService::Instance();
            if (!running)
                return;
            running->StopLoadingIndicator();
            // The retry may be chosen long after the failure, so it fetches only if the panel
            // still exists and is enabled.
            running->OnDownloadErrorEvent.Raise([self] {
                if (auto* panel = self.Get(); panel && panel->isActiveAndEnabled())
                    panel->FetchInterests();
            });
        });
}

// Adds one page per package to those already there, so a second call would show each package
// twice; FetchInterests prevents that by checking _constructed.
void MorePackagePresenter::Construct()
{
    auto core = Core();
    auto* company = core ? core->GetCompanyData() : nullptr;
    _packageWrapper = company ? company->PackageWrapperContentfulData : nullptr;
    // Without a list from the core model the copy is empty, and every page then starts as not
    // interested.
    _packageSubscriptions = core && core->PackageSubscriptions() ? *core->PackageSubscriptions()
                                                                 : std::vector<PackageSubscriptionData>{};
    if (auto* pagination = _paginationManager.Get())
        pagination->SetActive(true);
    // Set even when the company has no package content; later visits then go to RefreshPages,
    // which finds no pages to update.
    _constructed = true;
    if (!_packageWrapper)
        return;
    for (const auto& package : _packageWrapper->Packages)
        if (package)
            CreateIntroductionPage(package);
    if (auto* snap = _morePackageScrollSnap.Get()) {
        // The layout is brought up to date once all pages are in, before the jump to the first one
        // relies on it.
        snap->UpdateLayout();
        snap->JumpToScreen(0);
    }
}

// Builds a page and its pagination bullet, connects the page's event, adds the page to the scroll
// list and only then fills it. A page that cannot be instantiated gets no bullet either, which
// keeps the two in step.
void MorePackagePresenter::CreateIntroductionPage(const std::shared_ptr<PackageContentModel>& package)
{
    auto* snap = _morePackageScrollSnap.Get();
    engine::Transform* pageRoot = _morePackagePageRoot ? _morePackagePageRoot.Get() : transform();
    auto* page =
        engine::Instantiate<MorePackageIntroductionPagePresenter>(_packageIntroductionPagePrefab, pageRoot);
    if (!page)
        return;
    engine::Transform* bulletRoot = _paginationRoot ? _paginationRoot.Get() : transform();
    if (auto* bullet = engine::Instantiate(_paginationButtetPrefab, bulletRoot))
        if (auto* toggle = bullet->GetComponent<engine::Toggle>()) {
            // The bullets share the group on the pagination object; without that object they are
            // given none.
            auto* group =
                _paginationManager ? _paginationManager->GetComponent<engine::ToggleGroup>() : nullptr;
            toggle->SetGroup(group);
        }

    engine::Ref<MorePackagePresenter> self{this};
    _pageEvents.push_back(
        page->ToggleSubscriptionEvent.Connect([self](std::shared_ptr<PackageSubscriptionData> s) {
            if (auto* panel = self.Get())
                panel->OnSubscriptionChange(s);
        }));
    if (snap)
        snap->AddChild(page->gameObject());
    _pages.emplace_back(page);

    // A copy: the core model's list changes only through the sync.
    std::shared_ptr<PackageSubscriptionData> subscription;
    for (const auto& known : _packageSubscriptions)
        if (known.PackageId == package->ContentfulId) {
            subscription = std::make_shared<PackageSubscriptionData>(known.Clone());
            break;
        }
    // A package the trainee has no record for starts as not interested. The new record carries the
    // package's id, by which OnSubscriptionChange and RefreshPages match it.
    if (!subscription)
        subscription = std::make_shared<PackageSubscriptionData>(package->ContentfulId, false);
    page->Construct(package, subscription);

    // Full size at the centre of the list.
    if (auto* effect = page->gameObject()->GetComponent<PackageIntroductionPageScaleEffect>())
        if (auto* list = snap ? dynamic_cast<engine::RectTransform*>(snap->transform()) : nullptr) {
            // Takes the middle between the x of corners 0 and 2: 100 and 980 give 540, the world x
            // at which the page has its full scale.
            const auto corners = list->GetWorldCorners();
            effect->_distanceThreshold = (corners[0].x + corners[2].x) / 2;
        }
}

void MorePackagePresenter::OnSubscriptionChange(const std::shared_ptr<PackageSubscriptionData>& subscription)
{
    if (!subscription)
        return;
    // Compares pointers, not contents. A page switched on and off again is listed once, and as the
    // entry is the page's own record, the last state is what gets sent.
    if (std::find(_currentSubscriptionStatus.begin(), _currentSubscriptionStatus.end(), subscription) ==
        _currentSubscriptionStatus.end())
        _currentSubscriptionStatus.push_back(subscription);
    // Switching the interest off is still recorded above but shows no notice.
    if (!subscription->IsPackageInterested || !_packageWrapper)
        return;
    for (const auto& package : _packageWrapper->Packages) {
        if (!package || package->ContentfulId != subscription->PackageId)
            continue;
        auto* popup =
            engine::Instantiate<PackageInterestedSlidePopup>(_packageInterestedPopupTemplate, transform());
        if (!popup)
            return;
        engine::Color colour = engine::Color::black();
        // A colour that does not parse gives black, whatever the failed call left in the variable.
        if (!ColorConvert::TryParseHtmlString(package->BackgroundColor, colour))
            colour = engine::Color::black();
        auto icon = package->IconData();
        popup->gameObject()->SetActive(true);
        popup->Show(colour, icon ? icon->Sprite() : nullptr, package->NotificationContent);
        return;
    }
}

// Takes over the newly fetched list and passes each page its state. Without a list the pages keep
// what they show.
void MorePackagePresenter::RefreshPages()
{
    auto core = Core();
    if (!core || !core->PackageSubscriptions())
        return;
    _packageSubscriptions = *core->PackageSubscriptions();
    for (const auto& ref : _pages) {
        auto* page = ref.Get();
        if (!page || !page->Subscription())
            continue;
        // A package missing from the fetched list is shown as not interested, even if its toggle
        // was on before.
        bool interested = false;
        for (const auto& known : _packageSubscriptions)
            if (known.PackageId == page->Subscription()->PackageId)
                interested = known.IsPackageInterested;
        page->Refresh(interested);
    }
}

void MorePackagePresenter::OnDisable()
{
    // Once disposed, the fetch can no longer stop the indicator through its handlers, so the next
    // step does it here.
    _fetch.Dispose();
    if (auto* session = PersistentService::Instance()) {
        session->StopLoadingIndicator();
        if (auto core = session->GetCoreGameModel(); core && !_currentSubscriptionStatus.empty()) {
            std::vector<PackageSubscriptionData> changed;
            // Copies the values, so the sync gets the state at this moment. The entries cannot be
            // null, as OnSubscriptionChange turns null away.
            for (const auto& s : _currentSubscriptionStatus)
                changed.push_back(*s);
            core->SyncProgramSubscriptions(changed);
        }
    }
}

// Leaves out pages whose reference no longer resolves, so the result can be shorter than _pages.
std::vector<MorePackageIntroductionPagePresenter*> MorePackagePresenter::Pages() const
{
    std::vector<MorePackageIntroductionPagePresenter*> out;
    for (const auto& page : _pages)
        if (auto* p = page.Get())
            out.push_back(p);
    return out;
}
