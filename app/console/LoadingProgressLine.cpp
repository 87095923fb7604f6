/*
 * Turns polled samples of what the app is waiting for into console progress text, redrawn in place
 * or printed as separate lines. Current picks the wait to report, Update tracks its start, change
 * and end, and Show writes only when the visible state differs from the last one written. Update
 * relies on being called repeatedly, since it compares each sample with the previous running one.
 */
#include "app/console/LoadingProgressLine.h"

#include "app/console/ScreenPrinter.h"
#include "engine/SceneManager.h"
#include "model/CoreGameModel.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

LoadingProgressLine::LoadingProgressLine(std::ostream& out, bool inPlace) : _out(out), _inPlace(inPlace) {}

LoadingProgressLine::~LoadingProgressLine()
{
    End();
}

bool LoadingProgressLine::Update(Sample sample)
{
    bool wrote = false;
    const bool same = std::strcmp(sample.what, _current.what) == 0;
    if (_shown && (!sample.running || !same)) {
        // The wait ended, or another took its place: where it stopped, then the next one starts a
        // line of its own.
        Sample ended = same ? sample : _current;
        // Clearing the flag makes an unmeasured wait end in " done" instead of " ...", so its key
        // differs and it is written; a measured one is rewritten only if its bar moved.
        ended.running = false;
        wrote = Show(ended);
        End();
        _shown = false;
        // Forgetting the key lets a later wait with identical text print again.
        _last.clear();
    }
    if (sample.running) {
        _current = sample;
        // Show comes first because `||` would otherwise skip drawing the new wait after a closing
        // line was written.
        wrote = Show(sample) || wrote;
        _shown = true;
    }
    return wrote;
}

bool LoadingProgressLine::Show(const Sample& sample)
{
    std::string line = sample.what;
    std::string key;
    if (sample.measured) {
        // NaN would pass through clamp, so any non-finite fraction becomes 0; 1.2 becomes 1.
        float f = std::isfinite(sample.fraction) ? std::clamp(sample.fraction, 0.0f, 1.0f) : 0.0f;
        line += " " + ScreenPrinter::Bar(f, kWidth);
        // Off a terminal only the bar's cells count, not each percent.
        key = _inPlace ? line : line.substr(0, line.find(']') + 1);
    } else {
        line += sample.running ? " ..." : " done";
        key = line;
    }
    if (key == _last)
        return false;
    if (_inPlace) {
        _out << "\r" << line << std::flush;
        _open = true;
    } else {
        _out << line << "\n" << std::flush;
    }
    _last = std::move(key);
    return true;
}

void LoadingProgressLine::End()
{
    if (_open)
        _out << "\n" << std::flush;
    _open = false;
}

LoadingProgressLine::Sample LoadingProgressLine::ModuleDownload()
{
    auto* session = PersistentService::Instance();
    if (!session || !session->GetCoreGameModel())
        return {};
    auto& downloader = session->GetCoreGameModel()->Downloader();
    return {downloader.IsDownloading(), downloader.Progress()};
}

LoadingProgressLine::Sample LoadingProgressLine::Current()
{
    auto* session = PersistentService::Instance();
    const bool loaded = session && session->IsEssentialDataWasLoaded();
    const bool loading = session && !loaded && session->Step() != PersistentService::LoadStep::None;
    if (loading)
        return {true, 0, "essential data load", false};
    // Asked before every frame of a wait: once the data is in, only the download is looked at.
    if (!loaded) {
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        if (scene && (scene->name() == SceneNames::Start || scene->name() == SceneNames::Login))
            return {true, 0, "sign-in", false};
    }
    return ModuleDownload();
}
