#pragma once

#include "helpernet/json/JSON.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace ZarvoHelper {

class SocketException;

// The error record of every callback of the helper library's networking: a machine-readable code
// and a message for people. Written and read as {"code":...,"message":...}.
class NetError {
public:
    std::optional<std::string> code;
    std::optional<std::string> message;

    NetError() = default;
    explicit NetError(std::string messageText);
    explicit NetError(const std::exception& e);
    NetError(std::string codeText, std::string messageText);
    // From the entries "code" and "message"; a missing entry leaves its member none.
    explicit NetError(const std::map<std::string, std::string>& dictionary);

    static NetError InternalServerError(const std::string& msg);
    static NetError InternalNetLayerError();

    // "code: '{0}', message: '{1}'".
    std::string ToString() const;
    bool operator==(const NetError&) const = default;

    static void Describe(TypeBuilder<NetError>& b);
};

} // namespace ZarvoHelper
