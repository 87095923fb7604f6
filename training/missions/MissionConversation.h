#pragma once

// Starts the mission conversation from the carousel's card or the detail's task row: the scene
// loads at once and the carousel is told to reopen the mission's detail on return.
class MissionConversation {
public:
    static void LoadFromCarousel();
};
