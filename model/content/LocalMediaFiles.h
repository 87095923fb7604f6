#pragma once

#include "platform/files/File.h"

#include <map>
#include <memory>
#include <string>

class ContentfulAsset;

namespace model {

// Gives records the files a content folder holds. A picture's bytes are read once and shared by
// every record of the file (pictures are drawn from memory); any other file stays on disk, its
// records reading it when asked, so that a conversation project or a face file, which its reader
// takes from the path, is not held a second time beside what that reader makes of it.
class LocalMediaFiles {
public:
    // False, with nothing changed, when the file cannot be read.
    bool Bind(ContentfulAsset& record, const std::string& path);
    // Whether the records of that file hold its bytes.
    static bool HeldInMemory(const std::string& path);
    // Whether the file can be opened for reading.
    static bool Readable(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<const platform::Bytes>> _read;
};

} // namespace model
