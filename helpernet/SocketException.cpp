/*
 * Builds SocketException values for failed socket calls. FromErrno looks an errno value up in a
 * fixed table that pairs it with a Windows Sockets number and name, and HostNotFound covers a
 * failed name lookup, which has no errno here.
 */
#include "helpernet/SocketException.h"

#include <cerrno>
#include <cstring>

namespace ZarvoHelper {

namespace {

struct SocketErrorName {
    int err;
    int number;
    const char* name;
};

// Searched from the top, so the first row whose err matches wins.
constexpr SocketErrorName kNames[] = {
    {ECONNRESET, 10054, "ConnectionReset"},     {ECONNREFUSED, 10061, "ConnectionRefused"},
    {ETIMEDOUT, 10060, "TimedOut"},             {EHOSTUNREACH, 10065, "HostUnreachable"},
    {ENETUNREACH, 10051, "NetworkUnreachable"}, {ECONNABORTED, 10053, "ConnectionAborted"},
    {ENOTCONN, 10057, "NotConnected"},          {EADDRINUSE, 10048, "AddressAlreadyInUse"},
    {EADDRNOTAVAIL, 10049, "AddressNotAvailable"}, {ENETDOWN, 10050, "NetworkDown"},
    {EPIPE, 10058, "Shutdown"},                 {EWOULDBLOCK, 10035, "WouldBlock"},
    {EINPROGRESS, 10036, "InProgress"},         {EMSGSIZE, 10040, "MessageSize"},
};

} // namespace

SocketException SocketException::FromErrno(const std::string& operation, int err)
{
    for (const auto& n : kNames)
        if (n.err == err)
            return SocketException(operation + ": " + std::strerror(err), err, n.number, n.name);
    // An errno outside the table serves as both error numbers, and its decimal text becomes the
    // name.
    return SocketException(operation + ": " + std::strerror(err), err, err, std::to_string(err));
}

SocketException SocketException::HostNotFound(const std::string& host)
{
    // The native code is 0 because no errno value is passed in.
    return SocketException("No such host is known: " + host, 0, 11001, "HostNotFound");
}

} // namespace ZarvoHelper
