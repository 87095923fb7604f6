#include "app/console/LoadingProgressLine.h"

#include "app/console/ScreenPrinter.h"
#include "model/CoreGameModel.h"
#include "services/session/PersistentService.h"

#include <algorithm>
#include <cmath>
#include <ostream>

LoadingProgressLine::LoadingProgressLine(std::ostream& out, bool inPlace) : _out(out), _inPlace(inPlace) {}

LoadingProgressLine::~LoadingProgressLine()
{
    End();
}

void LoadingProgressLine::Update(Sample sample)
{
    if (sample.running) {
        Show(sample.fraction);
        _shown = true;
        return;
    }
    if (!_shown)
        return;
    // The download ended: where it stopped, then a later one starts a line of its own.
    Show(sample.fraction);
    End();
    _shown = false;
    _last.clear();
}

void LoadingProgressLine::Show(float fraction)
{
    float f = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    std::string line = "module download " + ScreenPrinter::Bar(f, kWidth);
    if (_inPlace) {
        if (line == _last)
            return;
        _out << "\r" << line << std::flush;
        _open = true;
    } else {
        // Only the bar's cells count here, not each percent.
        std::string cells = line.substr(0, line.find(']') + 1);
        if (cells == _last)
            return;
        _out << line << "\n" << std::flush;
        line = cells;
    }
    _last = std::move(line);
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
