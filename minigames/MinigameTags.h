/*
 * Holds the tag texts as compile-time constants, usable without an instance.
 */
#pragma once

// The tags of the game scenes' screens.
struct MinigameTags {
    static constexpr const char* GameObjectiveTag = "GameObjectiveScreen";
    static constexpr const char* GameInstructionTag = "GameInstructionScreen";
    static constexpr const char* RoundInformTag = "RoundInformScreen";
    // The text can't be derived from the constant's name: GameScreenTag holds GamePlayScreen.
    static constexpr const char* GameScreenTag = "GamePlayScreen";
    static constexpr const char* RoundFeedbackTag = "RoundFeedbackScreen";
    static constexpr const char* GameFeedbackTag = "GameFeedbackScreen";
    // Differs from RoundFeedbackTag's text only in its ending, Popup instead of Screen.
    static constexpr const char* RoundFeedbackPopupTag = "RoundFeedbackPopup";
    static constexpr const char* TimeOverPopupTag = "TimeOverPopup";
    static constexpr const char* GamePausePopupTag = "GamePausePopup";
    static constexpr const char* GameFeedbackPresenterTag = "GameFeedbackPresenter";
    static constexpr const char* GameContextTag = "GameContext";
    // Ends in Scene, unlike the Screen and Popup texts above.
    static constexpr const char* GamePrepareTag = "GamePrepareScene";
};
