#pragma once

#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace session_test {

// Counts the writes of the token file: an atomic write ends in a rename onto its name, a plain
// one in closing it after writing.
class TokenFileWrites {
public:
    explicit TokenFileWrites(const std::string& folder) : _fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (_fd >= 0)
            inotify_add_watch(_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~TokenFileWrites()
    {
        if (_fd >= 0)
            close(_fd);
    }
    TokenFileWrites(const TokenFileWrites&) = delete;
    TokenFileWrites& operator=(const TokenFileWrites&) = delete;

    bool watching() const { return _fd >= 0; }
    int Count()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ssize_t n = read(_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (char* at = buffer; at < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if (event->len > 0 && std::string(event->name) == "login.txt")
                    ++_count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return _count;
    }

private:
    int _fd;
    int _count{0};
};

} // namespace session_test
