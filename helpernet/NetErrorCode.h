/*
 * Holds the code texts that NetError carries and the conversion from socket errors to them. The
 * texts are compared and exchanged as strings, so changing one breaks agreement with whoever sends
 * or expects it.
 */
#pragma once

#include <string>

namespace ZarvoHelper {

// A forward declaration is enough for a reference parameter and spares users of the codes the
// exception's header.
class SocketException;

// The code texts of NetError. Inside the library only Unknown, Exception, Disconnect, Internal,
// NetLayer and the "socket:" codes are produced; the others are what servers send.
struct NetErrorCode {
    // Given to a NetError built from a message alone.
    static constexpr const char* Unknown = "unknown";
    // Given to a NetError built from a std::exception.
    static constexpr const char* Exception = "exception";
    static constexpr const char* Disconnect = "disconnect";
    // Set by NetError::InternalServerError.
    static constexpr const char* Internal = "internal";
    static constexpr const char* NetLayer = "netlayer";
    static constexpr const char* Network = "network";
    static constexpr const char* InvalidAccessToken = "invalid:accessToken";
    static constexpr const char* AlreadyConnectOnDifferentDevice = "already-connect-from-different-device";
    static constexpr const char* InvalidCredential = "invalid-credential";
    static constexpr const char* DuplicateUsername = "duplicate:username";
    static constexpr const char* DuplicateEmail = "duplicate:email";
    static constexpr const char* FindMatchTimeout = "findmatch-timeout";
    static constexpr const char* FindMatchCancel = "findmatch-cancel";
    static constexpr const char* MatchIsFull = "match-full";
    static constexpr const char* NotInMatch = "not-in-match";
    static constexpr const char* MatchIsStarted = "match-started";
    static constexpr const char* MatchIsNotReadyToStart = "match-not-ready";
    // Has the same text as InvalidMatchId below, so a received code cannot tell the two apart.
    static constexpr const char* MatchIsInvalid = "invalid:matchId";
    // Convert returns this for error number 10061, whatever name the exception reports.
    static constexpr const char* SocketConnectionRefused = "socket:connectionrefused";
    // Convert returns this for error number 10054 instead of the prefix and name.
    static constexpr const char* SocketConnectionDisconnected = "socket:disconnect";
    static constexpr const char* PlatformDown = "platform-down";
    static constexpr const char* InvalidQuantity = "invalid:quantity";
    static constexpr const char* InvalidItem = "invalid:item";
    // Differs from the next code only by the final "s", so compare the whole text rather than a
    // prefix.
    static constexpr const char* InvalidPlayerId = "invalid:playerId";
    static constexpr const char* InvalidPlayerIds = "invalid:playerIds";
    static constexpr const char* InvalidMatchId = "invalid:matchId";
    static constexpr const char* AlreadyInMatch = "already-in-match";
    static constexpr const char* NotEnoughFund = "not-enough-fund";

    // Reset gives "socket:disconnect", refused "socket:connectionrefused", any other error
    // "socket:" and its name (or number).
    static std::string Convert(const SocketException& e);
};

} // namespace ZarvoHelper
