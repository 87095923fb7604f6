#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CommandLineHelper {
public:
    static constexpr std::string_view CUSTOM_ARGS_PREFIX = "-args:";
    static constexpr char CUSTOM_ARGS_SEPARATOR = ';';

    static std::vector<std::string> GetCommandLineArgs();
    static std::string GetCommandLine();
    static std::map<std::string, std::string> GetCustomArguments();
    // From the one argument that holds "-args:": "k=v;flag" gives {k: v, flag: ""}. A part with
    // two or more '=' is skipped; a key given twice keeps its first value. No such argument, or
    // more than one, gives an empty result.
    static std::map<std::string, std::string>
    ParseCustomCommandlineArgs(const std::vector<std::string>& args);
    static std::string GetCustomArgument(std::string_view argumentName);
};
