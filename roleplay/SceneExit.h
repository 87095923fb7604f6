#pragma once

namespace roleplay {

// The way out of a role-play scene, one per screen that offers it: the first of its steps loads
// the next scene and every later one (a double tap, a second path that ends the play) does
// nothing, so a scene is left once.
class SceneExit {
public:
    bool Leaving() const { return _leaving; }

    // Back to "Main". False when the scene is already being left.
    bool ToMain();
    // The active scene again, as it is.
    bool ReloadScene();
    // The role-play again: the practise-first choice is dropped and the active scene reloads.
    bool ReplayRoleplay();

private:
    bool Leave();

    bool _leaving{false};
};

} // namespace roleplay
