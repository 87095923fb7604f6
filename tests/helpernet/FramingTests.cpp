/*
 * Fixes the byte layout that Encoder writes and Decoder reads: little-endian numbers, and texts
 * preceded by a 16-bit byte count. Data frames put a marker and a 32-bit payload length in front,
 * while ping and pong are bare markers. Both classes throw a ProtocolException rather than go
 * beyond their buffer.
 */
#include "helpernet/rpc/Decoder.h"
#include "helpernet/rpc/Encoder.h"
#include "helpernet/rpc/ProtocolException.h"

#include <gtest/gtest.h>

using namespace ZarvoHelper::Net;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> list)
{
    return std::vector<uint8_t>(list.begin(), list.end());
}

std::vector<uint8_t> Frame(Encoder& e)
{
    auto w = e.Written();
    return std::vector<uint8_t>(w.begin(), w.end());
}

// The data-frame pattern: header room, payload, then the header over it.
template <class F> std::vector<uint8_t> DataFrame(F payload)
{
    Encoder e(10240);
    e.Reset();
    // Six bytes are left free for the marker (2) and the length (4), because the length is known
    // only after the payload is written. The last Seek matters: Written() ends at the current
    // position, so without it the frame would be just the header.
    e.Seek(6);
    payload(e);
    size_t size = e.Position();
    e.Seek(0);
    e.WriteGeneralMarker(static_cast<uint32_t>(size - 6));
    e.Seek(size);
    return Frame(e);
}

} // namespace

TEST(Framing, WorkedByteLayouts)
{
    // The length 0x10 is 16: marker 2, number 2, "Echo" with its count 6, and the quoted "hi" with
    // its count 6. The header is not included.
    auto request = DataFrame([](Encoder& e) { e.WriteApiRequestMarker(5, "Echo").WriteJson(std::string("hi")); });
    EXPECT_EQ(request, Bytes({0x8C, 0x00, 0x10, 0x00, 0x00, 0x00, 0x97, 0x00, 0x05, 0x00, 0x04, 0x00, 0x45, 0x63,
                              0x68, 0x6F, 0x04, 0x00, 0x22, 0x68, 0x69, 0x22}));
    auto response = DataFrame([](Encoder& e) { e.WriteApiResponseMarker(5).WriteUInt16(0).WriteJson(std::string("hi")); });
    EXPECT_EQ(response, Bytes({0x8C, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x98, 0x00, 0x05, 0x00, 0x00, 0x00, 0x04, 0x00,
                               0x22, 0x68, 0x69, 0x22}));
    // A null result is sent as the four-letter JSON text, not as an empty string.
    auto none = DataFrame([](Encoder& e) { e.WriteApiResponseMarker(5).WriteUInt16(0).WriteJson(nullptr); });
    EXPECT_EQ(none, Bytes({0x8C, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x98, 0x00, 0x05, 0x00, 0x00, 0x00, 0x04, 0x00,
                           0x6E, 0x75, 0x6C, 0x6C}));
    Encoder pp(4);
    pp.WritePing().WritePong();
    EXPECT_EQ(Frame(pp), Bytes({0x8D, 0x00, 0x8E, 0x00}));
    Encoder empty(2);
    empty.WriteString("");
    EXPECT_EQ(Frame(empty), Bytes({0x00, 0x00}));
}

TEST(Framing, EncoderRefusesWhatDoesNotFit)
{
    Encoder e(5);
    e.WriteUInt16(1);
    // Three bytes are free but four are needed. The text below needs six, its count included.
    EXPECT_THROW(e.WriteUInt32(1), ProtocolException);
    EXPECT_EQ(e.Position(), 2u); // nothing of the refused value was written
    EXPECT_THROW(e.WriteString("abcd"), ProtocolException);
    // There is room for either text, so the refusal comes from the 16-bit count, which ends at
    // 65535.
    Encoder big(70000);
    EXPECT_THROW(big.WriteString(std::string(65536, 'x')), ProtocolException);
    EXPECT_NO_THROW(big.WriteString(std::string(65535, 'x')));
}

TEST(Framing, DecoderStaysInsideItsPayload)
{
    auto payload = Bytes({0x97, 0x00, 0x05, 0x00, 0x04, 0x00, 'E', 'c', 'h', 'o', 0x04, 0x00, '"', 'h', 'i', '"'});
    Decoder d(payload);
    EXPECT_EQ(d.ReadUInt16(), 151);
    EXPECT_EQ(d.ReadUInt16(), 5);
    EXPECT_EQ(d.ReadString(), "Echo");
    EXPECT_EQ(d.ReadJson<std::string>(), "hi");
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_THROW(d.ReadUInt16(), ProtocolException);

    // A text count that runs past the payload is an error, even when more bytes follow in memory.
    auto buffer = Bytes({0x05, 0x00, 'a', 'b', 'c', 'd', 'e'});
    // The view ends after 'b', so only two of the five counted bytes lie within it.
    Decoder shortText(std::span<const uint8_t>(buffer).first(4));
    EXPECT_THROW(shortText.ReadString(), ProtocolException);
    Decoder oneByte(std::span<const uint8_t>(buffer).first(1));
    EXPECT_THROW(oneByte.ReadUInt16(), ProtocolException);

    // Invalid UTF-8 becomes U+FFFD.
    auto bad = Bytes({0x03, 0x00, 'a', 0xFF, 'b'});
    Decoder invalid(bad);
    // The literal is split because 'b' is a hex digit and would otherwise become part of the
    // escape before it.
    EXPECT_EQ(invalid.ReadString(), "a\xEF\xBF\xBD" "b");
}
