#pragma once

#include <string>
#include <vector>

// `screenshot FILE.png`: draws the current frame and writes it PNG-encoded, replacing the file
// whole or leaving it as it was. The failure's reason, empty when the file is written.
class ScreenshotCommand {
public:
    static std::string Run(const std::vector<std::string>& args, std::string& written);
};
