#pragma once

#include <map>
#include <string>

namespace platform {

// An in-app message built by the SDK from the JSON it delivered. Impressions and clicks go to the
// current SDK stand-in, which records them.
class InAppMessageBase {
public:
    enum class Kind { Modal, Slideup, Other };

    virtual ~InAppMessageBase() = default;

    Kind kind() const { return _kind; }
    // The message's "type" as delivered.
    const std::string& type() const { return _type; }
    const std::map<std::string, std::string>& Extras() const { return _extras; }

    void LogImpression() const;
    void LogClick() const;

protected:
    InAppMessageBase(Kind kind, std::string type, std::map<std::string, std::string> extras)
        : _kind(kind), _type(std::move(type)), _extras(std::move(extras))
    {}
    void Record(const char* call, int buttonId = -1) const;

private:
    Kind _kind;
    std::string _type;
    std::map<std::string, std::string> _extras;
};

} // namespace platform
