#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `sounds`: what the audio sources started playing since the last call, one line each: the clip,
// the source's object and the volume. The failure's reason, empty when listed.
class SoundsCommand {
public:
    static std::string Run(const std::vector<std::string>& args, std::ostream& out);
};
