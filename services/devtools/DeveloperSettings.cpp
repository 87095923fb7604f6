/*
 * Fills the settings from the process environment, read anew at each call.
 */
#include "services/devtools/DeveloperSettings.h"

#include <cstdlib>

namespace {

std::string Read(const char* variable)
{
    // getenv gives null for an unset variable, and a std::string must not be built from null, so
    // that case becomes an empty string.
    const char* value = std::getenv(variable);
    return value ? std::string(value) : std::string();
}

} // namespace

DeveloperSettings DeveloperSettings::FromEnvironment()
{
    DeveloperSettings s;
    s.identityHost = Read(kIdentityHostVariable);
    s.accessToken = Read(kAccessTokenVariable);
    s.idToken = Read(kIdTokenVariable);
    s.managementApiToken = Read(kManagementApiTokenVariable);
    s.putToken = Read(kPutTokenVariable);
    s.userId = Read(kUserIdVariable);
    s.companyGuid = Read(kCompanyGuidVariable);
    s.email = Read(kEmailVariable);
    return s;
}
