/*
 * Serves archives and media from memory over GET routes. An archive's handler looks its path up at
 * each request, so its bytes, validator and switches can change after the route exists; a medium's
 * handler owns its bytes and needs no lookup. The mutex guards the maps, sets and version counter,
 * and is released before a route is registered or an answer is built.
 */
#include "devserver/ContentRoutes.h"

#include <charconv>

namespace devserver {

void ContentRoutes::ServeArchive(const std::string& path, std::string bytes)
{
    bool known = false;
    {
        std::lock_guard lock(_mutex);
        auto& archive = _archives[path];
        // An entry may exist without bytes when a switch was set before the first publication, so
        // the bytes, not the entry, tell whether the route is registered already.
        known = archive.bytes != nullptr;
        _folders.insert(TopFolder(path));
        archive.bytes = std::make_shared<const std::string>(std::move(bytes));
        // The version counter is shared by all paths, so no two publications get the same
        // validator, even with equal sizes: the second one, of 10 bytes, is "v2-10".
        archive.etag =
            "\"v" + std::to_string(++_version) + "-" + std::to_string(archive.bytes->size()) + "\"";
    }
    if (!known)
        _server.Route("GET", path,
                      [this, path](const Request& request) { return AnswerArchive(path, request); });
}

void ContentRoutes::ServeOtherVersionUnderTheSameETag(const std::string& path, std::string bytes)
{
    std::lock_guard lock(_mutex);
    // The path must have been served before; at() throws for an unknown one.
    _archives.at(path).bytes = std::make_shared<const std::string>(std::move(bytes));
}

void ContentRoutes::SetIgnoreRange(const std::string& path, bool ignore)
{
    std::lock_guard lock(_mutex);
    _archives[path].ignoreRange = ignore;
}

void ContentRoutes::SetIgnoreIfRange(const std::string& path, bool ignore)
{
    std::lock_guard lock(_mutex);
    _archives[path].ignoreIfRange = ignore;
}

std::string ContentRoutes::ETag(const std::string& path) const
{
    std::lock_guard lock(_mutex);
    auto it = _archives.find(path);
    return it == _archives.end() ? std::string() : it->second.etag;
}

Response ContentRoutes::AnswerArchive(const std::string& path, const Request& request) const
{
    Archive archive;
    {
        std::lock_guard lock(_mutex);
        // Copying the entry shares the bytes instead of duplicating them, and keeps them alive if
        // another thread replaces the archive while this answer is built.
        archive = _archives.at(path);
    }
    const std::string& bytes = *archive.bytes;
    Response whole = Response::Bytes(bytes, "application/zip");
    whole.headers = {{"ETag", archive.etag}, {"Accept-Ranges", "bytes"}};

    auto range = request.Header("Range");
    if (!range || archive.ignoreRange || !range->starts_with("bytes="))
        return whole;
    // A stale validator means the client holds part of an older file: send the new one whole.
    if (auto ifRange = request.Header("If-Range");
        ifRange && *ifRange != archive.etag && !archive.ignoreIfRange)
        return whole;
    std::string_view spec = std::string_view(*range).substr(6);
    size_t first = 0;
    auto [end, ec] = std::from_chars(spec.data(), spec.data() + spec.size(), first);
    // "bytes=100-" parses to 100 and stops at the dash. A suffix range such as "bytes=-5" has no
    // leading number, so it gets the whole file.
    if (ec != std::errc() || end == spec.data() + spec.size() || *end != '-')
        return whole;
    // For a 10-byte file, 9 is the last offset that gets a part and 10 is refused. An empty
    // archive refuses every offset, so the size minus one below cannot wrap.
    if (first >= bytes.size()) {
        Response refused = Response::Text("", 416);
        refused.headers = {{"Content-Range", "bytes */" + std::to_string(bytes.size())},
                           {"ETag", archive.etag}};
        return refused;
    }
    Response part = Response::Bytes(bytes.substr(first), "application/zip", 206);
    part.headers = {{"ETag", archive.etag},
                    {"Accept-Ranges", "bytes"},
                    {"Content-Range", "bytes " + std::to_string(first) + "-" +
                                          std::to_string(bytes.size() - 1) + "/" +
                                          std::to_string(bytes.size())}};
    return part;
}

void ContentRoutes::ServeMedia(const std::string& path, std::string bytes, std::string contentType)
{
    {
        std::lock_guard lock(_mutex);
        _media.insert(path);
        _folders.insert(TopFolder(path));
    }
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    _server.Route("GET", path,
                  [shared, contentType](const Request&) { return Response::Bytes(*shared, contentType); });
}

bool ContentRoutes::Serves(const std::string& path) const
{
    std::lock_guard lock(_mutex);
    return _media.contains(path) || _archives.contains(path);
}

bool ContentRoutes::InMediaFolder(const std::string& path) const
{
    const std::string folder = TopFolder(path);
    std::lock_guard lock(_mutex);
    // Publishing a path without a folder puts an empty string in the set, which must not match
    // other such paths.
    return !folder.empty() && _folders.contains(folder);
}

// "/fd/a/b.png" lies in "/fd/"; a path without a folder lies in none.
std::string ContentRoutes::TopFolder(const std::string& path)
{
    const size_t end = path.find('/', 1);
    return path.starts_with('/') && end != std::string::npos ? path.substr(0, end + 1) : std::string();
}

} // namespace devserver
