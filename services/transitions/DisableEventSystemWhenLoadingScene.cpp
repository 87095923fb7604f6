/*
 * Disables the event system as soon as the component awakes, then a coroutine turns it back on
 * once the transition manager stops reporting loading data. Without a manager the coroutine skips
 * its waits.
 */
#include "services/transitions/DisableEventSystemWhenLoadingScene.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "services/transitions/TransitionManager.h"

void DisableEventSystemWhenLoadingScene::Awake()
{
    if (!_eventSystem)
        _eventSystem = GetComponent<engine::EventSystem>();
    if (!_eventSystem) {
        engine::Debug::LogError("_eventSystem  is null", this);
        engine::Destroy(this);
        return;
    }
    _eventSystem->SetEnabled(false);
    StartCoroutine(EnableWhenLoaded());
}

engine::Routine DisableEventSystemWhenLoadingScene::EnableWhenLoaded()
{
    if (engine::Ref<TransitionManager> manager{TransitionManager::Instance()}) {
        // Built before the yield: GCC 12 frees a lambda-holding temporary of a co_yield twice.
        engine::WaitWhile loadingData{[manager] { return manager && manager->IsLoadingData(); }};
        co_yield std::move(loadingData);
        co_yield engine::WaitForEndOfFrame{};
    }
    // Fetched again here because frames may have passed since Awake and the event system may be
    // gone.
    if (auto* events = _eventSystem.Get())
        events->SetEnabled(true);
}
