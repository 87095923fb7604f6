#pragma once

#include "platform/json/Record.h"

#include <cstdint>
#include <string>

// The trainee's interest in one package. The backend names the package "packageExternalId" in
// some answers and "PackageId" in others; either fills PackageId, the latter winning.
struct PackageSubscriptionData {
    int64_t UserId{0};
    std::string PackageId;
    bool IsPackageInterested{false};

    PackageSubscriptionData() = default;
    PackageSubscriptionData(std::string packageExternalId, bool isPackageInterested)
        : PackageId{std::move(packageExternalId)}, IsPackageInterested{isPackageInterested}
    {}

    PackageSubscriptionData Clone() const { return *this; }

    VOXLA_RECORD(PackageSubscriptionData,
                 VOXLA_FIELD_AS(PackageId, "packageExternalId", platform::json::NoJsonWrite),
                 VOXLA_FIELD_AS(IsPackageInterested, "isPackageInterested", platform::json::NoJsonWrite),
                 VOXLA_FIELD_F(UserId, platform::json::FromText), VOXLA_FIELD(PackageId),
                 VOXLA_FIELD(IsPackageInterested))
};
