#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

// Small, valid media files made at start, so the sample world needs no binary sources: a plain
// image in one colour, a short tone, a one-page document.
class MediaMaker {
public:
    struct Colour {
        uint8_t r{0}, g{0}, b{0};
    };
    // "#rrggbb"; throws std::invalid_argument for anything else.
    static Colour ParseColour(const std::string& text);

    static std::string Png(int width, int height, Colour colour);
    static std::string Jpeg(int width, int height, Colour colour);
    // 16-bit mono PCM at 8 kHz.
    static std::string Wav(double seconds, double hertz);
    // Ogg Vorbis, mono at 16 kHz, exactly `seconds` long; hertz 0 gives silence.
    static std::string Ogg(double seconds, double hertz);
    struct PdfPage {
        std::string title;
        std::vector<std::string> lines;
    };
    // One page with the title and the lines of text under it.
    static std::string Pdf(const std::string& title, const std::vector<std::string>& lines);
    // A page for each, in order; at least one.
    static std::string Pdf(const std::vector<PdfPage>& pages);
    // An MP4 file of that length (in milliseconds) with one video track and no frames: its movie,
    // track and media headers carry the length, so a player's probe reads it.
    static std::string Mp4(double seconds);
};

} // namespace devserver
