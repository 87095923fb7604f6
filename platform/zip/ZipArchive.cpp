#include "platform/zip/ZipArchive.h"

#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/files/StaleTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace platform {

namespace {

std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

ZipArchive::ZipArchive(zip* archive) : _archive{archive} {}

ZipArchive::~ZipArchive()
{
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
    std::unique_ptr<ZipArchive> result{new ZipArchive{archive}};
    if (!password.empty() && zip_set_default_password(archive, std::string{password}.c_str()) != 0) {
        if (error)
            *error = "Cannot set the archive password";
        return nullptr;
    }
    result->_passwordSet = !password.empty();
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
    std::vector<uint8_t> buffer{bytes.begin(), bytes.end()};
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(buffer.data(), buffer.size(), 0, &zipError);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (!archive) {
        if (error)
            *error = std::string{"Cannot open the archive: "} + zip_error_strerror(&zipError);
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

Status ZipArchive::ReadEntries()
{
    zip_int64_t count = zip_get_num_entries(_archive, 0);
    if (count < 0)
        return Status::Fail("Cannot list the archive");
    _entries.reserve(static_cast<size_t>(count));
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
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.isEncrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(_archive, static_cast<zip_uint64_t>(i), 0, &opsys,
                                             &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX)
            entry.isSymlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
        _entries.push_back(std::move(entry));
    }
    return Status::Ok();
}

Status ZipArchive::ReadEntry(size_t index, const std::function<Status(std::span<const uint8_t>)>& sink)
{
    if (index >= _entries.size())
        return Status::Fail("No archive entry " + std::to_string(index));
    const auto& name = _entries[index].fullName;
    zip_file_t* file = zip_fopen_index(_archive, index, 0);
    if (!file)
        return Status::Fail("Cannot open the archive entry '" + name +
                            "': " + zip_error_strerror(zip_get_error(_archive)));
    uint8_t block[BlockSize];
    Status result = Status::Ok();
    for (;;) {
        zip_int64_t n = zip_fread(file, block, sizeof block);
        if (n < 0) {
            result = Status::Fail("Cannot read the archive entry '" + name +
                                  "': " + zip_error_strerror(zip_file_get_error(file)));
            break;
        }
        if (n == 0)
            break;
        if (auto status = sink({block, static_cast<size_t>(n)}); !status) {
            result = status;
            break;
        }
    }
    zip_fclose(file);
    return result;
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
    if (options.maxExpansionRatio > 0 && _archiveBytes <= limit / options.maxExpansionRatio)
        limit = _archiveBytes * options.maxExpansionRatio;
    uint64_t declared = 0;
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
        const auto& entry = _entries[i];
        // A password promises encrypted content: an entry in the clear was not put there by the
        // content's maker.
        if (entry.isSymlink || (_passwordSet && !entry.isDirectory && !entry.isEncrypted)) {
            result.refused.push_back(entry.fullName);
            continue;
        }
        std::optional<std::string> target;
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
        if (auto parent = Path::GetDirectoryName(*target); !Directory::Exists(parent)) {
            if (auto status = Directory::Create(parent); !status) {
                result.status = status;
                return result;
            }
        }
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
            entryBytes += block.size();
            total += block.size();
            // The sizes in the directory may lie; count what really comes out.
            if (entryBytes > entry.size || total > limit)
                return Status::Fail("The archive entry '" + entry.fullName + "' is larger than it claims");
            const uint8_t* data = block.data();
            size_t left = block.size();
            while (left > 0) {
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

ZipArchive::ExtractResult ZipArchive::ReplaceFolderWith(std::string_view folder,
                                                        const ExtractOptions& options)
{
    ExtractResult result;
    std::string target{folder};
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (auto parent = Path::GetDirectoryName(target); !parent.empty() && !Directory::Exists(parent)) {
        if (auto status = Directory::Create(parent); !status) {
            result.status = status;
            return result;
        }
    }
    std::string fresh = target;
    fresh.append(StaleTemporaries::kExtraction).append(StaleTemporaries::kUniqueSuffix);
    if (!::mkdtemp(fresh.data())) {
        result.status =
            Status::Fail("Cannot create a folder beside '" + target + "': " + std::strerror(errno));
        return result;
    }
    std::error_code error;
    result = ExtractTo(fresh, options);
    if (!result.status) {
        std::filesystem::remove_all(fresh, error);
        return result;
    }
    // The old folder steps aside first, so the new one never lands inside it.
    std::string old = target;
    old.append(StaleTemporaries::kExtraction).append(StaleTemporaries::kUniqueSuffix);
    const bool hadOld = std::filesystem::exists(target, error);
    if (hadOld) {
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
        if (hadOld)
            ::rename(old.c_str(), target.c_str());
        std::filesystem::remove_all(fresh, error);
        return result;
    }
    if (hadOld)
        std::filesystem::remove_all(old, error);
    for (std::string& path : result.written)
        path = target + path.substr(fresh.size());
    return result;
}

} // namespace platform
