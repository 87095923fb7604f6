/*
 * Builds the library's logger tree on first use and returns the same instance to every caller;
 * initialising the static local is thread-safe. Parents are assigned before their children,
 * because each Child call goes through the parent's pointer.
 */
#include "helpernet/K4Logs.h"

namespace ZarvoHelper {

const K4Logs& K4Logs::Get()
{
    static const K4Logs logs = [] {
        K4Logs l;
        l.Default = Log::GetLogger(Log::LOG_NAME);
        l.Test = l.Default->Child("Test");
        l.Net = l.Default->Child("Net");
        l.NetSocket = l.Net->Child("Socket");
        l.Rpc = l.Net->Child("Rpc");
        l.Platforms = l.Default->Child("Platforms");
        l.JsonPlayerEngine = l.Platforms->Child("JsonPlayerEngine");
        l.PlayerEngine = l.Platforms->Child("PlayerEngine");
        l.DevEngine = l.Platforms->Child("DevEngine");
        l.ServerEngine = l.Platforms->Child("ServerEngine");
        return l;
    }();
    return logs;
}

} // namespace ZarvoHelper
