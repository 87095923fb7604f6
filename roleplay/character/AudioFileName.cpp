/*
 * Cuts a clip name out of a text by fixed lengths and recognises texts that name no recording.
 */
#include "roleplay/character/AudioFileName.h"

#include "engine/Debug.h"

namespace roleplay {

std::optional<std::string> CutAudioFileName(const std::string& audioFiles, size_t head, size_t tail)
{
    // Also keeps the subtraction below from wrapping round: with 7 and 5, a text of 12 characters
    // is refused and one of 13 leaves a single character.
    if (audioFiles.size() <= head + tail) {
        engine::Debug::LogWarning("Invalid online assets: " + audioFiles);
        return std::nullopt;
    }
    return audioFiles.substr(head, audioFiles.size() - head - tail);
}

bool HasNoRecording(const std::string& audioFiles)
{
    return audioFiles.empty() || audioFiles == "[]";
}

} // namespace roleplay
