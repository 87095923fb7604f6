#pragma once

#include <string>

// The values the developer screens need that must never be built in: tokens, the identity host,
// the test user and company, and the developer's address. Each comes from its environment
// variable; a missing one reads as empty. None of them is ever logged.
struct DeveloperSettings {
    static constexpr const char* kIdentityHostVariable = "VOXLA_DEV_IDENTITY_HOST";
    static constexpr const char* kAccessTokenVariable = "VOXLA_DEV_ACCESS_TOKEN";
    static constexpr const char* kIdTokenVariable = "VOXLA_DEV_ID_TOKEN";
    static constexpr const char* kManagementApiTokenVariable = "VOXLA_DEV_MANAGEMENT_API_TOKEN";
    static constexpr const char* kPutTokenVariable = "VOXLA_DEV_PUT_TOKEN";
    static constexpr const char* kUserIdVariable = "VOXLA_DEV_USER_ID";
    static constexpr const char* kCompanyGuidVariable = "VOXLA_DEV_COMPANY_GUID";
    static constexpr const char* kEmailVariable = "VOXLA_DEV_EMAIL";

    static DeveloperSettings FromEnvironment();

    std::string identityHost;
    std::string accessToken;
    std::string idToken;
    std::string managementApiToken;
    std::string putToken;
    std::string userId;
    std::string companyGuid;
    std::string email;
};
