/*
 * Checks the file name, encodes the current framebuffer and writes it out. The first step that
 * fails returns its error text, and `written` is filled only on success.
 */
#include "app/console/ScreenshotCommand.h"

#include "engine/render/ScreenCapture.h"
#include "platform/files/File.h"

#include <algorithm>
#include <cctype>

std::string ScreenshotCommand::Run(const std::vector<std::string>& args, std::string& written)
{
    constexpr const char* usage = "usage: screenshot FILE.png";
    // A name needs more than four characters, so a bare ".png" gets the usage text; this also
    // keeps the size() - 4 below from wrapping around.
    if (args.size() != 1 || args[0].size() <= 4)
        return usage;
    std::string extension = args[0].substr(args[0].size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png")
        return usage;
    const engine::Texture2D& frame = engine::ScreenCapture::Framebuffer();
    const auto png = frame.EncodeToPNG();
    if (png.empty())
        return "the frame could not be encoded";
    if (auto status = platform::File::WriteAtomic(args[0], png); !status)
        return "cannot write " + args[0] + ": " + status.error();
    written = std::to_string(frame.width()) + " x " + std::to_string(frame.height()) + " to " + args[0];
    return {};
}
