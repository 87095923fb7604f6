/*
 * Wraps a named list of packages in one content record. The packages are held by shared pointer,
 * so copies of the wrapper share them.
 */
#pragma once

#include "model/content/ContentfulBase.h"
#include "model/records/PackageContentModel.h"

#include <memory>
#include <string>
#include <vector>

// The company's package list.
struct PackageWrapperContentModel : ContentfulBase {
    std::string Name;
    std::vector<std::shared_ptr<PackageContentModel>> Packages;

    VOXLA_RECORD(PackageWrapperContentModel, VOXLA_BASE(ContentfulBase), VOXLA_FIELD(Name),
                 VOXLA_FIELD(Packages))
};
