// A generated 20-page guideline: opening it from its bytes, reading one page's text, and drawing
// one page 1024 pixels square (the size of a guideline's picture).
#include "devserver/MediaMaker.h"
#include "platform/pdf/PdfDocument.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Builds the same document on every call, titled "Page 1" to "Page 20" with 30 lines each; the
// wrap at 20 in the page benchmarks depends on this page count.
std::vector<char> TwentyPages()
{
    std::vector<devserver::MediaMaker::PdfPage> pages;
    for (int p = 1; p <= 20; ++p) {
        devserver::MediaMaker::PdfPage page{"Page " + std::to_string(p), {}};
        for (int line = 1; line <= 30; ++line)
            page.lines.push_back("Line " + std::to_string(line) +
                                 " of a guideline page, of ordinary length.");
        pages.push_back(page);
    }
    const std::string pdf = devserver::MediaMaker::Pdf(pages);
    return {pdf.begin(), pdf.end()};
}

void Open(benchmark::State& state)
{
    // Made before the loop, so generating the PDF stays out of the measured time.
    const auto bytes = TwentyPages();
    for (auto _ : state) {
        // The result goes out of scope in each iteration, so destroying it is timed along with
        // opening.
        auto opened = platform::pdf::PdfDocument::OpenBytes(bytes);
        benchmark::DoNotOptimize(opened.document->PageCount());
    }
}

void PageText(benchmark::State& state)
{
    auto opened = platform::pdf::PdfDocument::OpenBytes(TwentyPages());
    int page = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(opened.document->PageText(page));
        // Page indexes start at 0: after 19 comes (19 + 1) % 20 = 0, so the time averages over
        // different pages.
        page = (page + 1) % 20;
    }
}

void Render1024(benchmark::State& state)
{
    auto opened = platform::pdf::PdfDocument::OpenBytes(TwentyPages());
    int page = 0;
    for (auto _ : state) {
        // A new image is made and destroyed per iteration, and both count in the time.
        auto image = opened.document->RenderPage(page, 1024, 1024);
        benchmark::DoNotOptimize(image.rgba.data());
        page = (page + 1) % 20;
    }
}

} // namespace

BENCHMARK(Open)->Unit(benchmark::kMillisecond);
BENCHMARK(PageText)->Unit(benchmark::kMillisecond);
BENCHMARK(Render1024)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
