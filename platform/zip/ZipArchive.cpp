/*
 * Reads zip archives through libzip and unpacks them to disk under limits on entry count and total
 * size. Opening loads the directory into two parallel lists that share the archive's index, one
 * public and one with the details the faster decryption route needs. Extraction walks those lists
 * and pulls each entry through ReadEntry, which tries its own cipher and inflate code first and
 * falls back to libzip. Both routes fill the same member buffers, so one archive object serves one
 * read at a time. The two folder operations extract into a fresh sibling folder first and touch
 * the real one only after that succeeds.
 */
#include "platform/zip/ZipArchive.h"

#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/files/StaleTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace platform {

namespace {

// zip_open reports only a number, so a temporary error object is built to turn it into text. The
// text is copied before zip_error_fini, because the object owns the string it hands out.
std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// An entry's compressed size counts these bytes too: a stored size of 112 means 100 bytes of real
// data after the header.
constexpr size_t kPkwareHeaderBytes = 12;

// The CRC-32 table of the traditional cipher's key update, one lookup per byte.
struct CrcTable {
    uint32_t entries[256]{};
    constexpr CrcTable()
    {
        // Each index goes through eight shift steps, with the polynomial mixed in when the lowest
        // bit falls out. For n = 128 seven plain shifts leave 1, and the eighth gives 0xedb88320.
        // The constexpr constructor lets the table be built at compile time.
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};
constexpr CrcTable kCrc;

// The running state of the cipher. It depends on every byte seen so far, so the password, the 12
// header bytes and then the data must go through one object in exactly that order; a skipped or
// repeated byte garbles what follows.
struct PkwareKeys {
    uint32_t k0{0x12345678u};
    uint32_t k1{0x23456789u};
    uint32_t k2{0x34567890u};

    static uint32_t Crc(uint32_t crc, uint8_t byte) { return kCrc.entries[(crc ^ byte) & 0xff] ^ (crc >> 8); }
    void Update(uint8_t plain)
    {
        // The order matters: k1 takes the low byte of the new k0, and k2 the top byte of the new
        // k1. Unsigned wrap-around at 32 bits is part of the cipher.
        k0 = Crc(k0, plain);
        k1 = (k1 + (k0 & 0xff)) * 134775813u + 1;
        k2 = Crc(k2, static_cast<uint8_t>(k1 >> 24));
    }
    void Decrypt(uint8_t* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            // Keeping 16 bits means the product below fits in 32 bits. With the starting k2, t is
            // 0x7892, t * (t ^ 1) is 952740822, and the second-lowest byte of that, 0xab, is the
            // mask for the data byte.
            uint32_t t = (k2 | 2) & 0xffff;
            uint8_t plain = data[i] ^ static_cast<uint8_t>((t * (t ^ 1)) >> 8);
            // The keys advance on the plain byte, not the encrypted one, so this has to come after
            // the XOR.
            Update(plain);
            data[i] = plain;
        }
    }
};

// The high byte of an entry's time in the old date format, which makers check instead of the CRC
// when they write the CRC after the data.
uint8_t DosTimeCheckByte(int64_t mtime)
{
    std::time_t t = static_cast<std::time_t>(mtime);
    std::tm local{};
    if (!::localtime_r(&t, &local))
        return 0;
    // Hours sit in bits 11 to 15, minutes in 5 to 10 and halved seconds in 0 to 4. For 13:45:30
    // that is 26624 + 1440 + 15 = 28079, whose high byte is 109; only the hour and the upper
    // minute bits reach the result.
    unsigned dosTime = (static_cast<unsigned>(local.tm_hour) << 11) |
                       (static_cast<unsigned>(local.tm_min) << 5) |
                       (static_cast<unsigned>(local.tm_sec) >> 1);
    return static_cast<uint8_t>(dosTime >> 8);
}

} // namespace

ZipArchive::ZipArchive(zip* archive) : _archive{archive} {}

