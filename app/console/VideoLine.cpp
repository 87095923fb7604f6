/*
 * Builds the console's line for a video player, giving an empty string when the player is inactive
 * or yields no name.
 */
#include "app/console/VideoLine.h"

#include "engine/video/VideoPlayer.h"

#include <cstdio>

namespace {

std::string Seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

} // namespace

std::string VideoLine(const engine::VideoPlayer& player)
{
    if (!player.isActiveAndEnabled())
        return {};
    std::string name;
    if (player.source() == engine::VideoSource::Url) {
        const std::string& url = player.url();
        // For "a/trailer.mp4?v=2" the cut after the last slash leaves "trailer.mp4?v=2", and the
        // cut at the question mark "trailer.mp4". A URL ending in a slash leaves no name, hence no
        // line.
        name = url.substr(url.find_last_of('/') == std::string::npos ? 0 : url.find_last_of('/') + 1);
        name = name.substr(0, name.find('?'));
    } else if (player.clip()) {
        name = player.clip()->name;
    }
    if (name.empty())
        return {};
    std::string line = "video \"" + name + "\" ";
    if (!player.isPrepared())
        return line + "preparing";
    const char* state = player.isPlaying() ? "playing" : player.hasEnded() ? "ended" : "paused";
    return line + Seconds(player.time()) + " of " + Seconds(player.length()) + " " + state;
}
