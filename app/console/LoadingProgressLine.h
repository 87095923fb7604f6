#pragma once

#include <iosfwd>
#include <string>

// The loading progress shown while the console waits: one bar line. On a terminal it is redrawn in
// place; elsewhere (a script's output, a log) a new line is printed only when the bar moves by a
// cell, so a long download adds a handful of lines, not one per frame.
class LoadingProgressLine {
public:
    static constexpr int kWidth = 20;

    // What is loading now: whether a download runs and its fraction (0 to 1); once it has ended,
    // the fraction where it stopped.
    struct Sample {
        bool running{false};
        float fraction{0};
    };

    LoadingProgressLine(std::ostream& out, bool inPlace);
    ~LoadingProgressLine();
    LoadingProgressLine(const LoadingProgressLine&) = delete;
    LoadingProgressLine& operator=(const LoadingProgressLine&) = delete;

    // A running download is shown; when it ends, its final state is shown once and the line ends.
    void Update(Sample sample);
    // Ends a line redrawn in place, so the next output starts on its own line.
    void End();

    // The session's module download, the one the loading screen's bar follows.
    static Sample ModuleDownload();

private:
    void Show(float fraction);

    std::ostream& _out;
    bool _inPlace;
    bool _open{false};
    bool _shown{false};
    std::string _last;
};
