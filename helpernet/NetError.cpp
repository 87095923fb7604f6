/*
 * Builds error records from a message, an exception, a code and message pair or a dictionary, and
 * describes their two fields to the JSON mapper.
 */
#include "helpernet/NetError.h"

#include "helpernet/NetErrorCode.h"

namespace ZarvoHelper {

NetError::NetError(std::string messageText) : code(NetErrorCode::Unknown), message(std::move(messageText)) {}

// Copies the exception's text, so the record may outlive it; the exception's type is not kept.
NetError::NetError(const std::exception& e) : code(NetErrorCode::Exception), message(e.what()) {}

NetError::NetError(std::string codeText, std::string messageText)
    : code(std::move(codeText)), message(std::move(messageText))
{
}

NetError::NetError(const std::map<std::string, std::string>& dictionary)
{
    if (auto it = dictionary.find("code"); it != dictionary.end())
        code = it->second;
    if (auto it = dictionary.find("message"); it != dictionary.end())
        message = it->second;
}

NetError NetError::InternalServerError(const std::string& msg)
{
    return NetError(NetErrorCode::Internal, "Internal Server Error. " + msg);
}

NetError NetError::InternalNetLayerError()
{
    return NetError(NetErrorCode::NetLayer, "Internal error of the networking layer.");
}

// A missing field prints like an empty one, so the two cannot be told apart in this text.
std::string NetError::ToString() const
{
    return "code: '" + code.value_or("") + "', message: '" + message.value_or("") + "'";
}

void NetError::Describe(TypeBuilder<NetError>& b)
{
    // These names are the JSON keys, so renaming one changes the written format.
    b.Property("code", &NetError::code).Property("message", &NetError::message);
}

} // namespace ZarvoHelper
