/*
 * Builds small image, sound, document and video files in memory and returns them as byte strings.
 * PNG and JPEG go through stb, which fills the string by way of a callback, and Ogg Vorbis goes
 * through libvorbis and libogg; WAV, PDF and MP4 are put together here byte by byte. The methods
 * share no state between calls, so their order does not matter. Bad arguments throw
 * std::invalid_argument before any file bytes are made, and an encoder that reports failure leads
 * to std::runtime_error.
 */
#include "devserver/MediaMaker.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace devserver {

namespace {

// stb may deliver a file in several pieces, so this adds to the string behind context and never
// replaces it.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::vector<uint8_t> Pixels(int width, int height, MediaMaker::Colour colour)
{
    // The limit keeps width * height at 16,777,216 or less, so the int product in the loop cannot
    // overflow.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        throw std::invalid_argument("An image needs a width and height from 1 to 4096");
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b});
    return pixels;
}

// Writes the lowest byte first, as RIFF files need: 8000 in 4 bytes comes out as 40 1f 00 00.
void PutLittle(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Text inside a PDF string: the delimiters and the escape character are escaped, the rest kept
// to printable ASCII.
std::string PdfText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += (c >= 32 && c < 127) ? c : '?';
    }
    return out;
}

} // namespace

MediaMaker::Colour MediaMaker::ParseColour(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        throw std::invalid_argument("A colour is written #rrggbb, not \"" + text + "\"");
    // Reads two hex digits starting at `at`. stoi stops at the first character that is no digit
    // and `used` tells how far it got: "1g" uses one character and is refused.
    auto part = [&](size_t at) {
        size_t used = 0;
        int value = std::stoi(text.substr(at, 2), &used, 16);
        if (used != 2)
            throw std::invalid_argument("A colour is written #rrggbb, not \"" + text + "\"");
        return static_cast<uint8_t>(value);
    };
    // "#ff8000" gives 255, 128, 0. stoi throws an exception of its own when it finds no digit at
    // all; catching logic_error gives the caller the same message in both cases.
    try {
        return {part(1), part(3), part(5)};
    } catch (const std::logic_error&) {
        throw std::invalid_argument("A colour is written #rrggbb, not \"" + text + "\"");
    }
}

std::string MediaMaker::Png(int width, int height, Colour colour)
{
    auto pixels = Pixels(width, height, colour);
    std::string out;
    // The last argument is the row stride: 3 bytes a pixel and no padding between rows.
    if (!stbi_write_png_to_func(Append, &out, width, height, 3, pixels.data(), width * 3))
        throw std::runtime_error("Cannot write a PNG image");
    return out;
}

std::string MediaMaker::Jpeg(int width, int height, Colour colour)
{
    auto pixels = Pixels(width, height, colour);
    std::string out;
    // 90 is the JPEG quality on stb's scale of 1 to 100.
    if (!stbi_write_jpg_to_func(Append, &out, width, height, 3, pixels.data(), 90))
        throw std::runtime_error("Cannot write a JPEG image");
    return out;
}

std::string MediaMaker::Wav(double seconds, double hertz)
{
    // The test is a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(seconds > 0 && seconds <= 10))
        throw std::invalid_argument("A sound lasts more than 0 and at most 10 seconds");
    constexpr uint32_t rate = 8000;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::string out = "RIFF";
    // The RIFF size leaves out the 8 bytes up to and including itself: half a second is 4000
    // samples and 8000 data bytes, so 8036 is written here and the file has 8044 bytes.
    PutLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);       // format chunk size
    PutLittle(out, 1, 2);        // PCM
    PutLittle(out, 1, 2);        // mono
    PutLittle(out, rate, 4);     // sample rate
    PutLittle(out, rate * 2, 4); // byte rate
    PutLittle(out, 2, 2);        // block align
    PutLittle(out, 16, 2);       // bits per sample
    out += "data";
    PutLittle(out, dataBytes, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        double value = std::sin(2 * std::numbers::pi * hertz * i / rate) * 8000;
        // Going through int16_t keeps the two's complement form of negative samples: -1 is written
        // as ff ff. The peak of 8000 stays well inside the 16-bit range.
        PutLittle(out, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xffff, 2);
    }
    return out;
}

namespace {

void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The encoder's state, released on every path out.
struct VorbisEncoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once the comment, dsp, block and stream are initialised. If the encoder setup fails
    // before that, the destructor must clear info alone.
    bool analysing{false};

