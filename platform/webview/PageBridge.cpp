/*
 * Reads the bridge declaration out of a page's HTML and judges script calls against it. Find gets
 * the text of the first matching script element from BlockText, parses it as JSON and fills the
 * function and message lists; one wrong entry rejects the whole declaration. Evaluate runs
 * nothing: it takes the script apart as a single call and checks its form, then the function name,
 * then the argument, so the first failing check decides the code.
 */
#include "platform/webview/PageBridge.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

std::string_view Trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text of the <script ...> element whose attributes carry the block id, or none.
std::optional<std::string_view> BlockText(std::string_view html)
{
    size_t at = 0;
    while ((at = html.find("<script", at)) != std::string_view::npos) {
        const size_t tagEnd = html.find('>', at);
        if (tagEnd == std::string_view::npos)
            return std::nullopt;
        const std::string_view tag = html.substr(at, tagEnd - at);
        const size_t close = html.find("</script", tagEnd);
        if (close == std::string_view::npos)
            return std::nullopt;
        // The id may stand anywhere in the opening tag, so attribute order and quoting do not
        // matter.
        if (tag.find(PageBridge::kBlockId) != std::string_view::npos)
            return html.substr(tagEnd + 1, close - tagEnd - 1);
        // Goes on from the closing tag, so a "<script" written inside this element's text is not
        // taken for an element.
        at = close;
    }
    return std::nullopt;
}

// A quoted text in single quotes with nothing inside that could end it early.
bool SingleQuotedText(std::string_view arg)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (arg.size() < 2 || arg.front() != '\'' || arg.back() != '\'')
        return false;
    const std::string_view inner = arg.substr(1, arg.size() - 2);
    return std::none_of(inner.begin(), inner.end(),
                        [](char c) { return c == '\'' || c == '\\' || c == '\n' || c == '\r'; });
}

} // namespace

std::optional<PageBridge> PageBridge::Find(std::string_view html, std::string* error)
{
    auto fail = [error](std::string reason) -> std::optional<PageBridge> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    const auto text = BlockText(html);
    if (!text)
        return fail("no bridge declaration");
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // fails the next test.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object())
        return fail("the bridge declaration is not a JSON object");
    PageBridge bridge;
    if (auto f = json.find("functions"); f != json.end()) {
        if (!f->is_array())
            return fail("\"functions\" is not a list");
        for (const auto& name : *f) {
            if (!name.is_string())
                return fail("a function name is not a text");
            bridge._functions.push_back(name.get<std::string>());
        }
    }
    if (auto m = json.find("messages"); m != json.end()) {
        if (!m->is_array())
            return fail("\"messages\" is not a list");
        for (const auto& message : *m) {
            if (!message.is_object() || !message.contains("path") || !message["path"].is_string())
                return fail("a message has no path");
            Message entry{message["path"].get<std::string>(), std::nullopt};
            // A "data" of null is kept as the text "null"; only a missing key leaves the entry
            // without data.
            if (auto data = message.find("data"); data != message.end())
                entry.data = data->dump();
            bridge._messages.push_back(std::move(entry));
        }
    }
    return bridge;
}

PageBridge::Answer PageBridge::Evaluate(std::string_view script) const
{
    std::string_view call = Trim(script);
    if (!call.empty() && call.back() == ';')
        call = Trim(call.substr(0, call.size() - 1));
    constexpr std::string_view kWindow = "window.";
    const size_t open = call.find('(');
    // The prefix test comes first, so back() is not reached on an empty text. The prefix holds no
    // bracket, so `open` is at least 7 and the length of the name below cannot wrap.
    if (!call.starts_with(kWindow) || open == std::string_view::npos || call.back() != ')')
        return {kNotACall, "SyntaxError: not a call of a page function"};
    const std::string name{Trim(call.substr(kWindow.size(), open - kWindow.size()))};
    if (std::find(_functions.begin(), _functions.end(), name) == _functions.end())
        return {kNotAFunction, "TypeError: window." + name + " is not a function"};
    // For "window.f()" the size is 10 and `open` is 8, so the length is 0 and the argument counts
    // as absent.
    const std::string_view arg = Trim(call.substr(open + 1, call.size() - open - 2));
    // Two arguments, as in "1, 2", are not one JSON value and are refused.
    if (arg.empty() || SingleQuotedText(arg) || nlohmann::json::accept(arg))
        return {"0", ""};
    return {kBadArgument, "SyntaxError: the argument of window." + name + " is not a JSON literal"};
}

} // namespace platform
