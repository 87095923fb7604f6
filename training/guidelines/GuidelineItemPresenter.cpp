/*
 * Shows one brief as a row and opens its PDF on a tap. Construct stores the viewer and the brief,
 * then wires the button. A tap runs OnLoadMedia, which either has the viewer say that the file
 * cannot be opened, or sends the analytics event and shows the file.
 */
#include "training/guidelines/GuidelineItemPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/content/ContentfulAsset.h"
#include "training/guidelines/ReadingFile.h"
#include "webviews/CustomPDFViewer.h"

void GuidelineItemPresenter::OnEnable()
{
    if (!_guidelineButton)
        _guidelineButton = engine::Ref<engine::Button>{GetComponentInChildren<engine::Button>(true)};
}

void GuidelineItemPresenter::Construct(CustomPDFViewer* viewer, std::shared_ptr<ContentfulAsset> brief)
{
    _viewer = engine::Ref<CustomPDFViewer>{viewer};
    _guideLineData = std::move(brief);
    if (auto* label = _guidelineNameLabel.Get())
        label->SetText(_guideLineData ? _guideLineData->title : std::string{});
    RegistryEventHandler();
}

void GuidelineItemPresenter::RegistryEventHandler()
{
    // Repeats the lookup of OnEnable, so that Construct does not depend on the row having been
    // enabled first.
    if (!_guidelineButton)
        _guidelineButton = engine::Ref<engine::Button>{GetComponentInChildren<engine::Button>(true)};
    auto* button = _guidelineButton.Get();
    // One listener is enough for repeated Construct calls: it goes through the row and so reads
    // the brief and viewer held at the time of the tap.
    if (!button || _registered)
        return;
    _registered = true;
    // The listener goes with the button, which goes with the row.
    engine::Ref<GuidelineItemPresenter> self{this};
    button->onClick().AddListener([self] {
        if (auto* row = self.Get())
            row->OnLoadMedia();
    });
}

void GuidelineItemPresenter::OnLoadMedia()
{
    // A row without a brief takes the same path as a file of the wrong kind, with an empty title.
    if (!_guideLineData || !ReadingFile::IsOpenablePdf(*_guideLineData)) {
        engine::Debug::LogWarning("The brief is not a PDF and does not open: " +
                                  (_guideLineData ? _guideLineData->title : std::string{}));
        if (auto* viewer = _viewer.Get()) {
            viewer->gameObject()->SetActive(true);
            viewer->ShowCannotBeOpened(_guideLineData ? _guideLineData->title : std::string{}, "not a PDF");
        }
        return;
    }
    OnAnalyticsTrackingGuidelineItem();
    OpenPDF(_guideLineData->filePath);
}

void GuidelineItemPresenter::OnAnalyticsTrackingGuidelineItem()
{
    if (_guideLineData)
        ReadingFile::TrackViewed(*_guideLineData);
}

void GuidelineItemPresenter::OpenPDF(const std::string& path)
{
    // With no local path the viewer stays as it is, neither activated nor given a message.
    if (path.empty())
        return;
    auto* viewer = _viewer.Get();
    if (!viewer) {
        engine::Debug::LogError("The Briefs panel has no PDF viewer");
        return;
    }
    viewer->gameObject()->SetActive(true);
    viewer->ShowPdf(path, nullptr);
}
