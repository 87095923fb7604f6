#pragma once

namespace roleplay {

// Plays the role-play again: the practise-first choice is dropped and the active scene reloads.
void ReplayRoleplay();

} // namespace roleplay