    VorbisEncoder() { vorbis_info_init(&info); }
    ~VorbisEncoder()
    {
        if (analysing) {
            // Released in the reverse order of the setup; info goes last because the dsp state
            // refers to it.
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            vorbis_comment_clear(&comment);
        }
        vorbis_info_clear(&info);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

} // namespace

std::string MediaMaker::Ogg(double seconds, double hertz)
{
    if (!(seconds > 0 && seconds <= 10))
        throw std::invalid_argument("A sound lasts more than 0 and at most 10 seconds");
    constexpr long rate = 16000;
    const auto samples = static_cast<long>(std::lround(seconds * rate));
    VorbisEncoder enc;
    // 0.1 is the Vorbis quality, near the low end of its scale from -0.1 to 1.
    if (vorbis_encode_init_vbr(&enc.info, 1, rate, 0.1f) != 0)
        throw std::runtime_error("Cannot set up the Ogg Vorbis encoder");
    vorbis_comment_init(&enc.comment);
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    ogg_stream_init(&enc.stream, 1); // one logical stream, so a fixed serial keeps files identical
    enc.analysing = true;

    std::string out;
    ogg_packet header{}, comments{}, codebooks{};
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page{};
    // Flushing closes the page after the three header packets, because Vorbis in Ogg requires the
    // audio to begin on a fresh page.
    while (ogg_stream_flush(&enc.stream, &page) != 0)
        AppendPage(out, page);

    constexpr long chunk = 1024;
    // One more round runs after the last sample, to report 0 samples. For 0.1 seconds there are
    // 1600 samples, written as 1024, 576 and 0; done then becomes 1601 and the loop ends.
    for (long done = 0; done <= samples;) {
        long n = std::min(chunk, samples - done);
        if (n > 0) {
            // The phase is taken from done + i, the position in the whole sound, so the tone runs
            // on without a jump between chunks.
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                buffer[0][i] = static_cast<float>(
                    hertz > 0
                        ? std::sin(2 * std::numbers::pi * hertz * static_cast<double>(done + i) / rate) * 0.25
                        : 0);
        }
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n)); // 0 ends the stream
        done += n > 0 ? n : 1;
        // Takes out whatever the encoder has ready after this chunk: blocks become packets, and
        // packets gather in the stream until pageout has a page to give.
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet{};
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (ogg_stream_pageout(&enc.stream, &page) != 0)
                    AppendPage(out, page);
            }
        }
    }
    // Forces out any packets that pageout has not yet put on a page.
    while (ogg_stream_flush(&enc.stream, &page) != 0)
        AppendPage(out, page);
    return out;
}

std::string MediaMaker::Pdf(const std::string& title, const std::vector<std::string>& lines)
{
    return Pdf(std::vector<PdfPage>{{title, lines}});
}

std::string MediaMaker::Pdf(const std::vector<PdfPage>& pages)
{
    if (pages.empty())
        throw std::invalid_argument("a document has at least one page");
    // Objects: 1 catalog, 2 page tree, 3 font, then a page and its contents for each page.
    std::string kids;
    // Page i is object 4 + 2i and its contents object 5 + 2i, so two pages give "4 0 R 6 0 R". The
    // order of the push_back calls below must keep to these numbers.
    for (size_t i = 0; i < pages.size(); ++i)
        kids += (i ? " " : "") + std::to_string(4 + 2 * i) + " 0 R";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string stream = "BT /F1 18 Tf 56 780 Td (" + PdfText(pages[i].title) + ") Tj ET\n";
        // Lines go down 18 units at a time and are not wrapped. The 42nd sits at 12, the last
        // position above the bottom edge.
        int y = 750;
        for (const auto& line : pages[i].lines) {
            stream += "BT /F1 12 Tf 56 " + std::to_string(y) + " Td (" + PdfText(line) + ") Tj ET\n";
            y -= 18;
        }
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R "
            ">> >> /Contents " +
            std::to_string(5 + 2 * i) + " 0 R >>");
        // The length counts the stream's closing newline, so it is taken after the last line was
        // added.
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
                          "endstream");
    }
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The cross-reference table finds objects by their byte offset in the file, so the offset
        // is noted just before the object is written.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    // The count is one higher than the number of objects because entry 0 heads the free list: two
    // pages make 7 objects and 8 entries.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        // A cross-reference entry must be exactly 20 bytes, hence the space before the newline;
        // the 21st holds the terminating zero.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

