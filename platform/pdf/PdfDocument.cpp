/*
 * Opens PDF documents through poppler and reads page sizes, text and RGBA pixels from them. A file
 * is read into memory and then takes the same path as raw bytes: signature and size checks,
 * loading, then checks of the loaded document. Failures come back as a null document with a
 * message. The page methods fetch a page afresh on each call and return an empty result for an
 * index out of range.
 */
#include "platform/pdf/PdfDocument.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

namespace platform::pdf {

namespace {

constexpr std::string_view kMagic = "%PDF-";

// Indices start at zero. The caller owns the returned page; null stands for an index outside the
// document.
std::unique_ptr<poppler::page> PageAt(poppler::document& document, int index)
{
    if (index < 0 || index >= document.pages())
        return nullptr;
    return std::unique_ptr<poppler::page>{document.create_page(index)};
}

} // namespace

PdfDocument::PdfDocument(std::unique_ptr<poppler::document> document, std::vector<char> bytes)
    : _bytes{std::move(bytes)}, _document{std::move(document)}
{}

PdfDocument::~PdfDocument() = default;

PdfDocument::Opened PdfDocument::OpenFile(const std::string& path)
{
    std::error_code error;
    // The error_code overload reports failure without throwing; a directory is turned away here as
    // well as a missing path.
    if (!std::filesystem::is_regular_file(path, error))
        return {nullptr, "no such file"};
    std::ifstream in{path, std::ios::binary};
    if (!in)
        return {nullptr, "the file cannot be read"};
    std::vector<char> bytes{std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
    if (in.bad())
        return {nullptr, "the file cannot be read"};
    return OpenBytes(std::move(bytes));
}

PdfDocument::Opened PdfDocument::OpenBytes(std::vector<char> bytes)
{
    // The size is tested first so that the view never reaches past a short buffer. The signature
    // must sit at offset zero.
    if (bytes.size() < kMagic.size() || std::string_view{bytes.data(), kMagic.size()} != kMagic)
        return {nullptr, "not a PDF document"};
    // The loader takes its length as an int, so the limit must be checked before the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return {nullptr, "the document is too large"};
    // Poppler reads from this buffer without copying it, so the bytes must live as long as the
    // document. Moving the vector onward keeps the same heap buffer, and the pointer stays valid.
    std::unique_ptr<poppler::document> document{
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size()))};
    return Checked(std::move(document), std::move(bytes));
}

PdfDocument::Opened PdfDocument::Checked(std::unique_ptr<poppler::document> document, std::vector<char> bytes)
{
    if (!document)
        return {nullptr, "the document is damaged"};
    if (document->is_locked())
        return {nullptr, "the document is locked by a password"};
    if (document->pages() <= 0)
        return {nullptr, "the document has no pages"};
    return {std::unique_ptr<PdfDocument>{new PdfDocument{std::move(document), std::move(bytes)}}, {}};
}

int PdfDocument::PageCount() const
{
    return _document->pages();
}

PdfDocument::PageSize PdfDocument::PageSizeOf(int index) const
{
    auto page = PageAt(*_document, index);
    if (!page)
        return {};
    poppler::rectf rect = page->page_rect();
    return {rect.width(), rect.height()};
}

std::string PdfDocument::PageText(int index) const
{
    auto page = PageAt(*_document, index);
    if (!page)
        return {};
    poppler::byte_array utf8 = page->text().to_utf8();
    return {utf8.begin(), utf8.end()};
}

PdfImage PdfDocument::RenderPage(int index, int width, int height) const
{
    auto page = PageAt(*_document, index);
    if (!page || width <= 0 || height <= 0)
        return {};
    poppler::rectf rect = page->page_rect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return {};
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    // Resolutions that map the page's points onto exactly the asked pixels.
    const double xres = 72.0 * width / rect.width();
    // A page 792 points high drawn at 1584 pixels gives 72 * 1584 / 792 = 144 dpi. Each axis has
    // its own scale, so a size with other proportions stretches the page.
    const double yres = 72.0 * height / rect.height();
    poppler::image image = renderer.render_page(page.get(), xres, yres, 0, 0, width, height);
    if (!image.is_valid())
        return {};
    // The pixels start at zero, so any that the copy below doesn't reach stay transparent black.
    PdfImage out{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const char* data = image.const_data();
    // The smaller extents keep the copy inside both buffers should the rendered image differ from
    // the asked size.
    const int rows = std::min(height, image.height());
    const int cols = std::min(width, image.width());
    for (int y = 0; y < rows; ++y) {
        // ARGB32 is a native-endian 32-bit word: B, G, R, A in memory on this machine.
        const auto* src =
            reinterpret_cast<const uint8_t*>(data + static_cast<ptrdiff_t>(y) * image.bytes_per_row());
        uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < cols; ++x) {
            // Red and blue trade places: source bytes 10, 20, 30, 255 become 30, 20, 10, 255.
            dst[x * 4 + 0] = src[x * 4 + 2];
            dst[x * 4 + 1] = src[x * 4 + 1];
            dst[x * 4 + 2] = src[x * 4 + 0];
            dst[x * 4 + 3] = src[x * 4 + 3];
        }
    }
    return out;
}

} // namespace platform::pdf