ZipArchive::~ZipArchive()
{
    // Discarding closes the archive without writing anything. It happens before the members are
    // destroyed, so a memory source can still reach _buffer here.
    if (_archive)
        zip_discard(_archive);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(std::string_view path, std::string_view password,
                                                 std::string* error)
{
    int code = 0;
    zip* archive = zip_open(std::string{path}.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        if (error)
            *error = "Cannot open the archive '" + std::string{path} + "': " + ErrorText(code);
        return nullptr;
    }
    // From here the object owns the handle, so each early return below also closes the archive.
    std::unique_ptr<ZipArchive> result{new ZipArchive{archive}};
    // The password is kept twice: libzip gets it for its own decryption, and _password feeds the
    // key setup in ReadTraditional. An empty password counts as none, which also turns off the
    // refusal of unencrypted files in ExtractTo.
    if (!password.empty() && zip_set_default_password(archive, std::string{password}.c_str()) != 0) {
        if (error)
            *error = "Cannot set the archive password";
        return nullptr;
    }
    result->_passwordSet = !password.empty();
    result->_password = std::string{password};
    // The file size is the base of the expansion limit. If stat fails it stays 0, and with a ratio
    // set ExtractTo then allows no content bytes at all.
    struct stat st {};
    if (::stat(std::string{path}.c_str(), &st) == 0)
        result->_archiveBytes = static_cast<uint64_t>(st.st_size);
    if (auto status = result->ReadEntries(); !status) {
        if (error)
            *error = status.error();
        return nullptr;
    }
    return result;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenBuffer(std::span<const uint8_t> bytes, std::string* error)
{
    // libzip is told not to take over the memory (the 0 passed as its free flag) and does not copy
    // it, so this copy has to live as long as the archive.
    std::vector<uint8_t> buffer{bytes.begin(), bytes.end()};
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(buffer.data(), buffer.size(), 0, &zipError);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (!archive) {
        if (error)
            *error = std::string{"Cannot open the archive: "} + zip_error_strerror(&zipError);
        // zip_open_from_source takes over the source only when it succeeds; after a failure it
        // must still be freed here.
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip_error_fini(&zipError);
    std::unique_ptr<ZipArchive> result{new ZipArchive{archive}};
    result->_buffer = std::move(buffer); // the source reads from it; moving keeps the same storage
    result->_archiveBytes = result->_buffer.size();
    if (auto status = result->ReadEntries(); !status) {
        if (error)
            *error = status.error();
        return nullptr;
    }
    return result;
}

// Fills _entries and _raw in step, so that position i in both is index i in the archive. ReadEntry
// passes the same index to libzip, so neither list may be sorted or filtered afterwards.
Status ZipArchive::ReadEntries()
{
    zip_int64_t count = zip_get_num_entries(_archive, 0);
    if (count < 0)
        return Status::Fail("Cannot list the archive");
    _entries.reserve(static_cast<size_t>(count));
    _raw.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0 || !st.name)
            return Status::Fail("Cannot read the archive entry " + std::to_string(i));
        Entry entry;
        // A NUL inside a stored name ends it here, which can only shorten the path.
        const char* raw = zip_get_name(_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        entry.fullName = raw ? raw : "";
        entry.isDirectory = !entry.fullName.empty() && entry.fullName.back() == '/';
        entry.directoryName = Path::GetDirectoryName(entry.fullName);
        entry.fileName = Path::GetFileName(entry.fullName);
        // An unknown size counts as 0, so ExtractTo fails such an entry as soon as it yields a
        // byte.
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.isEncrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // On Unix the upper 16 bits hold the file mode: attributes of 0xa1ff0000 give mode 0xa1ff,
        // whose type bits 0xa000 mean a symbolic link. For other systems the bits are not read as
        // a mode and the entry counts as no link.
        if (zip_file_get_external_attributes(_archive, static_cast<zip_uint64_t>(i), 0, &opsys,
                                             &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX)
            entry.isSymlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
        RawEntry details;
        details.encryption = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ? st.encryption_method : 0;
        // An unknown method becomes -1, which matches neither stored nor deflated, so
        // ReadTraditional leaves the entry to libzip.
        details.compression = (st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : -1;
        details.crcValid = (st.valid & ZIP_STAT_CRC) != 0;
        details.crc = details.crcValid ? st.crc : 0;
        details.mtime = (st.valid & ZIP_STAT_MTIME) ? static_cast<int64_t>(st.mtime) : 0;
        details.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        _entries.push_back(std::move(entry));
        _raw.push_back(details);
    }
    return Status::Ok();
}

Status ZipArchive::ReadEntry(size_t index, const std::function<Status(std::span<const uint8_t>)>& sink)
{
    if (index >= _entries.size())
        return Status::Fail("No archive entry " + std::to_string(index));
    // Any status from the fast route is final, even a failure, since blocks may already have
    // reached the sink. Only an empty result, given before the first block, lets libzip start the
    // entry over.
    if (auto fast = ReadTraditional(index, sink))
        return *fast;
    const auto& name = _entries[index].fullName;
    zip_file_t* file = zip_fopen_index(_archive, index, 0);
    if (!file)
        return Status::Fail("Cannot open the archive entry '" + name +
                            "': " + zip_error_strerror(zip_get_error(_archive)));
    _block.resize(BlockSize);
    uint8_t* block = _block.data();
    Status result = Status::Ok();
    for (;;) {
        zip_int64_t n = zip_fread(file, block, BlockSize);
        if (n < 0) {
            result = Status::Fail("Cannot read the archive entry '" + name +
                                  "': " + zip_error_strerror(zip_file_get_error(file)));
            break;
        }
        if (n == 0)
            break;
        // The sink sees a view of _block that the next read overwrites, so it must use or copy the
        // bytes before it returns.
        if (auto status = sink({block, static_cast<size_t>(n)}); !status) {
            result = status;
            break;
        }
    }
    zip_fclose(file);
    return result;
}

std::optional<Status> ZipArchive::ReadTraditional(size_t index,
                                                  const std::function<Status(std::span<const uint8_t>)>& sink)
{
    const RawEntry& raw = _raw[index];
    const bool deflated = raw.compression == ZIP_CM_DEFLATE;
    if (!_passwordSet || raw.encryption != ZIP_EM_TRAD_PKWARE || !raw.crcValid ||
        raw.compressedSize < kPkwareHeaderBytes || !(deflated || raw.compression == ZIP_CM_STORE))
        return std::nullopt;
    // With this flag libzip hands out the bytes as they are stored, still encrypted and
    // compressed.
    zip_file_t* file = zip_fopen_index(_archive, index, ZIP_FL_ENCRYPTED);
    if (!file)
        return std::nullopt;
    struct Closer {
        zip_file_t* file;
        z_stream* stream{nullptr};
        ~Closer()
        {
            if (stream)
                inflateEnd(stream);
            zip_fclose(file);
        }
    } closer{file};

    const std::string& name = _entries[index].fullName;
    auto fail = [&](std::string_view why) {
        return Status::Fail("Cannot read the archive entry '" + name + "': " + std::string{why});
    };
    uint8_t header[kPkwareHeaderBytes];
    size_t got = 0;
    while (got < sizeof header) {
        zip_int64_t n = zip_fread(file, header + got, sizeof header - got);
        if (n <= 0)
            return std::nullopt;
        got += static_cast<size_t>(n);
    }
    PkwareKeys keys;
    for (char c : _password)
        keys.Update(static_cast<uint8_t>(c));
    // The header's content is dropped apart from its last byte, but decrypting it also moves the
    // keys to where the data begins.
    keys.Decrypt(header, sizeof header);
    const uint8_t check = header[kPkwareHeaderBytes - 1];
    // The last header byte should equal the top byte of the CRC, 0x9a for a CRC of 0x9a3c1122, or
    // the time byte. One byte is a weak test: a wrong password can pass by chance and then shows
    // up as an inflate or CRC error.
    if (check != static_cast<uint8_t>(raw.crc >> 24) && check != DosTimeCheckByte(raw.mtime))
        return std::nullopt;

    z_stream stream{};
    if (deflated) {
        // Negative window bits select raw deflate, because zip entries carry no zlib header or
        // trailer.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return fail("Cannot start inflating");
        closer.stream = &stream;
    }
    _block.resize(BlockSize);
    _out.resize(BlockSize);
    uLong crc = crc32(0L, Z_NULL, 0);
    bool ended = !deflated;
    // Exactly the entry's stored bytes: libzip checks a stored entry's raw bytes against the CRC
    // of the plain ones when a read reaches their end.
    uint64_t left = raw.compressedSize - kPkwareHeaderBytes;
    while (left > 0) {
        zip_int64_t n = zip_fread(file, _block.data(), std::min<uint64_t>(BlockSize, left));
        if (n < 0)
            return fail(zip_error_strerror(zip_file_get_error(file)));
        if (n == 0)
            return fail("Premature end of data");
        left -= static_cast<uint64_t>(n);
        keys.Decrypt(_block.data(), static_cast<size_t>(n));
        if (!deflated) {
            crc = crc32(crc, _block.data(), static_cast<uInt>(n));
            if (auto status = sink({_block.data(), static_cast<size_t>(n)}); !status)
                return status;
            continue;
        }
        if (ended)
            continue; // bytes past the end of the deflated data are not content
        stream.next_in = _block.data();
        stream.avail_in = static_cast<uInt>(n);
        // One input block can unpack to many output blocks, so inflate runs until the input is
        // used up, and each round's output goes out before _out is filled again.
        while (stream.avail_in > 0 && !ended) {
            stream.next_out = _out.data();
            stream.avail_out = static_cast<uInt>(_out.size());
            int code = inflate(&stream, Z_NO_FLUSH);
            if (code != Z_OK && code != Z_STREAM_END)
                return fail("Zlib error: " + std::string{stream.msg ? stream.msg : "damaged data"});
            ended = code == Z_STREAM_END;
            size_t produced = _out.size() - stream.avail_out;
            if (produced > 0) {
                crc = crc32(crc, _out.data(), static_cast<uInt>(produced));
                if (auto status = sink({_out.data(), produced}); !status)
                    return status;
            }
            if (code == Z_OK && produced == 0 && stream.avail_in > 0)
                return fail("Zlib error: no progress");
        }
    }
    if (deflated) {
        // Output the inflater still holds once all input is in.
        while (!ended) {
            stream.next_in = nullptr;
            stream.avail_in = 0;
            stream.next_out = _out.data();
            stream.avail_out = static_cast<uInt>(_out.size());
            // Z_FINISH without input drains what is pending. A round that yields bytes is followed
            // by another; one that yields none before the end marker means the data was cut short.
            int code = inflate(&stream, Z_FINISH);
            size_t produced = _out.size() - stream.avail_out;
            if (produced > 0) {
                crc = crc32(crc, _out.data(), static_cast<uInt>(produced));
                if (auto status = sink({_out.data(), produced}); !status)
                    return status;
            }
            if (code == Z_STREAM_END)
                ended = true;
            else if (produced == 0)
                return fail("Premature end of data");
        }
    }
    // The check covers the plain bytes and can come only after the sink has had all of them, so a
    // caller must not rely on the output until the status is good.
    if (static_cast<uint32_t>(crc) != raw.crc)
        return fail("CRC error");
    return Status::Ok();
}

ZipArchive::ExtractResult ZipArchive::ExtractTo(std::string_view folder, const ExtractOptions& options)
{
    ExtractResult result;
    if (_entries.size() > options.maxEntries) {
        result.status = Status::Fail("The archive has " + std::to_string(_entries.size()) +
                                     " entries, more than " + std::to_string(options.maxEntries));
        return result;
    }
    // The smaller of the two caps holds; the ratio is counted in 128-bit arithmetic's stead by
    // dividing, so no product can overflow.
    uint64_t limit = options.maxTotalBytes;
    // With the default caps, an archive of 1,000,000 bytes may unpack to 100,000,000, while one of
    // 20,000,000 stays at 1 GiB because the division gives 10,737,418.
    if (options.maxExpansionRatio > 0 && _archiveBytes <= limit / options.maxExpansionRatio)
        limit = _archiveBytes * options.maxExpansionRatio;
    uint64_t declared = 0;
    // Each size is cut to just over the limit, so a single absurd claim is enough to fail the
    // check but cannot wrap the sum back to a small number.
    for (auto& entry : _entries)
        declared += std::min<uint64_t>(entry.size, limit + 1);
    if (declared > limit) {
        result.status = Status::Fail("The archive unpacks to more than " + std::to_string(limit) +
                                     " bytes, the most its size allows");
        return result;
    }
    if (auto status = Directory::Create(folder); !status) {
        result.status = status;
        return result;
    }

    uint64_t total = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (options.cancelled && options.cancelled->load()) {
            result.status = Status::Fail("The extraction was cancelled");
            return result;
        }
        const auto& entry = _entries[i];
        // A password promises encrypted content: an entry in the clear was not put there by the
        // content's maker.
        if (entry.isSymlink || (_passwordSet && !entry.isDirectory && !entry.isEncrypted)) {
            result.refused.push_back(entry.fullName);
            continue;
        }
        std::optional<std::string> target;
        // Flattening drops folder entries without listing them as refused. Files that share a last
        // name get the same target, so the later one replaces the earlier and the path appears
        // twice in the written list.
        if (options.flatten) {
            if (entry.isDirectory)
                continue;
            target = Path::JoinComponent(folder, entry.fileName);
        } else {
            target = Path::JoinContained(folder, entry.fullName);
        }
        if (!target) {
            result.refused.push_back(entry.fullName);
            continue;
        }
        if (entry.isDirectory) {
            if (auto status = Directory::Create(*target); !status) {
                result.status = status;
                return result;
            }
            continue;
        }
        // Archives need not hold entries for their folders, so a file's parent may still be
        // missing here.
        if (auto parent = Path::GetDirectoryName(*target); !Directory::Exists(parent)) {
            if (auto status = Directory::Create(parent); !status) {
                result.status = status;
                return result;
            }
        }
        // The temporary file lies beside its target, so the rename below stays within one folder
        // and replaces an older file in one step. mkostemp writes the unique name into this
        // string, and the later rename and unlink depend on it.
        std::string temp = *target;
        temp.append(StaleTemporaries::kExtraction).append(StaleTemporaries::kUniqueSuffix);
        int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            result.status = Status::Fail("Cannot create '" + *target + "': " + std::strerror(errno));
            return result;
        }
        ::fchmod(fd, 0644);
        uint64_t entryBytes = 0;
        auto status = ReadEntry(i, [&](std::span<const uint8_t> block) {
            // Counting comes before writing, so a block that breaks a limit never reaches the
            // disk. The total runs on across entries, while entryBytes starts again for each.
            entryBytes += block.size();
            total += block.size();
            // The sizes in the directory may lie; count what really comes out.
            if (entryBytes > entry.size || total > limit)
                return Status::Fail("The archive entry '" + entry.fullName + "' is larger than it claims");
            const uint8_t* data = block.data();
            size_t left = block.size();
            while (left > 0) {
                // A write may take only part of the block, so the loop moves on by what was
                // accepted and retries when a signal interrupts it.
                ssize_t n = ::write(fd, data, left);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return Status::Fail("Cannot write '" + *target + "': " + std::strerror(errno));
                data += n;
                left -= static_cast<size_t>(n);
            }
            return Status::Ok();
        });
        // The disk starts on this entry while the next one extracts (it does not wait).
        if (status)
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        // The descriptor is closed whatever happened before, but a close error is reported only if
        // nothing failed earlier, so the first cause is kept.
        if (::close(fd) != 0 && status)
            status = Status::Fail("Cannot write '" + *target + "': " + std::strerror(errno));
        if (status && ::rename(temp.c_str(), target->c_str()) != 0)
            status = Status::Fail("Cannot replace '" + *target + "': " + std::strerror(errno));
        if (!status) {
            ::unlink(temp.c_str());
            result.status = status;
            return result;
        }
        result.written.push_back(*target);
    }
    if (result.written.empty())
        result.status = Status::Fail(result.refused.empty() ? "The archive holds no file"
                                                            : "Every file of the archive was refused");
    return result;
}

Status ZipArchive::MakeFreshSibling(std::string_view folder, std::string& target, std::string& fresh)
{
    target = std::string{folder};
    // Without this, a folder given as "/data/media/" would get its sibling's suffix after the
    // slash, inside the folder instead of beside it. The size test keeps "/" itself.
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (auto parent = Path::GetDirectoryName(target); !parent.empty() && !Directory::Exists(parent)) {
        if (auto status = Directory::Create(parent); !status)
            return status;
    }
    fresh = target;
    fresh.append(StaleTemporaries::kExtraction).append(StaleTemporaries::kUniqueSuffix);
    if (!::mkdtemp(fresh.data()))
        return Status::Fail("Cannot create a folder beside '" + target + "': " + std::strerror(errno));
    return Status::Ok();
}

ZipArchive::ExtractResult ZipArchive::ReplaceFolderWith(std::string_view folder,
                                                        const ExtractOptions& options)
{
    ExtractResult result;
    std::string target;
    std::string fresh;
    if (auto status = MakeFreshSibling(folder, target, fresh); !status) {
        result.status = status;
        return result;
    }
    std::error_code error;
    result = ExtractTo(fresh, options);
    if (!result.status) {
        std::filesystem::remove_all(fresh, error);
        return result;
    }
    // The old folder steps aside first, so the new one never lands inside it.
    // Named apart from the fresh folder, so that after a kill between the two renames the start
    // knows which one to put back.
    std::string old = target;
    old.append(StaleTemporaries::kSteppedAside).append(StaleTemporaries::kUniqueSuffix);
    const bool hadOld = std::filesystem::exists(target, error);
    if (hadOld) {
        // mkdtemp claims a unique name for the old folder.
        const bool madeOld = ::mkdtemp(old.data()) != nullptr;
        // rename() replaces the empty folder just made with the old one.
        if (!madeOld || ::rename(target.c_str(), old.c_str()) != 0) {
            result.status = Status::Fail("Cannot move '" + target + "' aside: " + std::strerror(errno));
            std::filesystem::remove_all(fresh, error);
            if (madeOld)
                std::filesystem::remove_all(old, error);
            return result;
        }
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        result.status = Status::Fail("Cannot put '" + target + "' in place: " + std::strerror(errno));
        // The old folder goes back under its name, so a failed swap does not leave the place
        // empty.
        if (hadOld)
            ::rename(old.c_str(), target.c_str());
        std::filesystem::remove_all(fresh, error);
        return result;
    }
    if (hadOld)
        std::filesystem::remove_all(old, error);
    // Swaps the prefix of each path: with target "/m/a" and fresh "/m/aXYZ", "/m/aXYZ/b.txt"
    // becomes "/m/a/b.txt".
    for (std::string& path : result.written)
        path = target + path.substr(fresh.size());
    return result;
}

ZipArchive::ExtractResult ZipArchive::MergeIntoFolder(std::string_view folder, const ExtractOptions& options)
{
    ExtractResult result;
    std::string target;
    std::string fresh;
    if (auto status = MakeFreshSibling(folder, target, fresh); !status) {
        result.status = status;
        return result;
    }
    std::error_code error;
    result = ExtractTo(fresh, options);
    // The shared folder is made only after a complete extraction, so a failed one does not leave a
    // new empty folder behind.
    if (result.status)
        result.status = Directory::Create(target);
    if (!result.status) {
        std::filesystem::remove_all(fresh, error);
        return result;
    }
    // Folder entries exist in the fresh folder only; their counterparts are made as files move. A
    // name stored twice came out once, as its last copy.
    std::set<std::string> seen;
    // Keeps the first mention of each path. A second one would make the rename below look for a
    // file that has already moved.
    std::erase_if(result.written, [&](const std::string& path) { return !seen.insert(path).second; });
    for (std::string& path : result.written) {
        std::string moved = target + path.substr(fresh.size());
        if (auto parent = Path::GetDirectoryName(moved); !Directory::Exists(parent)) {
            if (auto status = Directory::Create(parent); !status) {
                result.status = status;
                break;
            }
        }
        // Each file is replaced in one step, but the merge as a whole is not: after a failure the
        // files already moved stay in the shared folder.
        if (::rename(path.c_str(), moved.c_str()) != 0) {
            result.status = Status::Fail("Cannot put '" + moved + "' in place: " + std::strerror(errno));
            break;
        }
        path = std::move(moved);
    }
    // Folder entries that hold no file still appear in the shared folder.
    if (result.status) {
        // The files have moved out by now, so the walk finds the folders left behind and creates
        // the same ones under the target.
        for (auto it = std::filesystem::recursive_directory_iterator(fresh, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_directory(error) || it->is_symlink(error))
                continue;
            std::string moved = target + it->path().string().substr(fresh.size());
            if (auto status = Directory::Create(moved); !status) {
                result.status = status;
                break;
            }
        }
    }
    std::filesystem::remove_all(fresh, error);
    return result;
}

} // namespace platform
