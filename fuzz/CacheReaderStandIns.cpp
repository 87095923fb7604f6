// The cache reader's fuzz build has no engine: without one there is no write-behind writer (saves are
// written in place, which the reader's fuzzing never does) and its error lines go nowhere.
#include "engine/Debug.h"
#include "platform/files/WriteBehind.h"

#include <cstdlib>

namespace engine {
void Debug::LogError(std::string, const Object*) {}
} // namespace engine

namespace platform {
WriteBehind* WriteBehind::Current()
{
    return nullptr;
}
// Never reached: every caller asks Current() first.
void WriteBehind::Write(std::string, std::shared_ptr<const Bytes>, std::string)
{
    std::abort();
}
std::shared_ptr<const Bytes> WriteBehind::Pending(std::string_view) const
{
    std::abort();
}
Status WriteBehind::Flush(std::string_view)
{
    std::abort();
}
} // namespace platform
