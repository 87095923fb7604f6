#pragma once

#include "devserver/DevServer.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace devserver {

// Content-service routes: archives and media files. Archives carry an ETag that changes with
// every new version, honour "Range: bytes=N-" with 206 and Content-Range, answer a stale
// "If-Range" with the whole new file (200), and 416 past the end. Media answer any query string.
class ContentRoutes {
public:
    explicit ContentRoutes(DevServer& server) : _server(server) {}
    ContentRoutes(const ContentRoutes&) = delete;
    ContentRoutes& operator=(const ContentRoutes&) = delete;

    // Serves (or replaces, with a new ETag) the archive at the path.
    void ServeArchive(const std::string& path, std::string bytes);
    // Replaces the archive's bytes but keeps its ETag: a publisher that puts out another version
    // without a new validator, so a client resuming with If-Range gets a part of the new bytes.
    void ServeOtherVersionUnderTheSameETag(const std::string& path, std::string bytes);
    // Ranged requests of the archive get the whole file while set (a server without ranges).
    void SetIgnoreRange(const std::string& path, bool ignore);
    // Ranged requests get a part of today's file even when If-Range names an older one (a server
    // that does not check validators).
    void SetIgnoreIfRange(const std::string& path, bool ignore);
    std::string ETag(const std::string& path) const;

    // A media file at the path, whatever query string the client adds.
    void ServeMedia(const std::string& path, std::string bytes, std::string contentType);
    // Whether the path is one of the archives or media served here.
    bool Serves(const std::string& path) const;
    // Whether the path lies in a top folder that archives or media are served from: a medium
    // there that is not served is not found, whoever asks.
    bool InMediaFolder(const std::string& path) const;

private:
    struct Archive {
        std::shared_ptr<const std::string> bytes;
        std::string etag;
        bool ignoreRange{false};
        bool ignoreIfRange{false};
    };
    Response AnswerArchive(const std::string& path, const Request& request) const;
    static std::string TopFolder(const std::string& path);

    DevServer& _server;
    mutable std::mutex _mutex;
    std::map<std::string, Archive> _archives;
    std::set<std::string> _media;
    std::set<std::string> _folders;
    int _version{0};
};

} // namespace devserver
