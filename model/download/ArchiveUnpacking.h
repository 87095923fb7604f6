#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace model {

// A downloaded content archive unpacked into its folder whole or not at all, then removed. Runs
// where it is called (a worker, mostly) and touches nothing but the files; what came of it is
// for the caller to log in its own words and order.
class ArchiveUnpacking {
public:
    enum class Into {
        // The archive's files become the folder.
        Replace,
        // The archive's files join a folder that others share, replacing those of the same name.
        Merge,
    };

    struct Job {
        std::string archivePath;
        std::string password;
        std::string folder;
        Into into{Into::Replace};
        // The starts of the error when the archive cannot be opened or extracted (the reason follows).
        std::string openFailed;
        std::string extractFailed;
        // Set from elsewhere, it stops the extraction as a failure.
        const std::atomic<bool>* cancelled{nullptr};
    };

    struct Outcome {
        bool ok{false};
        // Entries left out, as the archive names them.
        std::vector<std::string> refused;
        std::string error;
        // Why the archive stayed after its files came out; it only takes room until the next download.
        std::string unremoved;
    };

    static Outcome Run(const Job& job);
};

} // namespace model
