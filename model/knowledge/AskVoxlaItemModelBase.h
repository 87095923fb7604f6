#pragma once

#include "model/records/ModelBase.h"

#include <string>
#include <vector>

// What every knowledge-base item has: a title, a tag, the words the search matches and the
// sub-group it is shown under.
struct AskVoxlaItemModelBase : ModelBase {
    std::string Name;
    std::string Tag;
    std::vector<std::string> SearchTags;
    std::string Category;

    VOXLA_RECORD(AskVoxlaItemModelBase, VOXLA_BASE(ModelBase), VOXLA_FIELD(Name), VOXLA_FIELD(Tag),
                 VOXLA_FIELD(SearchTags), VOXLA_FIELD(Category))
};
