#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "model/content/MediaPlaceholders.h"
#include "model/core/CoreContent.h"
#include "model/core/CoreGameStore.h"
#include "model/core/CoreSettings.h"
#include "model/ports/Backend.h"
#include "model/ports/CoreGameSession.h"
#include "model/records/EpisodeGuidelineData.h"
#include "model/records/GuidelineStatusesData.h"
#include "platform/http/WebRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace model {

// The guidelines' view states on the backend, and their PDFs and thumbnails in
// "{dataFolder}/guidelines".
class GuidelineFiles {
public:
    using Request = std::shared_ptr<platform::http::WebRequest>;

    GuidelineFiles(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                   std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend,
                   std::shared_ptr<MediaPlaceholders> media);
    GuidelineFiles(const GuidelineFiles&) = delete;
    GuidelineFiles& operator=(const GuidelineFiles&) = delete;

    std::string Folder() const;
    engine::rx::Observable<std::string> GetStatuses();
    engine::rx::Observable<std::string> PostHasChanged(const GuidelineStatusesData& data);
    void PutViewStateIsChange(const GuidelineStatusesData& data);
    // Creation until the backend holds the record, then updates.
    void OnPutViewState(EpisodeGuidelineData& episodeGuideline);
    // Downloads the PDF, writes it and saves; the stream delivers the download after that. A
    // failure goes to the download-error route with a retry.
    engine::rx::Observable<Request> DownloadPdf(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline);
    // The viewer showed the guideline: marks it viewed and sends the view state, once.
    void MarkViewed(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline);
    // The viewer refused the guideline's file: it is deleted and the record forgets it, so the
    // next tap downloads it again.
    void ForgetPdf(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline);
    // The thumbnails of the current module's guideline set that the folder does not hold yet,
    // all at once; once they are in, the set is marked downloaded and saved.
    engine::rx::Observable<std::vector<Request>> DownloadCurrentModuleThumbnails();

private:
    void Save(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline, bool isPDF);
    // The medium's file was written into the guideline folder and is still there.
    bool Holds(const ContentfulAsset& medium) const;

    const CoreSettings& _settings;
    CoreContent& _content;
    CoreGameStore& _store;
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<const Backend> _backend;
    std::shared_ptr<MediaPlaceholders> _media;
    engine::WeakFactory<GuidelineFiles> _weakFactory{this};
};

} // namespace model
