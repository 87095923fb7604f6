// The shipped configuration for `voxla-devserver --port 8080` gives the app what the embedded
// backend would: the settings screen's feedback mail and help centre reach that server.
#include "app/AppConfiguration.h"
#include "devserver/LocalBackend.h"

#include <gtest/gtest.h>

TEST(LocalConfiguration, TheSettingsScreenGetsTheLocalServersFeedbackMailAndHelpCentre)
{
    const auto config = AppConfiguration::LoadFile(VOXLA_FIXTURES_DIR "/../../config/local.json");
    ASSERT_TRUE(config.api);
    const std::string base = config.api->PRODUCTION_ServerEndpoint.EN_APIDomain;
    EXPECT_EQ(config.feedbackAddress, devserver::LocalBackend::kFeedbackAddress);
    EXPECT_EQ(config.helpCentreAddress, base + devserver::LocalBackend::kHelpCentrePath);
}
