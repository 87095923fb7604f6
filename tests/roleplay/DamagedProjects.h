// Conversation projects broken as a download or a server can break them, each with the reason
// its reader logs.
#pragma once

#include "platform/dialogue/ProjectReader.h"

#include <string>
#include <vector>

namespace roleplay_test {

struct DamagedProject {
    const char* name;
    std::string project;
    const char* error;
};

inline std::vector<DamagedProject> DamagedProjects(const std::string& good)
{
    return {
        {"truncated", good.substr(0, good.size() / 2), "not well-formed"},
        {"empty", "", "not well-formed"},
        {"not XML", "{\"conversations\": []}", "not well-formed"},
        {"of another root", "<conversation title=\"Customer visit\"/>", "no ChatMapperProject root"},
        {"over its cap", good + std::string(dialogue::ProjectReader::kMaxProjectBytes, ' '), "too large"},
    };
}

} // namespace roleplay_test
