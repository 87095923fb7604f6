/*
 * Reveals a line by cutting the full text at a growing byte position. Play resets the state,
 * Update moves the position on with time, and Stop jumps to the end.
 */
#include "platform/dialogue/Typewriter.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace dialogue {

namespace {
// The end of the code point starting at i.
size_t NextCodePoint(const std::string& s, size_t i)
{
    ++i;
    // Bytes of the form 10xxxxxx continue a character, so a two-byte "é" is not cut in half.
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}
} // namespace

void Typewriter::Show(size_t bytes)
{
    _shownBytes = bytes;
    if (auto* text = gameObject()->GetComponent<engine::Text>())
        text->SetText(_full.substr(0, bytes));
}

void Typewriter::Play(const std::string& text)
{
    _full = text;
    _progress = 0;
    _paused = false;
    if (charactersPerSecond <= 0 || text.empty()) {
        _playing = false;
        Show(_full.size());
        return;
    }
    _playing = true;
    Show(0);
}

void Typewriter::Stop()
{
    if (!_playing)
        return;
    _playing = false;
    _paused = false;
    Show(_full.size());
}

void Typewriter::Update()
{
    if (!_playing || _paused)
        return;
    // Fractions carry over: at 30 characters a second, a frame of 0.05 seconds adds 1.5, which
    // shows one character and keeps 0.5.
    _progress += engine::Time::deltaTime() * charactersPerSecond;
    size_t bytes = _shownBytes;
    while (_progress >= 1 && bytes < _full.size()) {
        bytes = NextCodePoint(_full, bytes);
        _progress -= 1;
    }
    if (bytes != _shownBytes)
        Show(bytes);
    if (bytes >= _full.size())
        _playing = false;
}

} // namespace dialogue
