/*
 * Shows and hides a popup through its canvas group and keeps at most one retry callback between
 * showing and dismissal. Show stores the callback, and both Close and Retry clear it, so it runs
 * at most once per showing. Start wires the two buttons to those methods.
 */
#include "webviews/taskpages/TaskPageFailurePopup.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <utility>

void TaskPageFailurePopup::Start()
{
    engine::Ref<TaskPageFailurePopup> self(this);
    if (auto* retry = _retryButton.Get())
        _retryClicks = retry->clicked().Connect([self] {
            if (auto* popup = self.Get())
                popup->Retry();
        });
    if (auto* close = _closeButton.Get())
        _closeClicks = close->clicked().Connect([self] {
            if (auto* popup = self.Get())
                popup->Close();
        });
}

void TaskPageFailurePopup::Show(const std::string& message, std::function<void()> retry)
{
    _retry = std::move(retry);
    if (auto* text = _message.Get())
        text->SetText(message);
    if (auto* button = _retryButton.Get())
        button->gameObject()->SetActive(static_cast<bool>(_retry));
    SetShown(true);
}

void TaskPageFailurePopup::Close()
{
    _retry = nullptr;
    SetShown(false);
}

void TaskPageFailurePopup::Retry()
{
    // Hidden first: a retry that fails again at once shows the popup again with its own retry.
    auto retry = std::exchange(_retry, nullptr);
    SetShown(false);
    if (retry)
        retry();
}

void TaskPageFailurePopup::SetShown(bool shown)
{
    _shown = shown;
    // Hiding changes the canvas group and leaves the object active: alpha 0 makes it invisible,
    // and without raycast blocking the taps reach what lies behind.
    if (auto* group = _group.Get()) {
        group->SetAlpha(shown ? 1.f : 0.f);
        group->SetInteractable(shown);
        group->SetBlocksRaycasts(shown);
    }
}
