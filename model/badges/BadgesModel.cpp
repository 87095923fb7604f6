/*
 * Keeps the badge catalogue in step with the backend, the disk and the session that shows it.
 * LoadOrDownloadData chooses the path: without a cache, the catalogue is downloaded, its images
 * fetched, and the result sorted and saved; with one, RefreshUnlockBadges merges the trainee's
 * unlock records into the cached badges. The merge collects changed badges in two lists, which are
 * announced to the session before the model is saved. Status changes made on the device go out as
 * separate requests whose failures are logged. Asynchronous callbacks that need the model reach it
 * through a weak pointer.
 */
#include "model/badges/BadgesModel.h"

#include "engine/Debug.h"
#include "engine/Time.h"
#include "foundation/web/WebError.h"
#include "model/RequestFailure.h"
#include "model/UrlText.h"
#include "model/badges/BadgesCache.h"
#include "model/content/AssetProtocol.h"
#include "model/content/MediaPlaceholders.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

using engine::rx::Observable;

namespace model {

namespace {

platform::DateTime AwardTimeOf(const BadgesUnlockedData& record)
{
    // The update time wins over the creation time. CreatedAt is consulted just when UpdatedAt is
    // empty: an UpdatedAt that cannot be parsed leads straight to the device's current local time.
    const std::string& text = record.UpdatedAt.empty() ? record.CreatedAt : record.UpdatedAt;
    if (auto parsed = platform::DateTime::ParseIso(text))
        return *parsed;
    return platform::DateTime{engine::Time::LocalNowTicks(), platform::DateTimeKind::Local};
}

} // namespace

BadgesModel::BadgesModel(const std::string& dataFolder, std::weak_ptr<BadgesSession> session,
                         std::shared_ptr<const Backend> backend, std::shared_ptr<MediaPlaceholders> media)
    : _badgesDirPath(dataFolder + "/badges/"), _badgesFilePath(_badgesDirPath + kFileName),
      _assetProtocol(kDefaultAssetProtocol), _session(std::move(session)), _backend(std::move(backend)),
      _media(std::move(media))
{}

std::string BadgesModel::UserId() const
{
    auto session = Session();
    // The session is held weakly, so it can be gone; the id is then an empty text.
    return session ? session->ExtUserId() : std::string{};
}

void BadgesModel::LoadOrDownloadData()
{
    const bool hasCache = LoadFromCache();
    if (auto session = Session())
        session->SetLoadingBreadcrumb(std::string{"BadgesModel.LoadOrDownloadData has Cache: "} +
                                      (hasCache ? "True" : "False"));
    // The two paths exclude each other: a fresh download does not go on to request the unlock
    // records, and a cached catalogue is not downloaded again.
    if (!hasCache) {
        DownloadData();
        return;
    }
    auto self = _weakFactory.GetWeakPtr();
    RefreshUnlockBadges().Subscribe(
        [self](const BadgeList&) {
            engine::Debug::Log("<b><color=green>Refresh Badge data done!</color></b>");
            if (auto* model = self.Get())
                model->DownloadDone = true;
        },
        [](std::exception_ptr error) { engine::Debug::LogError("E27372674: " + FailureText(error)); });
}

bool BadgesModel::HasCache() const
{
    return !_badgesDirPath.empty() && !_badgesFilePath.empty() &&
           platform::Directory::Exists(_badgesDirPath) &&
           platform::ObjectGraphSerializer::Exists(_badgesFilePath);
}

bool BadgesModel::LoadFromCache()
{
    if (!HasCache())
        return false;
    auto kept = platform::ObjectGraphSerializer::Read<BadgesCache>(_badgesFilePath);
    if (!kept)
        return false;
    // Only the badges are taken from the file. The stored paths, change lists and flags are
    // ignored, so a new run starts with its own change lists and DownloadDone stays as it was
    // until the refresh succeeds.
    Badges = std::move(kept->Badges);
    return true;
}

void BadgesModel::DownloadData()
{
    auto self = _weakFactory.GetWeakPtr();
    // One handler serves both ways of failing: an exception while the request is being built, when
    // there is no observable to carry it yet, and an error from the running chain.
    auto onError = [self](std::exception_ptr error) {
        if (auto* model = self.Get())
            model->ReportDownloadFailure(error);
    };
    Observable<std::string> catalogue;
    try {
        catalogue = GetBadges();
    } catch (...) {
        onError(std::current_exception());
        return;
    }
    catalogue
        .SelectMany([self](const std::string& response) {
            auto* model = self.Get();
            if (!model)
                return Observable<std::vector<WebRequestHelper::Request>>::Throw(
                    std::runtime_error("The badges model is gone"));
            return model->ParseBadgesResponse(response);
        })
        .Subscribe(
            [self](const std::vector<WebRequestHelper::Request>& requests) {
                if (auto* model = self.Get())
                    model->ParseBadgeImageAssets(requests);
            },
            onError);
}

void BadgesModel::ReportDownloadFailure(std::exception_ptr error)
{
    engine::Debug::LogError("Badges download failed: " + FailureText(error));
    auto session = Session();
    if (!session)
        return;
    auto self = _weakFactory.GetWeakPtr();
    // The session receives the retry as a function and decides when to call it. It restarts the
    // whole download, and does nothing once the model has gone.
    session->OnDownloadFailed(FailureOf(error), [self] {
        if (auto* model = self.Get())
            model->DownloadData();
    });
}

Observable<std::string> BadgesModel::GetBadges() const
{
    engine::Debug::Log("Start get badges");
    return _backend->Get(_backend->GetBadgesUrl(UserId(), true));
}

Observable<std::vector<WebRequestHelper::Request>>
BadgesModel::ParseBadgesResponse(const std::string& response)
{
    engine::Debug::Log("Badges response: " + std::to_string(response.size()) + " bytes");
    // Parsing with exceptions switched off gives a discarded value for malformed text. That is no
    // array either, so the check below covers both broken JSON and JSON of another shape.
    auto tree = nlohmann::json::parse(response, nullptr, false);
    BadgeList read;
    if (!tree.is_array())
        throw std::runtime_error("The badge catalogue is not a JSON array");
    if (auto status = platform::json::JsonRecord::ReadValue(tree, read); !status)
        throw std::runtime_error("Not a badge catalogue: " + status.error());
    // Null entries must go before the loops below and the later sort, which dereference each badge
    // without a check.
    std::erase(read, nullptr);
    for (auto& badge : read)
        if (!badge->ImageUrl.empty())
            badge->ImageUrl = ContentfulAsset::ResizeImageAssetUrl(badge->ImageUrl, kImageSize, kImageSize);
    // The catalogue is replaced once the answer has been read completely; an answer rejected above
    // leaves the previous badges in place.
    Badges = std::move(read);

    std::vector<Observable<WebRequestHelper::Request>> images;
    std::set<std::string> asked;
    for (auto& badge : Badges) {
        // A badge without an image has nothing to fetch; one URL is fetched once.
        if (badge->ImageUrl.empty() || _media->GetExisting(badge->ImageUrl) ||
            !asked.insert(badge->ImageUrl).second)
            continue;
        images.push_back(WebRequestHelper::GetRequest(_assetProtocol + badge->ImageUrl));
    }
    return engine::rx::WhenAll(std::move(images));
}

void BadgesModel::ParseBadgeImageAssets(const std::vector<WebRequestHelper::Request>& requests)
{
    // Each image was requested once however many badges use it, so the inner loop does not stop at
    // the first match. The request is disposed of after every badge has been compared with it.
    for (const auto& request : requests) {
        if (!request)
            continue;
        // The whole URL must match: a URL that merely starts another one is another image.
        for (auto& badge : Badges) {
            if (_assetProtocol + badge->ImageUrl == request->url())
                if (auto image = badge->Image())
                    image->SetData(*request);
        }
        request->Dispose();
    }
    // The sort is stable, so badges with equal sortOrder keep the order of the catalogue: orders
    // 2, 1, 2 come out as the second, the first and the third badge. Sorting before the save puts
    // this order into the cache file, and loading does not sort again.
    std::stable_sort(Badges.begin(), Badges.end(),
                     [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
    engine::Debug::Log("<b><color=green>Download badges done!</color></b>");
    SaveData();
}

bool BadgesModel::SaveData()
{
    engine::Debug::Log("Save Badges data");
    // The catalogue is usable from memory even when the disk refuses it.
    DownloadDone = true;
    if (auto status = platform::Directory::Create(_badgesDirPath); !status) {
        engine::Debug::LogError("Cannot save badges: " + status.error());
        return false;
    }
    // Image files are written before the cache file. A failed image is logged and skipped and does
    // not affect the return value, which reports the folder and the cache file.
    for (auto& badge : Badges) {
        auto image = badge->ImageUrl.empty() ? nullptr : badge->Image();
        if (!image || !image->Bytes())
            continue;
        // Named by the badge id: two images both called "pic.png" must not share one file.
        if (auto status = image->WriteFileBehind(_badgesDirPath, "badge" + std::to_string(badge->DatabaseId),
                                                 _media.get());
            !status)
            engine::Debug::LogError("Cannot write the image of badge " + std::to_string(badge->DatabaseId) +
                                    ": " + status.error());
    }
    BadgesCache cache;
    cache.BadgesDirPath = _badgesDirPath;
    cache.BadgesFilePath = _badgesFilePath;
    // The lists are copied but their entries are shared pointers, so a badge in a change list
    // remains the same object as the one in the catalogue.
    cache.Badges = Badges;
    cache.BadgesRecentHaveChanged = BadgesRecentHaveChanged;
    cache.BadgesRecentHaveChangedNotification = BadgesRecentHaveChangedNotification;
    cache.DownloadDone = DownloadDone;
    cache.IsShowBadgeNotification = IsShowBadgeNotification;
    return platform::ObjectGraphSerializer::Keep(_badgesFilePath, cache, "Cannot save badges: ").ok();
}

Observable<BadgesModel::BadgeList> BadgesModel::RefreshUnlockBadges(std::function<void()> callback)
{
    engine::Debug::Log("Refresh Unlock Badges");
    // Without a catalogue there is nothing to merge into, so no request is made, the callback is
    // not called and nothing is saved.
    if (Badges.empty())
        return Observable<BadgeList>::Return(BadgeList{});
    const size_t count = Badges.size();
    auto self = _weakFactory.GetWeakPtr();
    // The request is built on subscription, not when this method is called. An exception from
    // building it is turned into an error of the observable, so subscribers have one place to
    // handle failures.
    return Observable<BadgeList>::Defer([self, count, callback] {
        auto* model = self.Get();
        if (!model)
            return Observable<BadgeList>::Throw(std::runtime_error("The badges model is gone"));
        Observable<std::string> answer;
        try {
            answer = model->GetBadgesUnlock();
        } catch (...) {
            return Observable<BadgeList>::Throw(std::current_exception());
        }
        return answer.Select([self, count, callback](const std::string& text) {
            std::vector<BadgesUnlockedData> records;
            auto tree = nlohmann::json::parse(text, nullptr, false);
            if (!tree.is_array())
                throw std::runtime_error("The unlock records are not a JSON array");
            if (auto status = platform::json::JsonRecord::ReadValue(tree, records); !status)
                throw std::runtime_error("Not unlock records: " + status.error());
            // The model is looked up again because it may have ended between the request and its
            // answer.
            auto* held = self.Get();
            if (!held)
                throw std::runtime_error("The badges model is gone");
            BadgesModel& m = *held;
            m.MergeUnlockRecords(records, count);
            // The callback runs after the merge but before the session is told and before the
            // save, so it sees the merged badges and the notification list still filled.
            if (callback)
                callback();
            auto session = m.Session();
            if (!m.BadgesRecentHaveChangedNotification.empty()) {
                if (session)
                    session->RaiseShowNotificationNewBadgeAwarded(m.BadgesRecentHaveChangedNotification);
                // The list is emptied even when no session was there to receive it. Doing so
                // before SaveData keeps badges already announced out of the stored list.
                m.BadgesRecentHaveChangedNotification.clear();
            }
            if (!m.BadgesRecentHaveChanged.empty() && session)
                session->RaiseNewBadgeAwarded(m.BadgesRecentHaveChanged);
            m.SaveData();
            return m.Badges;
        });
    });
}

Observable<std::string> BadgesModel::GetBadgesUnlock() const
{
    return _backend->Get(_backend->GetBadgesUnlockUrl(UrlText::EscapeUserId(UserId()), false));
}

void BadgesModel::MergeUnlockRecords(const std::vector<BadgesUnlockedData>& records, size_t count)
{
    // Both bounds are needed because the catalogue can be replaced while the request runs. With a
    // count of 5, a list that has shrunk to 3 is read up to its end, and one that has grown to 8
    // has its first 5 badges merged.
    for (size_t i = 0; i < count && i < Badges.size(); ++i) {
        auto& badge = Badges[i];
        if (!badge)
            continue;
        // The first record with the badge's id counts; later ones for the same badge are ignored.
        // A badge without a record keeps its present state.
        auto record = std::find_if(records.begin(), records.end(), [&](const BadgesUnlockedData& r) {
            return r.BadgeId == badge->DatabaseId;
        });
        if (record == records.end())
            continue;
        badge->Unlock = true;
        badge->AwardTime = AwardTimeOf(*record);
        badge->ZarvoModuleId = record->ZarvoModuleId;
        badge->BadgeView = record->BadgeView;
        badge->GameId = record->GameId;
        // The fields above are refreshed from every matched record, but only a new status or tier
        // counts as a change. A badge going from tier 1 to tier 2 with the same status passes on;
        // one whose award time alone differs stops here.
        if (badge->BadgeStatus == record->BadgeStatus && badge->CurrentTier == record->UnlockTier)
            continue;
        badge->BadgeStatus = record->BadgeStatus;
        badge->CurrentTier = record->UnlockTier;
        auto view = badge->GetViewStatus();
        // The notification list takes unviewed Progress badges only, while the general change list
        // below takes any category.
        if (view == BadgeUnlockView::UNVIEWED && badge->GetCategory() == BadgeCategory::Progress) {
            BadgesRecentHaveChangedNotification.push_back(badge);
            IsShowBadgeNotification = true;
        }
        // A badge the trainee has already viewed gets its new status and tier but is not announced
        // as changed.
        if (view == BadgeUnlockView::VIEWED)
            continue;
        badge->statusHasChanged = true;
        // The general list is not emptied after it is announced, so a badge that changes again in
        // a later refresh may still be in it. The comparison is by pointer, meaning the same
        // catalogue object.
        if (std::find(BadgesRecentHaveChanged.begin(), BadgesRecentHaveChanged.end(), badge) ==
            BadgesRecentHaveChanged.end())
            BadgesRecentHaveChanged.push_back(badge);
    }
}

BadgesModel::BadgeList BadgesModel::FindAll(BadgeCategory category) const
{
    BadgeList found;
    // The result shares the catalogue's badge objects, so a change made through it shows in the
    // catalogue too.
    for (const auto& badge : Badges)
        if (badge && badge->GetCategory() == category)
            found.push_back(badge);
    return found;
}

BadgesModel::BadgeList BadgesModel::GetAllNewestBadgeUnlock() const
{
    BadgeList found;
    for (const auto& badge : Badges)
        if (badge && badge->GetBadgeStatus() == BadgeUnlockStatus::COMPLETED &&
            badge->GetViewStatus() == BadgeUnlockView::UNVIEWED)
            found.push_back(badge);
    return found;
}

BadgesModel::BadgeList BadgesModel::GetAllBadgeNotViewInBadgesPanel() const
{
    BadgeList found;
    // Wider than GetAllNewestBadgeUnlock: a completed badge with any view status other than VIEWED
    // qualifies, not just an UNVIEWED one.
    for (const auto& badge : Badges)
        if (badge && badge->GetBadgeStatus() == BadgeUnlockStatus::COMPLETED &&
            badge->GetViewStatus() != BadgeUnlockView::VIEWED)
            found.push_back(badge);
    return found;
}

void BadgesModel::UpdateBadgeViewStatus(const BadgeData& badge, BadgeUnlockView view)
{
    // The name is copied because the answer can arrive after the caller's badge has gone. The
    // badge's own view status is not changed here; the new value goes to the backend only.
    std::string name = badge.Name;
    try {
        PutBadgeViewStatus(badge.DatabaseId, view)
            .Subscribe(
                [name, view](const std::string&) {
                    engine::Debug::Log("Badge " + name + " view status: " + BadgeUnlockViewName(view));
                },
                [](std::exception_ptr error) {
                    engine::Debug::LogError("Badge view status: " + FailureText(error));
                });
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string{"Badge view status: "} + e.what());
    }
}

Observable<std::string> BadgesModel::PutBadgeViewStatus(int32_t badgeId, BadgeUnlockView status) const
{
    // The badge id and the view status travel in the URL. The body is a fixed JSON string,
    // quotation marks included, and does not vary with the badge.
    return _backend->Put(_backend->PutBadgesViewStatusUrl(UrlText::EscapeUserId(UserId()), badgeId,
                                                          static_cast<int32_t>(status)),
                         WebRequestHelper::Utf8("\"badgeId\""), _backend->JsonHeaders());
}

void BadgesModel::UpdateBadgeUnlockStatus(int32_t badgeId, BadgeUnlockStatus status)
{
    auto badge = std::find_if(Badges.begin(), Badges.end(),
                              [badgeId](const auto& b) { return b && b->DatabaseId == badgeId; });
    if (badge == Badges.end()) {
        engine::Debug::LogError("Invalid badge");
        return;
    }
    // The local status is set before the request goes out and is not taken back if the request
    // fails. Nothing is written to the cache file at this point.
    engine::Debug::Log("Badge " + (*badge)->Name + " is completed");
    (*badge)->SetBadgeStatus(status);
    try {
        PutBadgeUnlockStatus(badgeId, status)
            .Subscribe(
                [badgeId](const std::string& answer) {
                    engine::Debug::Log("Badge " + std::to_string(badgeId) +
                                       " unlock status answer: " + std::to_string(answer.size()) + " bytes");
                },
                [](std::exception_ptr error) {
                    engine::Debug::LogError("Badge unlock status: " + FailureText(error));
                });
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string{"Badge unlock status: "} + e.what());
    }
}

Observable<std::string> BadgesModel::PutBadgeUnlockStatus(int32_t badgeId, BadgeUnlockStatus status) const
{
    return _backend->Put(_backend->PutBadgeUnlockStatusUrl(badgeId, UrlText::EscapeUserId(UserId()),
                                                           static_cast<int32_t>(status)),
                         std::nullopt, _backend->JsonHeaders());
}

void BadgesModel::AddNewActionBadgeUnlock(const BadgeData& badge)
{
    // ExternalGameId stays empty. The answer handler copies the badge id out of this local object,
    // which no longer exists when the answer arrives.
    BadgeUnlockInfo info{badge.DatabaseId, UserId(), badge.ZarvoModuleId, {}};
    try {
        PostActionBadgeUnlock(info).Subscribe(
            [id = info.BadgeId](const std::string& answer) {
                engine::Debug::Log("Badge " + std::to_string(id) +
                                   " activation answer: " + std::to_string(answer.size()) + " bytes");
            },
            [](std::exception_ptr error) {
                engine::Debug::LogError("Badge activation: " + FailureText(error));
            });
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string{"Badge activation: "} + e.what());
    }
}

Observable<std::string> BadgesModel::PostActionBadgeUnlock(const BadgeUnlockInfo& unlockInfo) const
{
    // The id is escaped like every other placeholder value, so it cannot add parameters.
    return _backend->Post(
        _backend->PostActionBadgeUnlockUrl(UrlText::EscapeUserId(unlockInfo.UserId), unlockInfo.BadgeId),
        WebRequestHelper::Utf8("empty"), _backend->JsonHeaders());
}

} // namespace model
