/*
 * Generates small PDFs in memory with the media maker and checks what PdfDocument reads and draws
 * from them, so the expected words, page counts and sizes are known in advance. Bytes bridges the
 * generator's string and the byte vector handed to OpenBytes. An open result carries a document or
 * an error text, so the tests assert the document before dereferencing it and print the error when
 * it is not there. Unusable input is checked through both ways in, bytes and a file path.
 */
#include "devserver/MediaMaker.h"
#include "platform/pdf/PdfDocument.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::pdf::PdfDocument;

namespace {

std::vector<char> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string OnePage()
{
    return devserver::MediaMaker::Pdf("Opening guide", {"Greet the customer.", "Say who you are."});
}

} // namespace

TEST(PdfDocument, ReadsPageCountSizeAndTextOfAGeneratedDocument)
{
    auto opened = PdfDocument::OpenBytes(Bytes(OnePage()));
    ASSERT_TRUE(opened.document) << opened.error;
    EXPECT_EQ(opened.document->PageCount(), 1);
    auto size = opened.document->PageSizeOf(0);
    EXPECT_DOUBLE_EQ(size.width, 595);
    EXPECT_DOUBLE_EQ(size.height, 842);
    const std::string text = opened.document->PageText(0);
    EXPECT_NE(text.find("Opening guide"), std::string::npos) << text;
    EXPECT_NE(text.find("Say who you are."), std::string::npos) << text;
    // Out of range is empty, not a crash.
    EXPECT_EQ(opened.document->PageText(1), "");
    EXPECT_EQ(opened.document->PageText(-1), "");
    EXPECT_EQ(opened.document->PageSizeOf(3).width, 0);
}

TEST(PdfDocument, EachPageOfAGeneratedDocumentHasItsOwnText)
{
    auto opened = PdfDocument::OpenBytes(Bytes(devserver::MediaMaker::Pdf(
        {{"Opening guide", {"Greet the customer."}}, {"Ask first", {"Listen."}}, {"Agree the aim", {}}})));
    ASSERT_TRUE(opened.document) << opened.error;
    ASSERT_EQ(opened.document->PageCount(), 3);
    // Each pair holds a heading that page i must contain and one from another page that it must
    // not. Page 2 wraps round to the first heading, so a PageText that returned the whole
    // document's text would fail on every page.
    const std::vector<std::pair<std::string, std::string>> pages{
        {"Opening guide", "Ask first"}, {"Ask first", "Agree the aim"}, {"Agree the aim", "Opening guide"}};
    for (int i = 0; i < 3; ++i) {
        const std::string text = opened.document->PageText(i);
        EXPECT_NE(text.find(pages[i].first), std::string::npos) << i << ": " << text;
        EXPECT_EQ(text.find(pages[i].second), std::string::npos) << i << ": " << text;
    }
    EXPECT_THROW(devserver::MediaMaker::Pdf(std::vector<devserver::MediaMaker::PdfPage>{}),
                 std::invalid_argument);
}

TEST(PdfDocument, RendersAPageAtTheAskedSizeWithInkOnWhite)
{
    auto opened = PdfDocument::OpenBytes(Bytes(OnePage()));
    ASSERT_TRUE(opened.document) << opened.error;
    auto image = opened.document->RenderPage(0, 300, 420);
    ASSERT_EQ(image.width, 300);
    ASSERT_EQ(image.height, 420);
    // Four bytes a pixel: 300 x 420 x 4 = 504000. It is asserted because the loop below reads up
    // to i + 3.
    ASSERT_EQ(image.rgba.size(), 300u * 420u * 4u);
    size_t dark = 0;
    size_t white = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        // The alpha test keeps untouched, fully transparent zero bytes from counting as ink.
        if (image.rgba[i] < 128 && image.rgba[i + 3] == 255)
            ++dark;
        if (image.rgba[i] == 255 && image.rgba[i + 1] == 255 && image.rgba[i + 2] == 255)
            ++white;
    }
    EXPECT_GT(dark, 0u);
    // The size is in bytes, so an eighth of it is half the pixels: 504000 / 8 = 63000 of 126000.
    EXPECT_GT(white, image.rgba.size() / 8);
    EXPECT_TRUE(opened.document->RenderPage(1, 300, 420).empty());
    EXPECT_TRUE(opened.document->RenderPage(0, 0, 420).empty());
}

TEST(PdfDocument, BadFilesFailToOpenWithAReason)
{
    const std::string good = OnePage();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The truncated case keeps a genuine beginning and loses everything from the first "stream"
    // on, so a good header alone must not be enough to open.
    const Case cases[] = {
        {"empty", ""},
        {"not a PDF", "<html>hello</html>"},
        {"damaged", "%PDF-1.4\n\x01\x02 this is no document at all \xff\xfe"},
        {"truncated", good.substr(0, good.find("stream"))},
    };
    for (const auto& c : cases) {
        auto opened = PdfDocument::OpenBytes(Bytes(c.bytes));
        EXPECT_FALSE(opened.document) << c.name;
        EXPECT_FALSE(opened.error.empty()) << c.name;
    }
}

TEST(PdfDocument, OpensAFileAndReportsAMissingOne)
{
    const auto folder = std::filesystem::temp_directory_path() / ("voxla-pdf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = (folder / "guide.pdf").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before OpenFile reads it.
    std::ofstream{path, std::ios::binary} << OnePage();
    auto opened = PdfDocument::OpenFile(path);
    // EXPECT rather than ASSERT, so that a failure still reaches remove_all below.
    EXPECT_TRUE(opened.document) << opened.error;
    auto missing = PdfDocument::OpenFile((folder / "none.pdf").string());
    EXPECT_FALSE(missing.document);
    EXPECT_EQ(missing.error, "no such file");
    std::filesystem::remove_all(folder);
}
