/*
 * Prints the taken play log to `out`, one line per sound, while a failure goes back as the return
 * value.
 */
#include "app/console/SoundsCommand.h"

#include "engine/audio/AudioPlayLog.h"

#include <cstdio>
#include <ostream>

std::string SoundsCommand::Run(const std::vector<std::string>& args, std::ostream& out)
{
    if (!args.empty())
        return "sounds takes no arguments";
    // Taken only after the argument check, so a mistyped command leaves the log for the next call.
    const auto played = engine::AudioPlayLog::Take();
    if (played.empty())
        out << "no sounds played\n";
    for (const auto& p : played) {
        char volume[16];
        std::snprintf(volume, sizeof volume, "%.2f", static_cast<double>(p.volume));
        out << "\"" << p.clip << "\" on " << (p.source.empty() ? std::string("(unnamed)") : p.source)
            << ", volume " << volume << "\n";
    }
    return {};
}
