/*
 * Wraps an encoded record in a header, checks and removes that header on reading, and routes the
 * bytes to and from the disk. Unframe reads the fields in the order Frame wrote them, and
 * CheckDepth walks the payload before Decode builds a tree from it. While a WriteBehind is
 * current, saves are handed to it and can be read back or flushed there; otherwise they go
 * straight to the file.
 */
#include "platform/serialize/ObjectGraphSerializer.h"

#include "platform/files/WriteBehind.h"

#include <array>
#include <cstring>

namespace platform {

namespace {

// "ZARVOSER", version (u32), name length (u16), name, payload length (u64), CRC-32 (u32), payload.
constexpr char Magic[8] = {'Z', 'A', 'R', 'V', 'O', 'S', 'E', 'R'};

// Table-driven CRC-32, lowest bit first: each byte picks a table entry through the low byte of the
// running value, and the rest shifts down by eight. The text 123456789 gives CBF43926, and empty
// input gives 0.
uint32_t Crc32(std::span<const uint8_t> data)
{
    // Built on the first call. The language runs this initialisation once even when several
    // threads arrive together.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : data)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Writes the lowest byte first on any host: 0x0102 with size 2 becomes 02 01. Bytes of the value
// above `size` are dropped.
void PutLE(Bytes& out, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// On success `in` moves past the bytes read, so calls in a row read successive fields. On failure
// neither `in` nor `value` is touched, so the caller must not use `value`.
bool GetLE(std::span<const uint8_t>& in, int size, uint64_t& value)
{
    if (in.size() < static_cast<size_t>(size))
        return false;
    value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<uint64_t>(in[static_cast<size_t>(i)]) << (8 * i);
    in = in.subspan(static_cast<size_t>(size));
    return true;
}

// Counts nesting while the decoder walks the payload; refusing a level stops the walk there, before
// the decoder goes one call deeper.
class DepthLimit {
public:
    using json = nlohmann::json;

    explicit DepthLimit(size_t maxDepth) : _maxDepth(maxDepth) {}

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(size_t) { return Enter(); }
    bool key(json::string_t&) { return true; }
    bool end_object() { return Leave(); }
    bool start_array(size_t) { return Enter(); }
    bool end_array() { return Leave(); }
    // Malformed input ends the walk without setting the too-deep flag.
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool tooDeep() const { return _tooDeep; }

private:
    bool Enter()
    {
        // The root counts as level 1, so with a limit of 256 the 257th nested start is the one
        // refused.
        if (++_depth <= _maxDepth)
            return true;
        _tooDeep = true;
        return false;
    }
    bool Leave()
    {
        // An end follows only a start that was let in, so the count cannot drop below zero.
        --_depth;
        return true;
    }

    size_t _maxDepth;
    size_t _depth{0};
    bool _tooDeep{false};
};

} // namespace

Status ObjectGraphSerializer::CheckDepth(std::span<const uint8_t> payload)
{
    DepthLimit limit(MaxDepth);
    // The result is left unused because false can also mean malformed CBOR. Such a payload passes
    // here, and Decode then reports it as damaged.
    nlohmann::json::sax_parse(payload.begin(), payload.end(), &limit, nlohmann::json::input_format_t::cbor,
                              true);
    if (limit.tooDeep())
        return Status::Fail("payload nests deeper than " + std::to_string(MaxDepth) + " levels");
    return Status::Ok();
}

// A 6-byte name and a 100-byte payload give 8+4+2+6+8+4 = 32 bytes of header and 132 in all. The
// checksum covers the payload alone. A change to this layout needs the same change in Unframe.
Bytes ObjectGraphSerializer::Frame(std::string_view rootName, const std::vector<uint8_t>& payload)
{
    Bytes out(Magic, Magic + sizeof Magic);
    PutLE(out, FormatVersion, 4);
    PutLE(out, rootName.size(), 2);
    out.insert(out.end(), rootName.begin(), rootName.end());
    PutLE(out, payload.size(), 8);
    PutLE(out, Crc32(payload), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// On success `payload` is a view into the caller's bytes, which must outlive it; on failure it is
// left as it was.
Status ObjectGraphSerializer::Unframe(std::span<const uint8_t> in, std::string_view rootName,
                                      std::span<const uint8_t>& payload)
{
    if (in.size() < sizeof Magic || std::memcmp(in.data(), Magic, sizeof Magic) != 0)
        return Status::Fail("not a cache file");
    in = in.subspan(sizeof Magic);
    uint64_t version, nameLength, size, crc;
    if (!GetLE(in, 4, version))
        return Status::Fail("truncated header");
    // Any other version is refused, older ones included, before the fields behind it are
    // interpreted.
    if (version != FormatVersion)
        return Status::Fail("cache format " + std::to_string(version) + " is not " +
                            std::to_string(FormatVersion));
    // The length is held against the bytes that remain, so the view and the subspan below stay
    // inside the input.
    if (!GetLE(in, 2, nameLength) || in.size() < nameLength)
        return Status::Fail("truncated header");
    std::string_view name{reinterpret_cast<const char*>(in.data()), nameLength};
    if (name != rootName)
        return Status::Fail("holds " + std::string{name} + ", not " + std::string{rootName});
    in = in.subspan(nameLength);
    if (!GetLE(in, 8, size) || !GetLE(in, 4, crc))
        return Status::Fail("truncated header");
    // The sizes must match exactly, so extra bytes after the payload are refused just like missing
    // ones.
    if (in.size() != size)
        return Status::Fail("payload is " + std::to_string(in.size()) + " bytes, expected " +
                            std::to_string(size));
    if (Crc32(in) != crc)
        return Status::Fail("checksum mismatch");
    payload = in;
    return Status::Ok();
}

Status ObjectGraphSerializer::WriteFile(std::string_view path, const Bytes& bytes)
{
    return File::WriteAtomicCreatingFolder(path, bytes);
}

// With a writer, Ok means only that the bytes were handed over, and a later disk failure does not
// show in this result. Without one the write happens here, and its failure is both logged and
// returned.
Status ObjectGraphSerializer::KeepFile(std::string_view path, Bytes bytes, std::string failure)
{
    if (auto* writer = WriteBehind::Current()) {
        writer->Write(std::string{path}, std::make_shared<const Bytes>(std::move(bytes)), std::move(failure));
        return Status::Ok();
    }
    // The bytes are still intact here, as the branch that moves them away has returned.
    auto status = WriteFile(path, bytes);
    if (!status)
        engine::Debug::LogError(failure + status.error());
    return status;
}

// Callers take null to mean that the file on disk is the one to read.
std::shared_ptr<const Bytes> ObjectGraphSerializer::PendingBytes(std::string_view path)
{
    auto* writer = WriteBehind::Current();
    return writer ? writer->Pending(path) : nullptr;
}

Status ObjectGraphSerializer::FlushFile(std::string_view path)
{
    auto* writer = WriteBehind::Current();
    // Without a writer, KeepFile has already written the file before returning, so there is
    // nothing to wait for.
    return writer ? writer->Flush(path) : Status::Ok();
}

bool ObjectGraphSerializer::Exists(std::string_view path)
{
    // A first save that is still waiting may have no file yet, so the disk alone could wrongly
    // answer no.
    return PendingBytes(path) || File::Exists(path);
}

} // namespace platform
