#pragma once

#include <string>

namespace engine {
class VideoPlayer;
}

// How the console shows a video player with a source: its file name, the time and the length,
// and whether it plays: `video "trailer.mp4" 1.2 s of 3.0 s playing` (or paused, ended, and
// "preparing" before its length is known). Empty for a player with nothing to play.
std::string VideoLine(const engine::VideoPlayer& player);
