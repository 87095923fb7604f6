/*
 * Holds the company part of the basic information and turns its raw programme number into an enum
 * for callers.
 */
#pragma once

#include "model/records/FTXContentModel.h"
#include "model/records/ModelBase.h"
#include "model/records/PackageWrapperContentModel.h"

#include <cstdint>
#include <memory>
#include <string>

// The trainee's company.
struct CompanyData : ModelBase {
    enum class ProgramTypeDefine : int32_t { Pilot = 0, Foundation = 1, Unknown = 2 };

    std::string Name;
    std::string CompanyGuid;
    // Carried with the company and read by nothing; a credential, so it is neither kept in the
    // cache nor written anywhere.
    std::string AccessToken;
    // Marked FromText because the number may also arrive as decimal text.
    int32_t DataVersion{0};
    bool ShowMissions{false};
    // Kept as the raw number; a record left at the default 0 reads as Pilot, not as Unknown.
    uint8_t ProgramType{0};
    std::shared_ptr<PackageWrapperContentModel> PackageWrapperContentfulData;
    std::shared_ptr<FTXContentModel> FtxContentfulData;
    std::string CustomAssetURLBase;

    ProgramTypeDefine GetProgramType() const
    {
        // Compared value by value instead of cast, so 2, 7 and 255 all give Unknown and a caller
        // never gets a value the enum does not name.
        if (ProgramType == 0)
            return ProgramTypeDefine::Pilot;
        if (ProgramType == 1)
            return ProgramTypeDefine::Foundation;
        return ProgramTypeDefine::Unknown;
    }

    VOXLA_RECORD(CompanyData, VOXLA_BASE(ModelBase), VOXLA_FIELD(Name), VOXLA_FIELD(CompanyGuid),
                 VOXLA_FIELD_F(AccessToken, platform::json::NotKept | platform::json::NoJsonWrite),
                 VOXLA_FIELD_F(DataVersion, platform::json::FromText), VOXLA_FIELD(ShowMissions),
                 VOXLA_FIELD(ProgramType), VOXLA_FIELD(PackageWrapperContentfulData),
                 VOXLA_FIELD(FtxContentfulData), VOXLA_FIELD(CustomAssetURLBase))
};
