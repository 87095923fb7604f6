#pragma once

#include <memory>

struct AudioObject;

// The app's music as the device build's scenes carry it: the audio manager's default music and
// the navigation's app music (one piece, so Main keeps playing what the sign-in started), the
// coach theme of the first welcome, the role-play's theme and its hint popup's theme. No music
// file ships with the app, so each piece is a short quiet loop made here, with its fade times,
// made when first asked for and kept per engine.
class SceneMusic {
public:
    static std::shared_ptr<AudioObject> App();
    static std::shared_ptr<AudioObject> CoachTheme();
    static std::shared_ptr<AudioObject> RoleplayTheme();
    static std::shared_ptr<AudioObject> HintTheme();

    // From now on every loaded scene gets its music: the role-plays their theme, and their hint
    // popup the hint theme while it shows (`PlayHintThemeSong`).
    static void PlaceOnEveryLoad();
};
