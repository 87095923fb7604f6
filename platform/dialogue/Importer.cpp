/*
 * Leaves the reading to ProjectReader, logs the error it reports and returns the project either
 * way. After a failure that is an empty project rather than null, so it can still be passed to
 * Convert.
 */
#include "platform/dialogue/Importer.h"

#include "engine/Debug.h"
#include "platform/dialogue/ProjectReader.h"

namespace dialogue {

namespace {
std::shared_ptr<const Project> Logged(ProjectReader::Result result)
{
    if (!result.error.empty())
        engine::Debug::LogError(result.error);
    return result.project;
}
} // namespace

std::shared_ptr<const Project> Importer::ReadText(std::string_view xml)
{
    return Logged(ProjectReader::FromText(xml));
}

std::shared_ptr<const Project> Importer::ReadFile(const std::string& path)
{
    return Logged(ProjectReader::FromFile(path));
}

Database Importer::Convert(const Project& project)
{
    return Database::FromProject(project);
}

} // namespace dialogue
