#include "platform/pdf/PdfView.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

#include <cmath>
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
}

} // namespace platform::pdf
