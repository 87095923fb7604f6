/*
 * Shows one page of a PDF as a page line, a text label and a picture, and reports a load's outcome
 * to its owner. Both loaders hand their result to Take, which replaces the document and page,
 * redraws at once and leaves the outcome for the next Update to raise. Changes of document or page
 * end in ShowLabels, which draws from _document, _name and _page and then has ShowPicture fit and
 * render the page.
 */
#include "platform/pdf/PdfView.h"

#include "engine/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace platform::pdf {

namespace {

// A swipe shorter than this (in screen units) is not a page turn.
constexpr float kPageTurnDistance = 50;

} // namespace

void PdfView::LoadDocumentFromFile(const std::string& path, const std::string&, int pageIndex)
{
    Take(PdfDocument::OpenFile(path), std::filesystem::path{path}.filename().string(), pageIndex);
}

void PdfView::LoadDocumentFromBuffer(std::vector<char> bytes, const std::string&, int pageIndex)
{
    Take(PdfDocument::OpenBytes(std::move(bytes)), "document.pdf", pageIndex);
}

// A failed open also replaces the old document, so the view goes blank. A start page outside the
// document falls back to the first. A second load before the next Update overwrites the first
// outcome, and only the later one is raised.
void PdfView::Take(PdfDocument::Opened opened, std::string name, int pageIndex)
{
    _document = std::move(opened.document);
    _name = _document ? std::move(name) : std::string{};
    _pendingError = std::move(opened.error);
    _page = 0;
    if (_document && pageIndex > 0 && pageIndex < _document->PageCount())
        _page = pageIndex;
    _pending = true;
    ShowLabels();
}

void PdfView::Unload()
{
    _document.reset();
    _name.clear();
    _page = 0;
    // Drops an outcome not yet raised, so no handler hears of a document that is gone.
    _pending = false;
    ShowLabels();
}

bool PdfView::ShowPage(int index)
{
    if (!_document || index < 0 || index >= _document->PageCount())
        return false;
    _page = index;
    ShowLabels();
    return true;
}

PdfImage PdfView::RenderPage(int index, int width, int height) const
{
    return _document ? _document->RenderPage(index, width, height) : PdfImage{};
}

// A drag of dx -80, dy 30 gives the next page; dx -80, dy 100 is mostly vertical and gives
// nothing. Past the first or last page ShowPage refuses the index, so the swipe has no effect.
void PdfView::OnEndDrag(engine::PointerEventData& data)
{
    const float dx = data.position.x - data.pressPosition.x;
    const float dy = data.position.y - data.pressPosition.y;
    if (std::fabs(dx) < kPageTurnDistance || std::fabs(dx) < std::fabs(dy))
        return;
    // A swipe to the left brings the next page, as a finger pushes the page away.
    ShowPage(_page + (dx < 0 ? 1 : -1));
}

void PdfView::Update()
{
    if (!_pending)
        return;
    // Cleared before the handlers run, so a handler that starts another load has that outcome
    // raised by a later Update.
    _pending = false;
    if (_document) {
        if (onDocumentLoaded)
            onDocumentLoaded(*this, *_document);
    } else if (onDocumentFailed) {
        onDocumentFailed(*this, _pendingError);
    }
}

void PdfView::ShowLabels()
{
    const bool shown = static_cast<bool>(_document);
    if (auto* line = pageLine.Get())
        line->SetText(shown ? "pdf " + _name + " page " + std::to_string(_page + 1) + " of " +
                                  std::to_string(_document->PageCount())
                            : std::string{});
    if (auto* text = pageText.Get())
        text->SetText(shown ? _document->PageText(_page) : std::string{});
    ShowPicture();
}

void PdfView::ShowPicture()
{
    auto* picture = pagePicture.Get();
    if (!picture)
        return;
    auto* rt = dynamic_cast<engine::RectTransform*>(picture->transform());
    auto* area = rt ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
    // Without a document the size stays zero, so the guard below also ensures _document is set for
    // the RenderPage call further down.
    const PdfDocument::PageSize page = _document ? _document->PageSizeOf(_page) : PdfDocument::PageSize{};
    if (!area || page.width <= 0 || page.height <= 0) {
        picture->SetTexture(nullptr);
        picture->SetEnabled(false);
        return;
    }
    // Fitted as the page fitting asks, in the parent's units; a page taller than the area at its
    // width runs past it, as a page scrolled from its top would.
    const engine::Rect room = area->rect();
    const double aspect = page.width / page.height;
    // A 600 x 800 page in a 400 x 400 area first comes to 400 x 533. WholePage then cuts it to 300
    // x 400; PageWidth keeps it.
    double width = room.width;
    double height = width / aspect;
    if (_fitting == PageFitting::WholePage && height > room.height) {
        height = room.height;
        width = height * aspect;
    }
    if (width < 1 || height < 1) {
        picture->SetTexture(nullptr);
        picture->SetEnabled(false);
        return;
    }
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
    // The picture's pixels: one per unit, fewer for a view larger than the bound.
    const double scale = std::min(1.0, std::sqrt(kMaxPagePixels / (width * height)));
    // The square root spreads the cut over both sides: 3200 x 3000 units is four times the bound,
    // so scale is 0.5 and 1600 x 1500 pixels are rendered. The floor of one pixel covers a thin
    // page whose side would truncate to zero.
    const int pixelsWide = std::max(1, static_cast<int>(width * scale));
    const int pixelsHigh = std::max(1, static_cast<int>(height * scale));
    PdfImage image = _document->RenderPage(_page, pixelsWide, pixelsHigh);
    if (image.empty()) {
        picture->SetTexture(nullptr);
        picture->SetEnabled(false);
        return;
    }
    auto texture = std::make_shared<engine::Texture2D>(image.width, image.height);
    texture->SetName(_name + " page " + std::to_string(_page + 1));
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    // The texture keeps its rows bottom to top, the rendered page top to bottom.
    auto pixels = texture->EditPixels();
    const size_t row = static_cast<size_t>(image.width) * 4;
    // With three rows, image row 0 lands in texture row 2.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(image.height - 1 - y) * row,
                    image.rgba.data() + static_cast<size_t>(y) * row, row);
    picture->SetTexture(std::move(texture));
    picture->SetEnabled(true);
}

} // namespace platform::pdf
