/*
 * Synthesises four short looping pieces as sample data and gives role-play screens theirs as
 * scenes load. Each getter passes its notes and its slot to `Kept`, which on the first request has
 * `Music` wrap the samples from `Loop` in an audio object, and afterwards returns that same
 * object. The slots and the scene-load connection live together in one engine extension, so there
 * must be a current engine before a getter or `PlaceOnEveryLoad` is called. The scene builders
 * fetch the app and coach pieces themselves; the load handler places the role-play and hint
 * pieces.
 */
#include "scenes/SceneMusic.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "progress/sounds/PlayHintThemeSong.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "services/audio/AudioObject.h"

#include <cmath>
#include <vector>

namespace {

// Music wants no more than this: a quarter of the effects' rate keeps each loop small.
constexpr int kRate = 22050;

// A `hertz` of 0 is a rest: no sound is added, but its beats still pass.
struct Note {
    float hertz;
    float beats;
};

// A loop of a melody over one bass note per bar (four beats), each note with a soft attack and
// a decay that ends in silence at its slot's end, so the loop's seam does not click.
std::shared_ptr<engine::AudioClip> Loop(const char* name, float beatSeconds, const std::vector<Note>& melody,
                                        const std::vector<float>& bass)
{
    // Cut to whole samples. Bars and notes are both counted from this number, so they stay
    // aligned: at 0.45 s a beat is 9922 samples, not 9922.5, and four bars are 16 x 9922 = 158752.
    const int perBeat = static_cast<int>(beatSeconds * kRate);
    const int length = perBeat * 4 * static_cast<int>(bass.size());
    std::vector<float> samples(static_cast<size_t>(length), 0.0f);
    auto add = [&](int from, int count, float hertz, float level) {
        // 220 samples, about 10 ms, of rise and 441 samples, 20 ms, of fall, whatever the note's
        // length.
        const int attack = kRate / 100;
        const int release = kRate / 50;
        for (int i = 0; i < count && from + i < length; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // The decay is measured against the note's own length, so long and short notes alike
            // fall to about 5% (e^-3) by their end; the release ramp below takes away the rest.
            float envelope = std::exp(-3.0f * static_cast<float>(i) / static_cast<float>(count));
            envelope *= std::min(1.0f, static_cast<float>(i) / attack);
            envelope *= std::min(1.0f, static_cast<float>(count - i) / release);
            // Added rather than assigned, because bass and melody share the samples. Notes within
            // one voice do not overlap, so the sum stays within 0.12 + 0.1 = 0.22 and needs no
            // clipping.
            samples[static_cast<size_t>(from + i)] +=
                level * envelope * std::sin(2.0f * 3.14159265f * hertz * t);
        }
    };
    for (size_t bar = 0; bar < bass.size(); ++bar)
        add(static_cast<int>(bar) * perBeat * 4, perBeat * 4, bass[bar], 0.12f);
    // The bass sets the loop's length and the melody repeats until it is full: the hint theme's 4
    // beats run twice over its 8. The melody needs a note of at least one sample, since `at` moves
    // only by `count`.
    int at = 0;
    for (int pass = 0; at < length; ++pass)
        for (const Note& note : melody) {
            // A note that would cross the loop's end is shortened before its envelope is computed,
            // so it still fades out by the seam.
            const int count = static_cast<int>(note.beats * static_cast<float>(perBeat));
            if (note.hertz > 0)
                add(at, std::min(count, length - at), note.hertz, 0.1f);
            at += count;
            if (at >= length)
                break;
        }
    auto clip = engine::AudioClip::Create(name, length, 1, kRate);
    clip->SetData(samples, 0);
    return clip;
}

// A piece: its clip's name, the beat, the melody over one bass note a bar, and how it plays.
struct Piece {
    const char* name;
    float beatSeconds;
    std::vector<Note> melody;
    std::vector<float> bass;
    float volume;
    float fadeSeconds;
};

// Renders the whole loop before returning, so the cost falls on a piece's first request.
std::shared_ptr<AudioObject> Music(const Piece& piece)
{
    auto music = std::make_shared<AudioObject>();
    music->audioClip = Loop(piece.name, piece.beatSeconds, piece.melody, piece.bass);
    music->defaultVolume = piece.volume;
    music->loop = true;
    music->fadeInTime = piece.fadeSeconds;
    music->fadeOutTime = piece.fadeSeconds;
    return music;
}

// Pitches of the pieces (Hz).
constexpr float C3 = 130.81f, F3 = 174.61f, G3 = 196.00f, A3 = 220.00f, D3 = 146.83f, E3 = 164.81f;
// Halving a frequency lowers it by an octave, which is how the pieces reach pitches not listed
// here: A3 / 2 is 110 Hz.
constexpr float C4 = 261.63f, D4 = 293.66f, E4 = 329.63f, F4 = 349.23f, G4 = 392.00f, A4 = 440.00f,
                B4 = 493.88f, C5 = 523.25f, D5 = 587.33f, E5 = 659.25f;

// A slot is empty until its piece is first requested. `loads` keeps the load handler's connection
// beside the pieces it hands out.
struct Pieces {
    std::shared_ptr<AudioObject> app, coach, roleplay, hint;
    engine::Connection loads;
};

Pieces& ThePieces()
{
    return engine::Engine::Current()->Extension<Pieces>();
}

// Each piece is made when first asked for and kept in its slot.
std::shared_ptr<AudioObject> Kept(std::shared_ptr<AudioObject> Pieces::*slot, const Piece& piece)
{
    // A reference into the slot, so the new piece is stored and not just returned. The caller
    // builds its `Piece` on each call, but it is rendered only while the slot is empty. Callers
    // share one object, so a change to its volume or fades reaches them all.
    auto& kept = ThePieces().*slot;
    if (!kept)
        kept = Music(piece);
    return kept;
}

} // namespace

