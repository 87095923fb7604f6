#include "roleplay/face/FaceAnimationFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes: the reader gives a file or one line of reason, never an exception or a fault; a file
// it gives holds only the keys its channels' texts carry, and only finite numbers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto file = roleplay::FaceAnimationFile::Parse(text, &error);
    if (!file) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    if (file->scaleFactor && !std::isfinite(*file->scaleFactor))
        __builtin_trap();
    uint64_t keys = 0;
    for (const auto& group : file->groups)
        for (const auto& anim : group.animations) {
            if (!(anim.firstKeyOrEventNegativeTime <= 0) || !std::isfinite(anim.firstKeyOrEventNegativeTime))
                __builtin_trap();
            for (const auto& event : anim.events)
                if (event.startTime && !std::isfinite(*event.startTime))
                    __builtin_trap();
            for (const auto& channel : anim.channels) {
                keys += channel.keys.size();
                if (!channel.sufficient && !channel.keys.empty())
                    __builtin_trap();
                for (const auto& key : channel.keys)
                    if (!std::isfinite(key.time) || !std::isfinite(key.value) ||
                        !std::isfinite(key.inTangent) || !std::isfinite(key.outTangent))
                        __builtin_trap();
            }
        }
    if (keys > roleplay::FaceAnimationFile::kMaxKeys || keys * 8 > size + 8)
        __builtin_trap();
    return 0;
}
