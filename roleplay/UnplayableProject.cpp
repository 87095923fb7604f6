/*
 * Latches an empty project as unplayable; a later project with content still gets true from Check.
 */
#include "roleplay/UnplayableProject.h"

#include "platform/dialogue/Project.h"

bool UnplayableProject::Check(const dialogue::Project& project)
{
    if (project.empty())
        Mark();
    return _marked;
}

void UnplayableProject::Mark()
{
    if (_marked)
        return;
    // Set before the signal goes out, so a listener that calls Mark again returns at once.
    _marked = true;
    _markedSignal.Emit();
}