// Sixteen one-beat notes over four bars of bass: 16 x 0.5 s makes an 8 s loop.
std::shared_ptr<AudioObject> SceneMusic::App()
{
    return Kept(&Pieces::app, {"app-music",
                               0.5f,
                               {{C4, 1},
                                {E4, 1},
                                {G4, 1},
                                {E4, 1},
                                {A4, 1},
                                {E4, 1},
                                {C5, 1},
                                {A4, 1},
                                {F4, 1},
                                {A4, 1},
                                {C5, 1},
                                {A4, 1},
                                {G4, 1},
                                {B4, 1},
                                {D5, 1},
                                {B4, 1}},
                               {C3, A3 / 2, F3, G3},
                               0.35f,
                               1.0f});
}

// The note lengths add up to 16 beats, matching the four bass bars, so the melody ends with the
// loop after 9.6 s. Keep the two equal when editing, or the melody is cut at the seam or starts
// again before it.
std::shared_ptr<AudioObject> SceneMusic::CoachTheme()
{
    return Kept(&Pieces::coach,
                {"coach-theme",
                 0.6f,
                 {{G4, 2}, {E4, 1}, {G4, 1}, {A4, 2}, {G4, 2}, {E4, 2}, {D4, 1}, {E4, 1}, {C4, 4}},
                 {C3, F3, G3 / 2, C3},
                 0.35f,
                 0.5f});
}

// Three bars leave their second beat silent, and the bass steps down from 110 Hz to about 82 Hz.
std::shared_ptr<AudioObject> SceneMusic::RoleplayTheme()
{
    return Kept(&Pieces::roleplay, {"roleplay-theme",
                                    0.45f,
                                    {{A4, 1},
                                     {0, 1},
                                     {E4, 1},
                                     {A4, 1},
                                     {G4, 1},
                                     {0, 1},
                                     {D4, 1},
                                     {G4, 1},
                                     {F4, 1},
                                     {0, 1},
                                     {C4, 1},
                                     {F4, 1},
                                     {E4, 2},
                                     {B4 / 2, 2}},
                                    {A3 / 2, G3 / 2, F3 / 2, E3 / 2},
                                    0.3f,
                                    0.5f});
}

// A one-bar melody over two bass notes, so it is heard twice in a loop of 3.2 s.
std::shared_ptr<AudioObject> SceneMusic::HintTheme()
{
    return Kept(&Pieces::hint,
                {"hint-theme", 0.4f, {{E5, 1}, {C5, 1}, {D5, 1}, {G4, 1}}, {C3, D3}, 0.3f, 0.3f});
}

// Scenes loaded before this call get no music from it, so it has to come before the first load.
void SceneMusic::PlaceOnEveryLoad()
{
    // After the scene's Awake (the hint popup is hidden by then), before its Start (which plays
    // the role-play's theme).
    ThePieces().loads =
        engine::SceneManager::sceneLoaded().Connect([](engine::Scene* scene, engine::LoadSceneMode) {
            if (!scene)
                return;
            for (engine::GameObject* root : scene->GetRootGameObjects())
                for (auto* screen : root->GetComponentsInChildren<RoleplayEntryPresenter>(true)) {
                    // A theme the screen already has is kept; only an empty field gets the shared
                    // piece.
                    if (!screen->_bikeShopThemeSong)
                        screen->_bikeShopThemeSong = RoleplayTheme();
                    engine::GameObject* hint = screen->_hintChoiceCached.Get();
                    // The check keeps a popup from getting a second player, for instance when two
                    // screens refer to the same one. The player takes the screen's own theme,
                    // which is why that field is filled first.
                    if (hint && !hint->GetComponent<PlayHintThemeSong>()) {
                        auto* song = hint->AddComponent<PlayHintThemeSong>();
                        song->_hintPopupThemeSong = HintTheme();
                        song->_bikeShopThemeSong = screen->_bikeShopThemeSong;
                    }
                }
        });
}
