/*
 * Turns a tap on the wired button into a scene load, or into an error log when the scene name is
 * empty.
 */
#include "minigames/MinigamePresenter.h"

#include "engine/Debug.h"
#include "engine/SceneManager.h"

void MinigamePresenter::Start()
{
    // The handler tests this Ref on every tap before calling through it.
    engine::Ref<MinigamePresenter> self{this};
    if (auto* button = _minigameButton.Get())
        button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (self)
                self->OnButtonMiniGamePressInTraining();
        });
}

void MinigamePresenter::OnButtonMiniGamePressInTraining()
{
    if (_minigameName.empty()) {
        engine::Debug::LogError(std::string(kLogTag) + ": no scene to load", this);
        return;
    }
    engine::SceneManager::LoadScene(_minigameName);
}
