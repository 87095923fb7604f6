#include "scenes/UiSounds.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "minigames/frame/ResponseButton.h"
#include "progress/sounds/ClickListenerButton.h"
#include "progress/sounds/PlayButtonClickFx.h"
#include "progress/sounds/PlaySFXOnClickResponseButton.h"
#include "progress/sounds/PlaySFXOnShow.h"
#include "services/audio/AudioObject.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;

// A tone of the given pitches in turn, each fading out, at a gentle level.
std::shared_ptr<engine::AudioClip> Tone(const char* name, std::vector<float> hertz, float secondsEach)
{
    const int each = static_cast<int>(secondsEach * kRate);
    auto clip = engine::AudioClip::Create(name, each * static_cast<int>(hertz.size()), 1, kRate);
    std::vector<float> samples(static_cast<size_t>(clip->samples()));
    for (size_t n = 0; n < hertz.size(); ++n)
        for (int i = 0; i < each; ++i) {
            const float t = static_cast<float>(i) / kRate;
            samples[n * static_cast<size_t>(each) + static_cast<size_t>(i)] =
                0.35f * std::exp(-t / (secondsEach / 4)) * std::sin(2.0f * 3.14159265f * hertz[n] * t);
        }
    clip->SetData(samples, 0);
    return clip;
}

std::shared_ptr<AudioObject> Definition(std::shared_ptr<engine::AudioClip> clip, float volume)
{
    auto sound = std::make_shared<AudioObject>();
    sound->audioClip = std::move(clip);
    sound->defaultVolume = volume;
    return sound;
}

struct Bank {
    std::shared_ptr<AudioObject> click{Definition(Tone("click", {1800}, 0.03f), 0.8f)};
    std::shared_ptr<AudioObject> popup{Definition(Tone("popup", {880, 1320}, 0.08f), 0.6f)};
    engine::Connection loads;
    engine::Connection copies;
    engine::Connection touches;
};

Bank& TheBank()
{
    return engine::Engine::Current()->Extension<Bank>();
}

// The answer tile's clicks as the click-sound component takes them.
class ResponseButtonClicks : public engine::Component, public ClickListenerButton {
public:
    int AddClickListener(Listener listener) override
    {
        auto* button = gameObject()->GetComponent<ResponseButton>();
        return button ? static_cast<int>(button->OnClick.Add(std::move(listener)).id()) : 0;
    }
    void RemoveClickListener(int handle) override
    {
        if (auto* button = gameObject()->GetComponent<ResponseButton>(); button && handle != 0)
            button->OnClick.Remove(engine::rx::EventToken(handle));
    }
};

bool IsPopup(const engine::GameObject& go)
{
    return go.name().size() >= 5 && go.name().compare(go.name().size() - 5, 5, "Popup") == 0;
}

} // namespace

std::shared_ptr<AudioObject> UiSounds::Click()
{
    return TheBank().click;
}

std::shared_ptr<AudioObject> UiSounds::PopupShown()
{
    return TheBank().popup;
}

void UiSounds::PlaceOnEveryLoad()
{
    Bank& bank = TheBank();
    bank.loads = engine::SceneManager::sceneLoaded().Connect([](engine::Scene* scene, engine::LoadSceneMode) {
        if (scene)
            PlaceIn(*scene);
    });
    // A copy of a template gets them as it is made, before it starts: a popup shown from a
    // template chimes even when no finger has come down since the load.
    bank.copies = engine::Instantiated().Connect([](engine::GameObject* root) {
        if (root)
            PlaceUnder(*root, true);
    });
    // Anything else made after the load (objects built in code) gets its sounds when a finger
    // next comes down, before its touch can end in a click (a later frame).
    bank.touches = engine::Engine::Current()->AddFrameHook(engine::FramePhase::Input, [] {
        // Whichever of this and the touches' own step runs first in the phase.
        bool fingerDown = engine::Input::touchCount() == 0 && engine::Input::pendingCount() > 0;
        for (int i = 0; i < engine::Input::touchCount() && !fingerDown; ++i)
            fingerDown = engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
        if (fingerDown)
            for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
                PlaceIn(*scene);
    });
}

void UiSounds::PlaceIn(engine::Scene& scene)
{
    // A popup shown at once would chime at the scene's start: only hidden ones get the chime.
    for (engine::GameObject* root : scene.GetRootGameObjects())
        PlaceUnder(*root, false);
}

void UiSounds::PlaceUnder(engine::GameObject& root, bool shownPopupsToo)
{
    Bank& bank = TheBank();
    for (auto* button : root.GetComponentsInChildren<engine::Button>(true)) {
        engine::GameObject* go = button->gameObject();
        if (!go->GetComponent<PlayButtonClickFx>())
            go->AddComponent<PlayButtonClickFx>()->_audioFx = bank.click;
    }
    for (auto* tile : root.GetComponentsInChildren<ResponseButton>(true)) {
        engine::GameObject* go = tile->gameObject();
        if (go->GetComponent<PlaySFXOnClickResponseButton>())
            continue;
        if (!go->GetComponent<ClickListenerButton>())
            go->AddComponent<ResponseButtonClicks>();
        // Set before it is enabled: enabling binds it to the tile.
        auto* sound = go->AddComponent<PlaySFXOnClickResponseButton>();
        sound->_activeFx = bank.click;
    }
    for (auto* transform : root.GetComponentsInChildren<engine::Transform>(true)) {
        engine::GameObject* go = transform->gameObject();
        if (IsPopup(*go) && (shownPopupsToo || !go->activeSelf()) && !go->GetComponent<PlaySFXOnShow>())
            go->AddComponent<PlaySFXOnShow>()->sfxObject = bank.popup;
    }
}
