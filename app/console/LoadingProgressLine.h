#pragma once

#include <iosfwd>
#include <string>

// The loading progress shown while the console waits: one line for what the app waits for (the
// sign-in, the first load of the trainee's data, a module download with its bar). On a terminal
// it is redrawn in place; elsewhere (a script's output, a log) a new line is printed only when it
// changes (a bar by a whole cell), so a long download adds a handful of lines, not one per frame.
class LoadingProgressLine {
public:
    static constexpr int kWidth = 20;

    // What is loading now: whether it runs and, for a measured wait, its fraction (0 to 1); once
    // it has ended, the fraction where it stopped.
    struct Sample {
        bool running{false};
        float fraction{0};
        const char* what{"module download"};
        // A wait without a measure shows "WHAT ..." while it runs and "WHAT done" at its end.
        bool measured{true};
    };

    LoadingProgressLine(std::ostream& out, bool inPlace);
    ~LoadingProgressLine();
    LoadingProgressLine(const LoadingProgressLine&) = delete;
    LoadingProgressLine& operator=(const LoadingProgressLine&) = delete;

    // A running wait is shown; when it ends, or another takes its place, its final state is shown
    // once and the line ends. True when something was written.
    bool Update(Sample sample);
    // Ends a line redrawn in place, so the next output starts on its own line.
    void End();

    // The session's module download, the one the loading screen's bar follows.
    static Sample ModuleDownload();
    // What the app waits for now: the sign-in, then the first load of the essential data, then a
    // module download.
    static Sample Current();

private:
    bool Show(const Sample& sample);

    std::ostream& _out;
    bool _inPlace;
    bool _open{false};
    bool _shown{false};
    Sample _current;
    std::string _last;
};
