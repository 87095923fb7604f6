#include "devserver/RequestLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

namespace devserver {

namespace {

constexpr std::array<std::string_view, 6> kCredentials{"client_secret", "code",         "code_verifier",
                                                       "refresh_token", "access_token", "password"};

// A walk over JSON text already known to be valid, copying it and cutting out credential values.
// Working on the text keeps the members' order, spacing and escapes as the client sent them. It
// keeps no stack of its own beyond one flag a level, so any depth of nesting is fine.
class Redactor {
public:
    explicit Redactor(std::string_view text) : _text(text) {}

    std::string Run()
    {
        std::vector<bool> inObject; // one entry per open container
        bool expectName = false;
        for (Space(); _at < _text.size(); Space()) {
            char c = _text[_at];
            if (c == '{' || c == '[') {
                inObject.push_back(c == '{');
                expectName = c == '{';
                ++_at;
            } else if (c == '}' || c == ']') {
                inObject.pop_back();
                expectName = false;
                ++_at;
            } else if (c == ',') {
                expectName = !inObject.empty() && inObject.back();
                ++_at;
            } else if (c == '"' && expectName) {
                expectName = false;
                std::string name = String();
                Space();
                ++_at; // ':'
                Space();
                if (std::find(kCredentials.begin(), kCredentials.end(), name) != kCredentials.end())
                    LeaveOutValue();
            } else if (c == '"') {
                String();
            } else {
                Scalar();
            }
        }
        _out.append(_text.substr(_copied));
        return std::move(_out);
    }

private:
    void Space()
    {
        while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at])))
            ++_at;
    }

    // Returns the string's decoded text, so an escaped name is known too.
    std::string String()
    {
        size_t start = _at++;
        while (_at < _text.size() && _text[_at] != '"')
            _at += _text[_at] == '\\' ? 2 : 1;
        ++_at;
        return nlohmann::json::parse(_text.substr(start, _at - start)).get<std::string>();
    }

    void Scalar()
    {
        while (_at < _text.size() && !std::isspace(static_cast<unsigned char>(_text[_at])) &&
               _text[_at] != ',' && _text[_at] != '}' && _text[_at] != ']')
            ++_at;
    }

    // Skips the value here, whatever it holds, and puts the placeholder in its place.
    void LeaveOutValue()
    {
        size_t start = _at;
        char c = _at < _text.size() ? _text[_at] : '\0';
        if (c == '"') {
            String();
        } else if (c == '{' || c == '[') {
            size_t depth = 0;
            do {
                char d = _text[_at];
                if (d == '"') {
                    String();
                    continue;
                }
                depth += (d == '{' || d == '[') ? 1 : 0;
                depth -= (d == '}' || d == ']') ? 1 : 0;
                ++_at;
            } while (depth > 0 && _at < _text.size());
        } else {
            Scalar();
        }
        _out.append(_text.substr(_copied, start - _copied));
        _out.append("\"").append(RequestLog::kLeftOut).append("\"");
        _copied = _at;
    }

    std::string_view _text;
    size_t _at{0};
    size_t _copied{0};
    std::string _out;
};

} // namespace

std::string RequestLog::RedactedBody(std::string_view body)
{
    if (!nlohmann::json::accept(body))
        return std::string(body);
    return Redactor(body).Run();
}

std::string RequestLog::Line(const Request& r)
{
    nlohmann::ordered_json headers = nlohmann::ordered_json::object();
    for (const auto& [name, value] : r.headers) {
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        headers[name] = lower == "authorization" ? std::string(kLeftOut) : value;
    }
    nlohmann::ordered_json line;
    line["method"] = r.method;
    line["path"] = r.path;
    line["query"] = r.query;
    line["headers"] = headers;
    line["body"] = RedactedBody(r.body);
    if (!r.logNote.empty())
        line["note"] = r.logNote;
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace devserver
