#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
} // namespace engine
namespace platform::pdf {
class PdfDocument;
class PdfView;
} // namespace platform::pdf
struct EpisodeGuidelineData;

// The full-screen panel that shows a cached PDF: it fades in once the document has loaded and out
// on close, and keeps multi-touch (pinch zoom) on from the request until the fade-out has ended.
// The caller activates the panel before ShowPdf. Only files inside the data folder are opened; a
// document that cannot be opened is logged and the panel shows its "cannot be opened" message
// until it is closed.
class CustomPDFViewer : public engine::Component {
public:
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kFadeOutSeconds = 0.2f;

    // Set by the scene.
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _cannotBeOpenedMessage;
    engine::EditorEvent<> OnFadeOutFinished;

    engine::Button* ExitButton() const { return _button.Get(); }
    platform::pdf::PdfView* View() const { return _pdfViewer.Get(); }
    const std::shared_ptr<EpisodeGuidelineData>& GuideLine() const { return _guideLine; }
    // The guideline of a document shown by ShowPdf, once it shows, and of one that cannot be
    // opened (none for briefs and buffers).
    engine::Signal<std::shared_ptr<EpisodeGuidelineData>>& guidelineShown() { return _guidelineShown; }
    engine::Signal<std::shared_ptr<EpisodeGuidelineData>>& guidelineRefused() { return _guidelineRefused; }

    void ShowPdf(const std::string& path, std::shared_ptr<EpisodeGuidelineData> guideline);
    void ShowPdf(std::vector<char> buffer);
    // For a file the caller found is no PDF: logged with the reason, and the panel (activated
    // first by the caller) shows the "cannot be opened" message until it is closed.
    void ShowCannotBeOpened(const std::string& fileName, const std::string& reason);
    bool ShowsCannotBeOpened() const;
    void HidePdf();

protected:
    void Awake() override;

private:
    void SaveAndForceMultiTouch();
    void OnDocumentLoaded(platform::pdf::PdfView& sender, const platform::pdf::PdfDocument& document);
    void OnDocumentFailed(const std::string& reason);
    void SayCannotBeOpened(const std::string& reason);
    void ShowMessage(bool shown);
    void FadeIn();
    void OnCompleteFade();

    engine::Ref<platform::pdf::PdfView> _pdfViewer;
    engine::Ref<engine::CanvasGroup> _fadeGroup;
    bool _multiTouch{false};
    std::shared_ptr<EpisodeGuidelineData> _guideLine;
    std::string _fileName;
    engine::Signal<std::shared_ptr<EpisodeGuidelineData>> _guidelineShown;
    engine::Signal<std::shared_ptr<EpisodeGuidelineData>> _guidelineRefused;
};
