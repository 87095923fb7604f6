#pragma once

#include <functional>
#include <string>

// The replay request of a completed mission's row, card or grid button: the replay popup asks
// first and runs `replay` once confirmed. Nothing happens while no popup listens.
class MissionReplay {
public:
    static void Ask(std::function<void()> replay, const std::string& missionName);
};
