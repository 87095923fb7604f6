#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Subscription.h"
#include "platform/pdf/PdfImage.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
struct EpisodeGuidelineData;

// One guideline row: its thumbnail, its title button and the mark of a viewed guideline, which
// follows the record's view state at every frame while the row is enabled. A tap downloads the
// PDF when it is not loaded yet, then hands its file to the panel (an empty path when what came is
// no PDF, which the panel's viewer says cannot be opened).
class EpisodeGuidelineItemPresenter : public engine::Component {
public:
    using FinishedCallback = std::function<void(const std::string& path, EpisodeGuidelineItemPresenter& row)>;

    // Set by the scene.
    engine::Ref<engine::Image> _guideLineImage;
    engine::Ref<engine::Button> _guideLineButton;
    engine::Ref<engine::Text> _guideLineTitle;
    engine::Ref<engine::Image> _readedMark;

    void Construct(std::shared_ptr<EpisodeGuidelineData> guidelineData, FinishedCallback callback);
    const std::shared_ptr<EpisodeGuidelineData>& GetGuidelinesData() const { return _guideLineData; }
    void OnGuidelineButtonClicked();
    void OnLoadMedia();
    void OnAnalyticsTrackingGuidelineItem();
    void ChangeViewStatus(bool isView);
    bool IsViewMarkShown() const;
    // The first page of the guideline's PDF file, 1024 x 1024; empty when it cannot be read.
    platform::pdf::PdfImage GetAvatarOfGuidelineFromPDF() const;

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<EpisodeGuidelineData> _guideLineData;
    FinishedCallback _finishedCallback;
    bool _markedView{false};
    engine::rx::Subscription _download;
};
