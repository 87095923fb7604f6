#pragma once

#include "platform/pdf/PdfImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace poppler {
class document;
}

namespace platform::pdf {

// An opened PDF document. Bytes it was opened from are kept alive with it, as the reader keeps
// pointing into them. A locked, damaged or unreadable file is a failed open with its reason.
class PdfDocument {
public:
    struct Opened {
        std::unique_ptr<PdfDocument> document;
        std::string error;
    };
    struct PageSize {
        double width{0};
        double height{0};
    };

    static Opened OpenFile(const std::string& path);
    static Opened OpenBytes(std::vector<char> bytes);

    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int PageCount() const;
    // In points; zero for an index out of range.
    PageSize PageSizeOf(int index) const;
    // UTF-8; empty for an index out of range.
    std::string PageText(int index) const;
    // The page stretched to width x height pixels; an empty image for a bad index or size.
    PdfImage RenderPage(int index, int width, int height) const;

private:
    PdfDocument(std::unique_ptr<poppler::document> document, std::vector<char> bytes);
    static Opened Checked(std::unique_ptr<poppler::document> document, std::vector<char> bytes);

    std::vector<char> _bytes;
    std::unique_ptr<poppler::document> _document;
};

} // namespace platform::pdf
