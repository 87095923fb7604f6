/*
 * Shows a PDF from a file or a buffer in a panel that fades. Awake connects the PDF view's load
 * events and the close button; ShowPdf hands the document to the view, and the events lead to a
 * fade-in, with the error message on failure. HidePdf fades out, and OnCompleteFade then restores
 * multi-touch, unloads the document and deactivates the panel. _guideLine decides whether a load
 * event is passed on as a signal, and is dropped on failure or close.
 */
#include "webviews/CustomPDFViewer.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "model/records/EpisodeGuidelineData.h"
#include "platform/pdf/PdfView.h"
#include "services/session/PersistentService.h"

#include <filesystem>
#include <utility>

namespace {

void StopIndicator()
{
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

// The viewer opens only what the app wrote: files below the data folder.
bool InsideDataFolder(const std::string& path)
{
    auto* session = PersistentService::Instance();
    const std::string root =
        session ? session->PersistentDataPath() : engine::Application::persistentDataPath();
    // Both paths are made canonical first, so links and ".." parts are resolved before the
    // comparison; weakly_canonical also accepts a path that does not exist. An error on either
    // side counts as outside.
    std::error_code error;
    auto folder = std::filesystem::weakly_canonical(root, error);
    auto file = error ? std::filesystem::path{} : std::filesystem::weakly_canonical(path, error);
    if (error || folder.empty())
        return false;
    // Compares whole path components, not characters: all of the folder's must match the start of
    // the file's, so /data/app2/a.pdf is not inside /data/app.
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
}

} // namespace

void CustomPDFViewer::Awake()
{
    _pdfViewer = engine::Ref<platform::pdf::PdfView>{GetComponentInChildren<platform::pdf::PdfView>(true)};
    _fadeGroup = engine::Ref<engine::CanvasGroup>{GetComponent<engine::CanvasGroup>()};
    // The callbacks keep a Ref, not this, so one that comes after the viewer is gone finds null
    // and does nothing.
    engine::Ref<CustomPDFViewer> self{this};
    if (auto* view = _pdfViewer.Get()) {
        view->onDocumentLoaded = [self](platform::pdf::PdfView& sender,
                                        const platform::pdf::PdfDocument& doc) {
            if (auto* viewer = self.Get())
                viewer->OnDocumentLoaded(sender, doc);
        };
        view->onDocumentFailed = [self](platform::pdf::PdfView&, const std::string& reason) {
            if (auto* viewer = self.Get())
                viewer->OnDocumentFailed(reason);
        };
    }
    if (auto* button = _button.Get())
        button->onClick().AddListener([self] {
            if (auto* viewer = self.Get())
                viewer->HidePdf();
        });
}

void CustomPDFViewer::SaveAndForceMultiTouch()
{
    // The earlier setting has to be read before it is overwritten; OnCompleteFade puts it back.
    _multiTouch = engine::Application::multiTouchEnabled();
    engine::Application::SetMultiTouchEnabled(true);
}

void CustomPDFViewer::ShowPdf(const std::string& path, std::shared_ptr<EpisodeGuidelineData> guideline)
{
    SaveAndForceMultiTouch();
    ShowMessage(false);
    _guideLine = std::move(guideline);
    _fileName = std::filesystem::path{path}.filename().string();
    auto* view = _pdfViewer.Get();
    if (!view) {
        OnDocumentFailed("no PDF view");
        return;
    }
    view->SetPageFitting(platform::pdf::PdfView::PageFitting::WholePage);
    if (auto* session = PersistentService::Instance())
        session->PlayFullScreenLoadingIndicator();
    // An outside path is not passed to the view. An empty buffer is loaded in its place, so the
    // refusal goes through OnDocumentFailed like that of a broken file, which also stops the
    // indicator started above.
    if (!InsideDataFolder(path)) {
        // Raised a frame later, as any other failed load.
        view->LoadDocumentFromBuffer({});
        engine::Debug::LogError("The PDF viewer opens files of the data folder only: " + _fileName);
        return;
    }
    view->LoadDocumentFromFile(path, "", 0);
}

void CustomPDFViewer::ShowPdf(std::vector<char> buffer)
{
    SaveAndForceMultiTouch();
    ShowMessage(false);
    _fileName = "document.pdf";
    if (auto* view = _pdfViewer.Get())
        view->LoadDocumentFromBuffer(std::move(buffer), "", 0);
    // Fades in at once, without the indicator and without waiting for the load event.
    FadeIn();
}

void CustomPDFViewer::OnDocumentLoaded(platform::pdf::PdfView&, const platform::pdf::PdfDocument&)
{
    StopIndicator();
    FadeIn();
    if (_guideLine)
        _guidelineShown.Emit(_guideLine);
}

void CustomPDFViewer::OnDocumentFailed(const std::string& reason)
{
    // Taken out before anything else, so GuideLine() is already null when listeners run and a
    // second failure does not signal the same guideline again.
    auto refused = std::exchange(_guideLine, nullptr);
    SayCannotBeOpened(reason);
    if (refused)
        _guidelineRefused.Emit(refused);
}

void CustomPDFViewer::ShowCannotBeOpened(const std::string& fileName, const std::string& reason)
{
    SaveAndForceMultiTouch();
    _guideLine.reset();
    _fileName = fileName;
    SayCannotBeOpened(reason);
}

void CustomPDFViewer::SayCannotBeOpened(const std::string& reason)
{
    // Nothing to show: the wait ends and the panel says so until the trainee closes it.
    StopIndicator();
    engine::Debug::LogError("The PDF " + _fileName + " cannot be opened: " + reason);
    if (auto* view = _pdfViewer.Get())
        view->Unload();
    ShowMessage(true);
    FadeIn();
}

bool CustomPDFViewer::ShowsCannotBeOpened() const
{
    const auto* message = _cannotBeOpenedMessage.Get();
    return message && message->activeSelf() && gameObject()->activeSelf();
}

void CustomPDFViewer::ShowMessage(bool shown)
{
    if (auto* message = _cannotBeOpenedMessage.Get())
        message->SetActive(shown);
}

void CustomPDFViewer::FadeIn()
{
    engine::tween::Tween::Stop(this);
    auto* group = _fadeGroup.Get();
    if (!group)
        return;
    // Starts from 0 whatever the alpha was, and takes touches from the first moment, while the
    // panel is still transparent.
    group->SetAlpha(0);
    group->SetBlocksRaycasts(true);
    engine::Ref<engine::CanvasGroup> fade{group};
    engine::tween::Tween::Value<float>(this, group->alpha(), 1.0f, {.time = kFadeInSeconds},
                                       [fade](const float& a) {
                                           if (auto* g = fade.Get())
                                               g->SetAlpha(a);
                                       });
}

void CustomPDFViewer::HidePdf()
{
    _guideLine.reset();
    engine::tween::Tween::Stop(this);
    auto* group = _fadeGroup.Get();
    engine::Ref<CustomPDFViewer> self{this};
    engine::Ref<engine::CanvasGroup> fade{group};
    // Starts from the current alpha, so closing during a fade-in goes down from 0.4, say, without
    // a jump to 1. Without a group the tween still runs, from 0 to 0, because its end calls
    // OnCompleteFade.
    engine::tween::Tween::Value<float>(
        this, group ? group->alpha() : 0.0f, 0.0f, {.time = kFadeOutSeconds},
        [fade](const float& a) {
            if (auto* g = fade.Get())
                g->SetAlpha(a);
        },
        [self] {
            if (auto* viewer = self.Get())
                viewer->OnCompleteFade();
        });
}

void CustomPDFViewer::OnCompleteFade()
{
    if (auto* group = _fadeGroup.Get())
        group->SetBlocksRaycasts(false);
    engine::Application::SetMultiTouchEnabled(_multiTouch);
    // Listeners run before the document is unloaded and the panel deactivated, so they can still
    // use both.
    OnFadeOutFinished.Invoke();
    if (auto* view = _pdfViewer.Get())
        view->Unload();
    ShowMessage(false);
    gameObject()->SetActive(false);
}
