/*
 * Turns a socket error into a code text, testing two numbers before falling back to the error's
 * own name.
 */
#include "helpernet/NetErrorCode.h"

#include "helpernet/SocketException.h"

namespace ZarvoHelper {

std::string NetErrorCode::Convert(const SocketException& e)
{
    if (e.ErrorCode() == 10054)
        return SocketConnectionDisconnected;
    if (e.ErrorCode() == 10061)
        return SocketConnectionRefused;
    return "socket:" + e.SocketErrorCode();
}

} // namespace ZarvoHelper
