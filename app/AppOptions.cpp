/*
 * Reads the command line in one pass from left to right and holds the help text. Parse throws at
 * the first argument it cannot use, so no half-filled options are returned. It only records what
 * was asked: files are not opened and paths are not checked here.
 */
#include "app/AppOptions.h"

#include <stdexcept>

AppOptions AppOptions::Parse(const std::vector<std::string>& args)
{
    AppOptions options;
    options.args = args;
    // args[0] is the program's name; an empty vector skips the loop and gives the defaults.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop's own index past the value, so it is not read as an option: for "voxla
        // --data-dir d --window", i goes from 1 to 2 here and the loop continues at 3. Text
        // starting with "--" is refused, so "--config --window" reports a missing value; a file
        // with such a name can be given as "./--name".
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
                throw std::invalid_argument(arg + " needs a value");
            into = args[++i];
        };
        // Help is only a flag, so a bad option after it still throws. When options repeat or
        // contradict each other, the later one wins.
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--config")
            value(options.configFile);
        else if (arg == "--data-dir")
            value(options.dataDir);
        else if (arg == "--script")
            value(options.scriptFile);
        else if (arg == "--window")
            options.window = true;
        else if (arg == "--console")
            options.window = false;
        else if (arg == "--trainee")
            value(options.trainee);
        else
            throw std::invalid_argument("unknown option " + arg + " (see --help)");
    }
    return options;
}

// This text is kept by hand, apart from Parse and AppPaths::Resolve: a new option or default has
// to be changed in both places.
std::string AppOptions::Usage()
{
    return "usage: voxla [--config FILE] [--data-dir DIR] [--script FILE] [--trainee ID]\n"
           "             [--window | --console] [--help]\n"
           "\n"
           "  --config FILE    endpoint and settings file (JSON; see config/example.json). Without\n"
           "                   an \"endpoint\" the app starts its embedded backend on 127.0.0.1.\n"
           "                   Settings may come from VOXLA_OAUTH_CLIENT_ID, VOXLA_OAUTH_CLIENT_SECRET,\n"
           "                   VOXLA_ARCHIVE_PASSWORD and VOXLA_ANALYTICS_KEY instead.\n"
           "  --data-dir DIR   the data folder (default $XDG_DATA_HOME/voxla/data); the preference\n"
           "                   file is then DIR.prefs.json beside it (default\n"
           "                   $XDG_CONFIG_HOME/voxla/prefs.json)\n"
           "  --script FILE    run the console commands of FILE without a prompt, then quit\n"
           "  --trainee ID     the sample trainee the embedded backend signs in (default dev-trainee,\n"
           "                   the pilot company's; dev-trainee-zh is the foundation company's)\n"
           "  --window         open the device window: the screen shown, the mouse as a finger,\n"
           "                   typing into the focused field, Escape as the back key, and sound;\n"
           "                   closing it quits. The console keeps working beside it.\n"
           "  --console        the console only (the default)\n"
           "  --help           this text\n"
           "\n"
           "Console commands (`help` at the prompt describes each): screen, tap, swipe, drag, type,\n"
           "choose, gallery, back, page, page send, pdf, open, wait, wait-until, play-game, log,\n"
           "play-task, pick-date, intents, sounds, help, quit\n";
}
