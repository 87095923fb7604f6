/*
 * Shows one guideline as a row and turns a tap into a file path for the owner's callback. A tap
 * starts the full-screen indicator and goes directly to OnLoadMedia when the PDF's content type is
 * known; otherwise the file is downloaded first and the subscription leads there. OnLoadMedia
 * checks the file, then calls back with its path, or with an empty path if it cannot be opened.
 * Construct supplies the data, and until then taps do nothing.
 */
#include "training/guidelines/EpisodeGuidelineItemPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/rx/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/records/EpisodeGuidelineData.h"
#include "platform/pdf/PdfDocument.h"
#include "services/session/PersistentService.h"
#include "training/guidelines/ReadingFile.h"

namespace {

constexpr int kAvatarSize = 1024;

void StopIndicator()
{
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

} // namespace

void EpisodeGuidelineItemPresenter::Start()
{
    engine::Ref<EpisodeGuidelineItemPresenter> self{this};
    if (auto* button = _guideLineButton.Get())
        button->onClick().AddListener([self] {
            if (auto* row = self.Get())
                row->OnGuidelineButtonClicked();
        });
}

void EpisodeGuidelineItemPresenter::Construct(std::shared_ptr<EpisodeGuidelineData> guidelineData,
                                              FinishedCallback callback)
{
    _guideLineData = std::move(guidelineData);
    _finishedCallback = std::move(callback);
    // The parameter has been moved from, so the rest of the method reads the member.
    const auto& data = _guideLineData;
    if (auto* image = _guideLineImage.Get())
        image->SetSprite(data && data->ThumbnailData ? data->ThumbnailData->Sprite() : nullptr);
    if (auto* title = _guideLineTitle.Get()) {
        // An empty title falls back to RichPdfContentfulId, so the row still shows something to
        // tell it by. With no data at all the text is cleared.
        std::string name = data && data->PDFContentData ? data->PDFContentData->title : std::string{};
        title->SetText(name.empty() && data ? data->RichPdfContentfulId : name);
    }
    ChangeViewStatus(data && data->IsView);
}

void EpisodeGuidelineItemPresenter::Update()
{
    // The download sets the view state; the mark follows it within the frame.
    if (_guideLineData && _guideLineData->IsView != _markedView)
        ChangeViewStatus(_guideLineData->IsView);
}

void EpisodeGuidelineItemPresenter::ChangeViewStatus(bool isView)
{
    // Recorded even when there is no mark object; otherwise Update would see a difference and call
    // this again every frame.
    _markedView = isView;
    if (auto* mark = _readedMark.Get())
        mark->gameObject()->SetActive(isView);
}

bool EpisodeGuidelineItemPresenter::IsViewMarkShown() const
{
    auto* mark = _readedMark.Get();
    return mark && mark->gameObject()->activeSelf();
}

void EpisodeGuidelineItemPresenter::OnGuidelineButtonClicked()
{
    if (!_guideLineData || !_guideLineData->PDFContentData)
        return;
    auto* session = PersistentService::Instance();
    // The failing paths in this class stop the indicator themselves. After a successful load it is
    // still running when the owner's callback is called.
    if (session)
        session->PlayFullScreenLoadingIndicator();
    // A filled content type is taken to mean that the file is already here, so the download is
    // skipped.
    if (!_guideLineData->PDFContentData->contentType.empty()) {
        OnLoadMedia();
        return;
    }
    auto core = session ? session->GetCoreGameModel() : nullptr;
    if (!core) {
        StopIndicator();
        return;
    }
    // Locked while the download runs, so a second tap cannot start another. Both outcomes unlock
    // it: OnLoadMedia on success and the error handler on failure.
    if (auto* button = _guideLineButton.Get())
        button->SetInteractable(false);
    engine::Ref<EpisodeGuidelineItemPresenter> self{this};
    // Copied as a string so that the error message does not depend on the row or its data still
    // being there.
    const std::string contentfulId = _guideLineData->PDFContentData->ContentfulId;
    _download.Dispose();
    _download = core->OnDownloadPDFGuidelineData(_guideLineData)
                    .TakeUntilDestroy(this)
                    .Subscribe(
                        [self](const model::GuidelineFiles::Request&) {
                            if (auto* row = self.Get())
                                row->OnLoadMedia();
                        },
                        [self, contentfulId](std::exception_ptr error) {
                            engine::Debug::LogError(engine::rx::ErrorMessage(error) +
                                                    " ContentfulID: " + contentfulId);
                            // Outside the row test because the indicator belongs to the session,
                            // not to this row.
                            StopIndicator();
                            if (auto* row = self.Get())
                                if (auto* button = row->_guideLineButton.Get())
                                    button->SetInteractable(true);
                        });
}

void EpisodeGuidelineItemPresenter::OnLoadMedia()
{
    if (auto* button = _guideLineButton.Get())
        button->SetInteractable(true);
    const auto& pdf = _guideLineData ? _guideLineData->PDFContentData : nullptr;
    // The download succeeding is not enough: the file must also pass as an openable PDF before its
    // path is given out.
    if (!pdf || !ReadingFile::IsOpenablePdf(*pdf)) {
        StopIndicator();
        engine::Debug::LogWarning("The guideline is not a PDF and does not open: " + (pdf ? pdf->title : ""));
        // What came is not kept: the next tap downloads it again.
        auto* session = PersistentService::Instance();
        if (auto core = session && pdf ? session->GetCoreGameModel() : nullptr)
            core->ForgetGuidelinePdf(_guideLineData);
        // The empty path tells the owner that there is nothing to open, so it still gets an answer
        // to the tap.
        if (_finishedCallback)
            _finishedCallback({}, *this);
        return;
    }
    // Reached only after the check above, so a file that does not open is not reported as viewed.
    OnAnalyticsTrackingGuidelineItem();
    if (_finishedCallback)
        _finishedCallback(pdf->filePath, *this);
}

void EpisodeGuidelineItemPresenter::OnAnalyticsTrackingGuidelineItem()
{
    if (_guideLineData && _guideLineData->PDFContentData)
        ReadingFile::TrackViewed(*_guideLineData->PDFContentData);
}

// Renders the first page, index 0, as the guideline's picture at kAvatarSize in both directions.
// Returns an empty image when there is no PDF data or the document does not open, for instance
// before the file has been downloaded.
platform::pdf::PdfImage EpisodeGuidelineItemPresenter::GetAvatarOfGuidelineFromPDF() const
{
    if (!_guideLineData || !_guideLineData->PDFContentData)
        return {};
    auto opened = platform::pdf::PdfDocument::OpenFile(_guideLineData->PDFContentData->filePath);
    if (!opened.document)
        return {};
    return opened.document->RenderPage(0, kAvatarSize, kAvatarSize);
}
