#pragma once

#include <string>
#include <utility>

namespace platform {

// The outcome of an operation that can fail: success, or a reason fit for the log.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status{}; }
    static Status Fail(std::string reason) { return Status{std::move(reason)}; }

    bool ok() const { return _ok; }
    explicit operator bool() const { return _ok; }
    const std::string& error() const { return _error; }

private:
    Status() = default;
    explicit Status(std::string reason) : _ok{false}, _error{std::move(reason)} {}

    bool _ok{true};
    std::string _error;
};

} // namespace platform
