#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "foundation/web/WebRequestHelper.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgeUnlockInfo.h"
#include "model/badges/BadgesUnlockedData.h"
#include "model/content/MediaPlaceholders.h"
#include "model/ports/Backend.h"
#include "model/ports/BadgesSession.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model {

// The company's badge catalogue with the trainee's unlock state merged in, the lists of badges
// whose state changed (for the notices and the badge screens), and the view, unlock and
// activation changes sent back. Main loop only.
class BadgesModel {
public:
    using BadgeList = std::vector<std::shared_ptr<BadgeData>>;

    static constexpr int kImageSize = 256;
    static constexpr const char* kFileName = "badges.zarvo";

    // Keeps its files in "{dataFolder}/badges/"; `media` is the session's media map.
    BadgesModel(const std::string& dataFolder, std::weak_ptr<BadgesSession> session,
                std::shared_ptr<const Backend> backend, std::shared_ptr<MediaPlaceholders> media);
    BadgesModel(const BadgesModel&) = delete;
    BadgesModel& operator=(const BadgesModel&) = delete;

    BadgeList Badges;
    BadgeList BadgesRecentHaveChanged;
    BadgeList BadgesRecentHaveChangedNotification;
    bool DownloadDone{false};
    bool IsShowBadgeNotification{false};

    const std::string& BadgesDirPath() const { return _badgesDirPath; }
    const std::string& BadgesFilePath() const { return _badgesFilePath; }
    // Put in front of the scheme-relative image URLs ("https:" unless set otherwise).
    void SetAssetProtocol(std::string protocol) { _assetProtocol = std::move(protocol); }

    // Start-up: the cached catalogue with a fresh merge, else the catalogue download.
    void LoadOrDownloadData();
    bool HasCache() const;
    // Takes the cached catalogue only; false without a usable cache.
    bool LoadFromCache();

    // Catalogue and images; failures go to the session's download-error route.
    void DownloadData();
    engine::rx::Observable<std::string> GetBadges() const;
    // Reads the catalogue and fetches the images not yet in this session's media map. Throws
    // std::runtime_error for an answer that is not a catalogue; the held catalogue then stays.
    engine::rx::Observable<std::vector<WebRequestHelper::Request>>
    ParseBadgesResponse(const std::string& response);
    void ParseBadgeImageAssets(const std::vector<WebRequestHelper::Request>& requests);
    // Sets DownloadDone, writes the images and the cache; false when the cache could not be written.
    bool SaveData();

    // Merges the trainee's unlock records into the catalogue, raises the badge events and saves.
    // An empty catalogue yields an empty list at once, without a request.
    engine::rx::Observable<BadgeList> RefreshUnlockBadges(std::function<void()> callback = {});
    engine::rx::Observable<std::string> GetBadgesUnlock() const;
    // The merge of one answer into the first `count` catalogue badges (those present when the
    // refresh started).
    void MergeUnlockRecords(const std::vector<BadgesUnlockedData>& records, size_t count);

    BadgeList FindAll(BadgeCategory category) const;
    // COMPLETED and UNVIEWED.
    BadgeList GetAllNewestBadgeUnlock() const;
    // COMPLETED and UNVIEWED or NOTIFIED.
    BadgeList GetAllBadgeNotViewInBadgesPanel() const;
    void ClearBadgesChanged() { BadgesRecentHaveChanged.clear(); }
    void ClearBadgesChangedNotification() { BadgesRecentHaveChangedNotification.clear(); }

    // Tells the backend; the local view state is the caller's to change.
    void UpdateBadgeViewStatus(const BadgeData& badge, BadgeUnlockView view);
    engine::rx::Observable<std::string> PutBadgeViewStatus(int32_t badgeId, BadgeUnlockView status) const;
    // Sets the local badge's status, then tells the backend.
    void UpdateBadgeUnlockStatus(int32_t badgeId, BadgeUnlockStatus status);
    engine::rx::Observable<std::string> PutBadgeUnlockStatus(int32_t badgeId, BadgeUnlockStatus status) const;
    // Tells the backend that the trainee activated an application badge.
    void AddNewActionBadgeUnlock(const BadgeData& badge);
    engine::rx::Observable<std::string> PostActionBadgeUnlock(const BadgeUnlockInfo& unlockInfo) const;

private:
    std::string UserId() const;
    std::shared_ptr<BadgesSession> Session() const { return _session.lock(); }
    void ReportDownloadFailure(std::exception_ptr error);

    std::string _badgesDirPath;
    std::string _badgesFilePath;
    std::string _assetProtocol;
    std::weak_ptr<BadgesSession> _session;
    std::shared_ptr<const Backend> _backend;
    std::shared_ptr<MediaPlaceholders> _media;
    // Stream callbacks hold it weakly, so an answer after the model went is dropped.
    engine::WeakFactory<BadgesModel> _weakFactory{this};
};

} // namespace model
