#pragma once

#include <string>

// The mission conversation's scene: the dialogue runtime with the scene's settings, the header
// and pause popup, the dialogue screen with its four line panels, four menus, whiteboard, flash
// card, exposition panel, text field and date-picker page, the scene's one character, the loading
// overlay and the connection popup.
class RoleplayV4Scene {
public:
    static constexpr const char* kSceneName = "RoleplayV4";
    static constexpr const char* kDialogueManagerName = "DialogueManager";
    // The cast member who speaks the mission conversations.
    static constexpr const char* kCharacterName = "Voxa";

    // `datePickerPage`: the packaged date-picker page's file; none leaves the picker out.
    static void Build(const std::string& datePickerPage);
    static void Register(std::string datePickerPage);
    // The packaged page of this build.
    static std::string PackagedDatePickerPage();
};
