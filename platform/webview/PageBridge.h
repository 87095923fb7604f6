#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a local sample page says of its bridge, since the stand-in runs no page scripts. A page
// declares it in a JSON block:
//
//   <script type="application/json" id="voxla-bridge">
//   {"functions": ["Kivra.Mission1Task3", "I18n.setLang"],
//    "messages": [{"path": "mission1-task3-done", "data": {"answer": 1}}, {"path": "task-close"}]}
//   </script>
//
// "functions" name the page functions below `window` that the page offers; "messages" the message
// paths the page can send, each with sample data (any JSON; absent when the message has none).
class PageBridge {
public:
    struct Message {
        std::string path;
        std::optional<std::string> data; // compact JSON text
    };
    struct Answer {
        std::string resultCode;
        std::string data;
    };

    static constexpr std::string_view kBlockId = "voxla-bridge";

    // The page's declaration; none when the page has no block. A block that is not the format
    // above is none as well, with the reason in `error`.
    static std::optional<PageBridge> Find(std::string_view html, std::string* error = nullptr);

    // How the declared page answers a script: "0" for a call `window.<function>(<argument>)` of a
    // declared function whose argument is absent or a JSON literal (a quoted text for
    // "I18n.setLang"); an error code with the reason otherwise.
    Answer Evaluate(std::string_view script) const;

    const std::vector<std::string>& functions() const { return _functions; }
    const std::vector<Message>& messages() const { return _messages; }

    static constexpr const char* kNotAFunction = "1";
    static constexpr const char* kBadArgument = "2";
    static constexpr const char* kNotACall = "3";

private:
    std::vector<std::string> _functions;
    std::vector<Message> _messages;
};

} // namespace platform
