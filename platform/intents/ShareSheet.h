#pragma once

#include <string>
#include <vector>

namespace platform {

// Stand-in for the native share sheet for text: it records what it was asked to share. Current
// while it lives.
class ShareSheet {
public:
    struct Shared {
        std::string text;
        std::string subject;
    };

    ShareSheet();
    ~ShareSheet();
    ShareSheet(const ShareSheet&) = delete;
    ShareSheet& operator=(const ShareSheet&) = delete;

    static ShareSheet* Current();

    void Share(std::string text, std::string subject = {});
    const std::vector<Shared>& shared() const { return _shared; }

private:
    std::vector<Shared> _shared;
    ShareSheet* _previous{nullptr};
};

} // namespace platform
