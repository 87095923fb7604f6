#pragma once

#include <stdexcept>
#include <string>

namespace ZarvoHelper {

// A failed socket operation: its message, the platform error number and the socket error's
// number and name in the Windows Sockets numbering that the error codes use.
class SocketException : public std::runtime_error {
public:
    SocketException(const std::string& message, int nativeErrorCode, int errorCode, std::string errorName)
        : std::runtime_error(message), _nativeErrorCode(nativeErrorCode), _errorCode(errorCode),
          _errorName(std::move(errorName))
    {
    }
    // From an errno value (or a name-lookup failure, hostNotFound).
    static SocketException FromErrno(const std::string& operation, int err);
    static SocketException HostNotFound(const std::string& host);

    int NativeErrorCode() const { return _nativeErrorCode; }
    int ErrorCode() const { return _errorCode; }
    // The error's name ("TimedOut"), or its number when it has none.
    const std::string& SocketErrorCode() const { return _errorName; }

private:
    int _nativeErrorCode;
    int _errorCode;
    std::string _errorName;
};

} // namespace ZarvoHelper
