/*
 * Fetches guideline PDFs and thumbnails, keeps them in a folder below the data folder and reports
 * to the backend which guidelines were viewed. A finished download puts its bytes into the
 * guideline's record, then writes the file, then has the store save the model; a failed one goes
 * to the session together with a retry callback. Answers can arrive after this object is gone, so
 * the callbacks that need it reach it through a weak pointer. Holds decides whether a medium is
 * already kept here, both before a thumbnail is fetched and before a PDF is deleted.
 */
#include "model/core/GuidelineFiles.h"

#include "engine/Debug.h"
#include "model/RequestFailure.h"
#include "model/core/CoreMediaRecords.h"
#include "platform/files/WriteBehind.h"
#include "platform/json/JsonRecord.h"

#include <filesystem>
#include <stdexcept>

namespace model {

using engine::Debug;
using engine::rx::Observable;

namespace {

template <class T> WebRequestHelper::Bytes JsonBody(const T& value)
{
    return WebRequestHelper::Utf8(platform::json::JsonRecord::Write(value));
}

} // namespace

// Settings, content and store are kept by reference and must outlive this object. The session is
// held weakly and is locked just to report a failed download.
GuidelineFiles::GuidelineFiles(const CoreSettings& settings, CoreContent& content, CoreGameStore& store,
                               std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend,
                               std::shared_ptr<MediaPlaceholders> media)
    : _settings(settings), _content(content), _store(store), _session(std::move(session)),
      _backend(std::move(backend)), _media(std::move(media))
{}

std::string GuidelineFiles::Folder() const
{
    return platform::Path::Combine(_settings.dataFolder, "guidelines");
}

Observable<std::string> GuidelineFiles::GetStatuses()
{
    return _backend->Get(_backend->GetGuidelineStatusesUrl(_content.EscapedUserId()));
}

Observable<std::string> GuidelineFiles::PostHasChanged(const GuidelineStatusesData& data)
{
    return _backend->Post(_backend->PostGuidelinesIsChangeUrl(), JsonBody(data), _backend->JsonHeaders());
}

// Subscribes itself and returns nothing, so a failure ends in the log and the caller does not
// learn of it.
void GuidelineFiles::PutViewStateIsChange(const GuidelineStatusesData& data)
{
    _backend->Put(_backend->PutGuidelineViewStateUrl(), JsonBody(data), _backend->JsonHeaders())
        .Subscribe([](const std::string&) { Debug::Log("Finished put Guideline View State"); },
                   [](std::exception_ptr error) {
                       Debug::LogError("E90310506: Put Guideline View State failed: " + FailureText(error));
                   });
}

void GuidelineFiles::OnPutViewState(EpisodeGuidelineData& episodeGuideline)
{
    GuidelineStatusesData record;
    record.moduleId = static_cast<int32_t>(episodeGuideline.ModuleId);
    // The plain id, because it travels in a JSON body; GetStatuses puts the id into a URL and
    // takes the escaped form.
    record.extUserId = _content.UserId();
    record.guideLineExternalId = episodeGuideline.RichPdfContentfulId;
    record.isView = episodeGuideline.IsView;
    // A guideline the backend already has a record of is updated with a PUT. Otherwise a POST goes
    // out first, and its success sets the flag, so later calls take this branch.
    if (episodeGuideline.HasCreatedOnDashboard) {
        PutViewStateIsChange(record);
        return;
    }
    auto self = _weakFactory.GetWeakPtr();
    // The id and module number are copied because the guideline came by reference and may be gone
    // when the answer arrives.
    std::string moduleContentId = episodeGuideline.RichPdfContentfulId;
    int64_t moduleId = episodeGuideline.ModuleId;
    PostHasChanged(record).Subscribe(
        [self, moduleContentId, moduleId](const std::string&) {
            Debug::Log("Finished Post Guideline View State");
            auto* files = self.Get();
            if (!files)
                return;
            // The set may have been replaced meanwhile; the flag goes on the record kept now.
            if (auto set = files->_content.GetModuleGuidelines(static_cast<int32_t>(moduleId)))
                for (const auto& guideline : set->EpisodeGuidelines)
                    if (guideline && guideline->RichPdfContentfulId == moduleContentId)
                        guideline->HasCreatedOnDashboard = true;
        },
        [](std::exception_ptr error) {
            Debug::LogError("E90310507: Post Guideline View State failed: " + FailureText(error));
        });
}

Observable<GuidelineFiles::Request>
GuidelineFiles::DownloadPdf(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline)
{
    if (!gameGuideline || !gameGuideline->PDFContentData || gameGuideline->PDFContentData->url.empty())
        return Observable<Request>::Throw(std::runtime_error("E90310508: The guideline has no PDF"));
    // The download is subscribed here and the subject passes on its outcome, so it runs even when
    // the caller ignores the returned observable. The retry below depends on that.
    engine::rx::AsyncSubject<Request> result;
    auto self = _weakFactory.GetWeakPtr();
    // The retry callback given to the session holds this weak pointer, so it does not keep the
    // guideline alive, and a retry for one already gone does nothing.
    std::weak_ptr<EpisodeGuidelineData> weakGuideline = gameGuideline;
    WebRequestHelper::GetRequest(_settings.MediaRequestUrl(gameGuideline->PDFContentData->url))
        .Subscribe(
            [self, gameGuideline, result](const Request& download) {
                // Viewed only once the viewer shows it (MarkViewed): a file that does not open
                // is no view.
                if (auto* files = self.Get()) {
                    // The bytes must be in the record before Save, since WriteMedia skips a record
                    // without any.
                    gameGuideline->PDFContentData->SetData(*download);
                    files->Save(gameGuideline, true);
                }
                // Passed on even when this object is gone; the caller then gets the download, but
                // nothing is stored.
                result.OnNext(download);
                result.OnCompleted();
            },
            [self, weakGuideline, result](std::exception_ptr error) {
                auto* files = self.Get();
                auto guideline = weakGuideline.lock();
                if (files && guideline)
                    if (auto session = files->_session.lock())
                        session->OnDownloadFailed(
                            DownloadFailure{DownloadFailureKind::Connection, 0,
                                            "Error download guideline PDF contentfulID: " +
                                                guideline->PDFContentData->ContentfulId},
                            [self, weakGuideline] {
                                auto* f = self.Get();
                                auto g = weakGuideline.lock();
                                if (f && g)
                                    f->DownloadPdf(g);
                            });
                // The caller's observable ends here. A retry reports to a subject of its own, so
                // its result does not reach this caller.
                result.OnError(error);
            });
    return result.AsObservable();
}

void GuidelineFiles::MarkViewed(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline)
{
    if (!gameGuideline || gameGuideline->IsView)
        return;
    // Set before OnPutViewState, which copies the flag into what it sends. It also makes a second
    // call return early, so a view is reported once.
    gameGuideline->IsView = true;
    OnPutViewState(*gameGuideline);
    _store.SaveLater();
}

void GuidelineFiles::ForgetPdf(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline)
{
    auto pdf = gameGuideline ? gameGuideline->PDFContentData : nullptr;
    if (!pdf)
        return;
    // Deletes the file only when it lies in the guidelines folder; a path that leads elsewhere is
    // left alone.
    if (Holds(*pdf)) {
        std::error_code error;
        std::filesystem::remove(pdf->filePath, error);
        if (error)
            Debug::LogError("E90310510: The refused guideline PDF cannot be deleted: " + error.message());
    }
    Debug::LogWarning("The guideline PDF " + gameGuideline->RichPdfContentfulId +
                      " did not open; it downloads again at the next tap");
    // A fresh record of the same address: no bytes, no type, no file.
    auto fresh = std::make_shared<ContentfulAsset>();
    fresh->ContentfulId = pdf->ContentfulId;
    fresh->title = pdf->title;
    fresh->url = pdf->url;
    fresh->fileName = pdf->fileName;
    // The record is replaced, not emptied, so whoever still shares the old one keeps it unchanged.
    gameGuideline->PDFContentData = std::move(fresh);
    _store.SaveLater();
}

bool GuidelineFiles::Holds(const ContentfulAsset& medium) const
{
    if (medium.filePath.empty() || medium.contentType.empty())
        return false;
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(Folder(), error);
    // Skipped after a failure on the folder, because a successful second call would clear that
    // error.
    const auto file =
        error ? std::filesystem::path{} : std::filesystem::weakly_canonical(medium.filePath, error);
    // A picture still waiting in the cache writer is held as well: fetching it again would only
    // race its own write.
    auto* writes = platform::WriteBehind::Current();
    const bool waiting = writes && writes->Pending(medium.filePath);
    if (error || !(waiting || std::filesystem::is_regular_file(file, error)))
        return false;
    // Compares whole path components, not characters. For the folder data/guidelines, the file
    // data/guidelines/a.png matches up to the folder's end and is held, while
    // data/guidelines-old/a.png differs at the second component and is not.
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

Observable<std::vector<GuidelineFiles::Request>> GuidelineFiles::DownloadCurrentModuleThumbnails()
{
    auto module = _content.CurrentTrainingModule();
    auto set = module ? _content.GetModuleGuidelines(module->DatabaseId) : nullptr;
    if (!set)
        return Observable<std::vector<Request>>::Throw(
            std::runtime_error("E90310509: The current module has no guideline set"));
    // Filled in step with the downloads, so one index serves both. With three guidelines of which
    // the second is held, the lists have two entries, and finished[1] belongs to the third
    // guideline.
    std::vector<std::shared_ptr<EpisodeGuidelineData>> guidelines;
    std::vector<Observable<Request>> downloads;
    for (const auto& guideline : set->EpisodeGuidelines)
        if (guideline && guideline->ThumbnailData && !guideline->ThumbnailData->url.empty() &&
            !Holds(*guideline->ThumbnailData)) {
            guidelines.push_back(guideline);
            downloads.push_back(
                WebRequestHelper::GetRequest(_settings.MediaRequestUrl(guideline->ThumbnailData->url)));
        }
    engine::rx::AsyncSubject<std::vector<Request>> result;
    auto self = _weakFactory.GetWeakPtr();
    std::weak_ptr<ModuleGuidelineData> weakSet = set;
    engine::rx::WhenAll(std::move(downloads))
        .Subscribe(
            [self, guidelines, weakSet, result](const std::vector<Request>& finished) {
                if (auto* files = self.Get()) {
                    for (size_t i = 0; i < finished.size() && i < guidelines.size(); ++i) {
                        Debug::Log("OnFinishedLoadThumbnailGuideline guidelineAsset: " +
                                   guidelines[i]->RichPdfContentfulId +
                                   " URL: " + guidelines[i]->ThumbnailData->url);
                        guidelines[i]->ThumbnailData->SetData(*finished[i]);
                        files->Save(guidelines[i], false);
                    }
                    // Set here, not by the screen that asked: a screen gone meanwhile would
                    // leave the set to be fetched again at every start.
                    if (auto downloaded = weakSet.lock()) {
                        downloaded->HasDownloadedThumbnail = true;
                        files->_store.SaveLater();
                    }
                }
                result.OnNext(finished);
                result.OnCompleted();
            },
            [self, result](std::exception_ptr error) {
                if (auto* files = self.Get())
                    if (auto session = files->_session.lock())
                        session->OnDownloadFailed(DownloadFailure{DownloadFailureKind::Connection, 0,
                                                                  "Error download guideline thumbnail"},
                                                  [self] {
                                                      // The retry builds its list anew from the module
                                                      // that is current then, and leaves out thumbnails
                                                      // held by that time.
                                                      if (auto* f = self.Get())
                                                          f->DownloadCurrentModuleThumbnails();
                                                  });
                // On this path no thumbnail is stored and HasDownloadedThumbnail stays as it was.
                result.OnError(error);
            });
    return result.AsObservable();
}

void GuidelineFiles::Save(const std::shared_ptr<EpisodeGuidelineData>& gameGuideline, bool isPDF)
{
    if (!gameGuideline)
        return;
    // The error is ignored because a folder that could not be made shows up as a failed write,
    // which WriteMedia logs.
    std::error_code ignored;
    std::filesystem::create_directories(Folder(), ignored);
    CoreMediaRecords::WriteMedia(isPDF ? gameGuideline->PDFContentData : gameGuideline->ThumbnailData,
                                 Folder(), *_media);
    // The snapshot is taken during this call, so it comes after the write to include what that
    // changed in the record.
    _store.SaveLater();
}

} // namespace model
