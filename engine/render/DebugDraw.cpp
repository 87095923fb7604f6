/*
 * Keeps debug lines in a record fetched from the current engine as an extension, so with no engine
 * running a drawn line is dropped and the list reads as empty.
 */
#include "engine/render/DebugDraw.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {
struct DebugLineRecord {
    std::vector<DrawnLine> lines;
};

DebugLineRecord* Record()
{
    Engine* engine = Engine::Current();
    return engine ? &engine->Extension<DebugLineRecord>() : nullptr;
}
} // namespace

void DebugDraw::DrawLine(const Vector3& from, const Vector3& to, const Color& color, float duration)
{
    // The frame count is stamped here, at drawing time.
    if (auto* r = Record())
        r->lines.push_back({from, to, color, duration, Time::frameCount()});
}

std::vector<DrawnLine> DebugDraw::Lines()
{
    auto* r = Record();
    return r ? r->lines : std::vector<DrawnLine>{};
}

void DebugDraw::Clear()
{
    if (auto* r = Record())
        r->lines.clear();
}

} // namespace engine