namespace {

// MP4 numbers have their highest byte first, the reverse of PutLittle: 0x200 in 4 bytes is 00 00
// 02 00.
void Put(std::string& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The size includes the 8 bytes of size and type, so an empty payload gives a box of size 8.
std::string Mp4Box(const char* type, const std::string& payload)
{
    std::string box;
    Put(box, payload.size() + 8, 4);
    box.append(type, 4);
    return box + payload;
}

// Version 0 and the flags, then the fields.
std::string FullBox(const char* type, uint32_t flags, const std::string& fields)
{
    std::string payload;
    Put(payload, flags & 0xffffff, 4);
    return Mp4Box(type, payload + fields);
}

std::string UnitMatrix()
{
    // The identity matrix: 0x10000 is 1 in 16.16 fixed point, and the last value is 1 in 2.30.
    std::string m;
    for (uint32_t v : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u})
        Put(m, v, 4);
    return m;
}

} // namespace

std::string MediaMaker::Mp4(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 3600)
        throw std::invalid_argument("A video lasts more than 0 and at most 3600 seconds");
    // Times count in milliseconds: 2.5 seconds is 2500, and the longest video is 3,600,000, which
    // fits 32 bits.
    constexpr uint32_t scale = 1000;
    const auto duration = static_cast<uint32_t>(std::lround(seconds * scale));
    std::string mvhd;
    Put(mvhd, 0, 8); // creation and change times
    Put(mvhd, scale, 4);
    Put(mvhd, duration, 4);
    Put(mvhd, 0x10000, 4); // rate 1.0
    Put(mvhd, 0x100, 2);   // volume 1.0
    Put(mvhd, 0, 10);
    mvhd += UnitMatrix();
    Put(mvhd, 0, 24);
    Put(mvhd, 2, 4); // the next track id
    std::string tkhd;
    Put(tkhd, 0, 8);
    Put(tkhd, 1, 4); // track id
    Put(tkhd, 0, 4);
    Put(tkhd, duration, 4);
    Put(tkhd, 0, 16); // reserved, layer, group, volume (none for video), reserved
    tkhd += UnitMatrix();
    // Width and height are 16.16 fixed point too, hence the shift.
    Put(tkhd, 16u << 16, 4); // 16 x 16
    Put(tkhd, 16u << 16, 4);
    std::string mdhd;
    Put(mdhd, 0, 8);
    Put(mdhd, scale, 4);
    Put(mdhd, duration, 4);
    // Three letters of five bits each, with a as 1: 21, 14 and 4 pack into 0x55c4.
    Put(mdhd, 0x55c4, 2); // "und"
    Put(mdhd, 0, 2);
    std::string hdlr;
    Put(hdlr, 0, 4);
    hdlr += "vide";
    Put(hdlr, 0, 12);
    hdlr += std::string("VideoHandler") + '\0';
    std::string dref;
    Put(dref, 1, 4);
    dref += FullBox("url ", 1, ""); // the data is in this file
    // An entry count of 0, shared by the sample tables that have no entries.
    std::string empty;
    Put(empty, 0, 4);
    // This table starts with a common sample size and then the count, so it needs 8 bytes where
    // the others need 4.
    std::string sizes;
    Put(sizes, 0, 8);
    const std::string stbl =
        Mp4Box("stbl", FullBox("stsd", 0, empty) + FullBox("stts", 0, empty) + FullBox("stsc", 0, empty) +
                           FullBox("stsz", 0, sizes) + FullBox("stco", 0, empty));
    std::string vmhd;
    Put(vmhd, 0, 8);
    const std::string minf =
        Mp4Box("minf", FullBox("vmhd", 1, vmhd) + Mp4Box("dinf", FullBox("dref", 0, dref)) + stbl);
    // Track header flags 3 mean that the track is enabled and used in the movie.
    const std::string trak =
        Mp4Box("trak", FullBox("tkhd", 3, tkhd) +
                           Mp4Box("mdia", FullBox("mdhd", 0, mdhd) + FullBox("hdlr", 0, hdlr) + minf));
    std::string ftyp = "isom";
    Put(ftyp, 0x200, 4);
    ftyp += "isomiso2mp41";
    // The (empty) media data before the movie, as a camera writes it: a reader must skip it.
    return Mp4Box("ftyp", ftyp) + Mp4Box("mdat", "") + Mp4Box("moov", FullBox("mvhd", 0, mvhd) + trak);
}

} // namespace devserver
