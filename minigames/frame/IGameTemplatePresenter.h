#pragma once

// What the game frame knows of the game on its play screen. Every operation takes nothing and
// returns nothing; the order is the contract's slot order.
class IGameTemplatePresenter {
public:
    virtual ~IGameTemplatePresenter() = default;

    virtual void LoadGameData() = 0;
    virtual void StartGame() = 0;
    virtual void StepNextRound() = 0;
    virtual void StepNextQuestion() = 0;
    virtual void SetupView() = 0;
    virtual void ResetView() = 0;
    virtual void HandleContext() = 0;
    virtual void OnGamePaused() = 0;
    virtual void OnGameResume() = 0;
    virtual void OnResumeByContext() = 0;
    virtual void OnGameEnded() = 0;
};
