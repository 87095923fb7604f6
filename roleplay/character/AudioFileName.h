#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace roleplay {

// The clip name inside an "Audio Files" text: the text without its first `head` and last `tail`
// characters. None (logged as "Invalid online assets") when the text is too short to hold a name,
// so the line is left unvoiced rather than cut out of range.
std::optional<std::string> CutAudioFileName(const std::string& audioFiles, size_t head, size_t tail);

// "[]" and an empty text mean the line has no recording.
bool HasNoRecording(const std::string& audioFiles);

} // namespace roleplay
