#pragma once

#include <string>

// Where the notes page comes from: the hosted page, and its package on the default content host
// or, when the session's content base names the alternative host's domain word, on that host.
struct NotesPageSettings {
    std::string hostedPageUrl{"https://notes.voxla.dev/index.html"};
    std::string packageUrl;
    std::string alternativePackageUrl;
    std::string alternativeDomainWord;
};
