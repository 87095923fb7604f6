// The console commands of the settings screen's controls and the developer gallery.
#include "app/console/ConsoleCommand.h"
#include "app/console/DeviceConsole.h"
#include "engine/GameObject.h"
#include "engine/ui/Dropdown.h"
#ifdef VOXLA_DEVELOPER_TOOLS
#include "services/devtools/GalleryPresenter.h"
#endif

#include <charconv>
#include <optional>

namespace {

// The whole text must be a number: from_chars stops at the first foreign character, so "3x" leaves
// `end` short of the text's end and gives none, as do an empty text and a value too large for int.
// Negative numbers pass, so range checks are left to the caller.
std::optional<int> Index(const std::string& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

DeviceConsole::Outcome DeviceConsole::Choose(const ConsoleCommand& c)
{
    // With a wrong argument count both stay empty, so one check covers the count and the number
    // format.
    auto n = c.args.size() == 2 ? Index(c.args[0]) : std::nullopt;
    auto k = c.args.size() == 2 ? Index(c.args[1]) : std::nullopt;
    if (!n || !k)
        return Fail("usage: choose N K");
    std::string error;
    engine::GameObject* go = ControlNamed(c.args[0], false, error);
    if (!go)
        return Fail(error);
    auto* dropdown = go->GetComponent<engine::Dropdown>();
    if (!dropdown)
        return Fail("control " + c.args[0] + " is not a dropdown");
    // Options count from 1 here and from 0 in the dropdown: with three options, K from 1 to 3
    // picks index 0 to 2. Testing for less than 1 first keeps a negative K from becoming a huge
    // size_t.
    if (*k < 1 || static_cast<size_t>(*k) > dropdown->options().size())
        return Fail("dropdown " + c.args[0] + " has no option " + c.args[1] + " (it has " +
                    std::to_string(dropdown->options().size()) + ")");
    // As a person does: open the list with a tap, then pick the option.
    if (!dropdown->isExpanded())
        Touch(go);
    // The tap may not have opened the list, so its state is read again before picking.
    if (!dropdown->isExpanded())
        return Fail("dropdown " + c.args[0] + " does not open");
    dropdown->Choose(*k - 1);
    Settle();
    return Outcome::Done;
}

DeviceConsole::Outcome DeviceConsole::Gallery(const ConsoleCommand& c)
{
#ifdef VOXLA_DEVELOPER_TOOLS
    if (c.args.size() > 1)
        return Fail("usage: gallery [NAME]");
    GalleryPresenter* gallery = GalleryPresenter::Find();
    if (!gallery)
        return Fail("no gallery here: it is part of the Main scene");
    if (c.args.empty()) {
        // Descriptions line up at column 20: a 5-character name gets 15 spaces, one of 20 or more
        // gets a single space.
        for (const auto& entry : gallery->entries)
            _out << entry.name << std::string(entry.name.size() < 20 ? 20 - entry.name.size() : 1, ' ')
                 << entry.description << "\n";
        return Outcome::Done;
    }
    if (!gallery->Show(c.args[0]))
        return Fail("no gallery entry named \"" + c.args[0] + "\" (gallery lists them)");
    Settle();
    return Outcome::Done;
#else
    (void)c;
    return Fail("gallery is a developer tool: this build has none");
#endif
}
