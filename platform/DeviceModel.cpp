/*
 * Turns the first line of a small text file into a name fit for plain text; a control character
 * left inside after trimming discards the whole name, not just that character.
 */
#include "platform/DeviceModel.h"

#include <fstream>

namespace platform {

std::string DeviceModel::Name(const std::string& productNameFile)
{
    std::ifstream in(productNameFile);
    std::string line;
    if (in)
        std::getline(in, line);
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    // Only printable text: the name goes into a mail body.
    std::string name = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return "Linux";
    return name.empty() ? "Linux" : name;
}

} // namespace platform
