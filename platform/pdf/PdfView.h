#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "platform/pdf/PdfDocument.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RawImage;
class Text;
class Texture2D;
} // namespace engine

namespace platform::pdf {

// The PDF renderer's view: shows one page of a document fitted into its rectangle. Loading is
// done at once, but its outcome is raised in a later frame, as a renderer that decodes in the
// background would. A horizontal swipe turns the page. The view writes its page line (`pdf "name"
// page 1 of N`) and the page's text into its two labels, for the console, and renders the shown
// page into its picture, fitted into the picture's parent and at most kMaxPagePixels large.
class PdfView : public engine::Component,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    enum class PageFitting { WholePage, PageWidth };
    // The most pixels one page picture holds (about 9 MiB in RGBA), whatever the view's size.
    static constexpr int kMaxPagePixels = 1600 * 1500;

    // Set by the scene. The picture is sized and centred in its parent by the view.
    engine::Ref<engine::Text> pageLine;
    engine::Ref<engine::Text> pageText;
    engine::Ref<engine::RawImage> pagePicture;

    // Raised in a frame after a load; they must not outlive their owner (bind through a Ref).
    std::function<void(PdfView&, const PdfDocument&)> onDocumentLoaded;
    std::function<void(PdfView&, const std::string& reason)> onDocumentFailed;

    void SetPageFitting(PageFitting fitting) { _fitting = fitting; }
    PageFitting pageFitting() const { return _fitting; }

    // A password is accepted for the renderer's interface; locked documents are refused.
    void LoadDocumentFromFile(const std::string& path, const std::string& password = {}, int pageIndex = 0);
    void LoadDocumentFromBuffer(std::vector<char> bytes, const std::string& password = {}, int pageIndex = 0);
    // Forgets the document and blanks the labels.
    void Unload();

    const PdfDocument* document() const { return _document.get(); }
    const std::string& documentName() const { return _name; }
    int pageShown() const { return _page; }
    int pageCount() const { return _document ? _document->PageCount() : 0; }
    // Out-of-range pages are refused (false).
    bool ShowPage(int index);
    PdfImage RenderPage(int index, int width, int height) const;

    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override;

protected:
    void Update() override;

private:
    void Take(PdfDocument::Opened opened, std::string name, int pageIndex);
    void ShowLabels();
    void ShowPicture();

    PageFitting _fitting{PageFitting::WholePage};
    std::unique_ptr<PdfDocument> _document;
    std::string _name;
    int _page{0};
    // The outcome waiting for the next frame.
    bool _pending{false};
    std::string _pendingError;
};

} // namespace platform::pdf
