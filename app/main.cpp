// The voxla executable. Until the application's scenes are in place it runs a short engine demo:
// a splash-like scene that moves on to a second scene after a quarter of a second.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

class Splash : public engine::Component {
protected:
    engine::Routine Wait()
    {
        co_yield engine::WaitForSeconds{0.25f};
        engine::SceneManager::LoadScene("Demo");
    }
    void Start() override
    {
        engine::Debug::Log("Splash shown");
        StartCoroutine(Wait());
    }
};

class Demo : public engine::Component {
protected:
    void Start() override
    {
        engine::Debug::Log("Demo scene started at frame " + std::to_string(engine::Time::frameCount()));
    }
    void Update() override
    {
        if (engine::Time::time() > 1.0f)
            engine::Application::Quit();
    }
};

} // namespace

int main(int argc, char** argv)
{
    engine::ApplicationInfo info;
    for (int i = 0; i < argc; ++i)
        info.commandLineArgs.emplace_back(argv[i]);
    engine::Engine engine(nullptr, info);
    engine::SceneManager::RegisterScene(
        "Start", [](engine::Scene&) { engine::GameObject::Create("Splash")->AddComponent<Splash>(); });
    engine::SceneManager::RegisterScene(
        "Demo", [](engine::Scene&) { engine::GameObject::Create("Demo")->AddComponent<Demo>(); });
    engine::SceneManager::LoadScene("Start");

    using clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration<double>(1.0 / engine.application().targetFrameRate);
    auto last = clock::now();
    while (!engine.quitRequested()) {
        auto now = clock::now();
        engine.RunFrame(std::chrono::duration<double>(now - last).count());
        last = now;
        std::this_thread::sleep_until(now + frame);
    }
    engine.Quit();
    std::puts("Bye.");
    return 0;
}
