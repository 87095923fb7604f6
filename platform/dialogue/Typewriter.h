#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace dialogue {

// Types a line into the text on its object, a character (a UTF-8 code point) at a time. At 0
// characters a second the line shows whole at once.
class Typewriter : public engine::Component {
public:
    float charactersPerSecond{0};

    void Play(const std::string& text);
    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    // Shows the whole line at once.
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }

protected:
    void Update() override;

private:
    void Show(size_t bytes);

    std::string _full;
    size_t _shownBytes{0};
    double _progress{0};
    bool _playing{false};
    bool _paused{false};
};

} // namespace dialogue
