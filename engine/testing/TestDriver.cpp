/*
 * Drives an engine frame by frame on a fake wall clock, so tests decide how much time passes.
 * Advance and RunUntil repeat Step while watching unscaled time, and a negative dt stands for the
 * default step. The logger's filter is reset at both ends of a driver's life.
 */
#include "engine/testing/TestDriver.h"

#include "engine/Scene.h"

namespace engine::testing {

TestDriver::TestDriver(ApplicationInfo info, double frameStep) : _step(frameStep)
{
    auto clock = std::make_unique<FakeWallClock>();
    // The engine takes ownership in the next step, so the raw pointer is taken first.
    _clock = clock.get();
    _engine = std::make_unique<Engine>(std::move(clock), std::move(info));
    Logger::Instance().SetFilter(LogType::Log);
}

TestDriver::~TestDriver()
{
    _engine.reset();
    Logger::Instance().SetFilter(LogType::Log);
}

void TestDriver::Step(double dt)
{
    _engine->RunFrame(dt < 0 ? _step : dt);
}

void TestDriver::Steps(int frames, double dt)
{
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

void TestDriver::Advance(double seconds, double dt)
{
    double step = dt < 0 ? _step : dt;
    // The small slack avoids an extra frame when rounding leaves the summed steps just short of
    // the target.
    double target = _engine->time().unscaledTime + seconds - 1e-9;
    while (_engine->time().unscaledTime < target)
        Step(step);
}

bool TestDriver::RunUntil(const std::function<bool()>& predicate, double timeoutSeconds, double dt)
{
    double step = dt < 0 ? _step : dt;
    double deadline = _engine->time().unscaledTime + timeoutSeconds;
    // The predicate is tested before the deadline, so a condition met by the last frame still
    // counts.
    while (!predicate()) {
        if (_engine->time().unscaledTime >= deadline)
            return false;
        Step(step);
    }
    return true;
}

void TestDriver::LoadScene(const std::string& name, SceneBuilder builder)
{
    SceneManager::RegisterScene(name, std::move(builder));
    SceneManager::LoadScene(name);
}

GameObject* TestDriver::Find(std::string_view path) const
{
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->name() != first)
                continue;
            if (slash == std::string_view::npos)
                return root;
            // If the rest of the path is missing, the search goes on to later roots of the same
            // name.
            if (Transform* t = root->transform()->Find(path.substr(slash + 1)))
                return t->gameObject();
        }
    return nullptr;
}

} // namespace engine::testing
