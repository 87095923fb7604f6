/*
 * Reads the program's arguments from the engine and extracts settings from the one that holds the
 * custom prefix. Nothing is cached, so each GetCustomArgument call fetches and parses them all
 * again.
 */
#include "foundation/CommandLineHelper.h"

#include "engine/Application.h"

std::vector<std::string> CommandLineHelper::GetCommandLineArgs()
{
    return engine::Application::GetCommandLineArgs();
}

std::string CommandLineHelper::GetCommandLine()
{
    std::string line;
    for (auto& arg : GetCommandLineArgs()) {
        // Arguments are joined without quoting, so one that contains a space looks like two.
        if (!line.empty())
            line += ' ';
        line += arg;
    }
    return line;
}

std::map<std::string, std::string> CommandLineHelper::GetCustomArguments()
{
    return ParseCustomCommandlineArgs(GetCommandLineArgs());
}

std::map<std::string, std::string>
CommandLineHelper::ParseCustomCommandlineArgs(const std::vector<std::string>& args)
{
    std::map<std::string, std::string> result;
    const std::string* custom = nullptr;
    for (auto& arg : args) {
        // The prefix counts anywhere in the argument, not just at its start.
        if (arg.find(CUSTOM_ARGS_PREFIX) == std::string::npos)
            continue;
        if (custom)
            return {};
        custom = &arg;
    }
    if (!custom)
        return result;
    std::string text = *custom;
    for (size_t at; (at = text.find(CUSTOM_ARGS_PREFIX)) != std::string::npos;)
        text.erase(at, CUSTOM_ARGS_PREFIX.size());
    size_t start = 0;
    for (;;) {
        size_t end = text.find(CUSTOM_ARGS_SEPARATOR, start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = part.find('=');
        // An empty part, as after a trailing separator, also lands here: "a=1;" gives {a: 1} plus
        // an empty key.
        if (eq == std::string::npos)
            result.emplace(part, "");
        else if (part.find('=', eq + 1) == std::string::npos)
            result.emplace(part.substr(0, eq), part.substr(eq + 1));
        if (end == std::string::npos)
            break;
        // At most text.size(), a start that substr accepts and answers with an empty part.
        start = end + 1;
    }
    return result;
}

std::string CommandLineHelper::GetCustomArgument(std::string_view argumentName)
{
    auto arguments = GetCustomArguments();
    auto it = arguments.find(std::string{argumentName});
    // A missing name and a flag without a value both give an empty string.
    return it == arguments.end() ? std::string{} : it->second;
}
