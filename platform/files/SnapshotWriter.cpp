/*
 * Turns each text into shared, read-only bytes and queues them under the one file path, the same
 * path Flush then waits on.
 */
#include "platform/files/SnapshotWriter.h"

#include <memory>

namespace platform {

SnapshotWriter::SnapshotWriter(std::string filePath, std::string failure)
    : _filePath{std::move(filePath)}, _failure{std::move(failure)}
{}

SnapshotWriter::~SnapshotWriter() = default;

void SnapshotWriter::Write(std::string text)
{
    _writes.Write(_filePath, std::make_shared<const Bytes>(text.begin(), text.end()), _failure);
}

Status SnapshotWriter::Flush()
{
    return _writes.Flush(_filePath);
}

} // namespace platform
