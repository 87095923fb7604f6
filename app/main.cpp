// The voxla executable: the options, the configuration, then one run of the app.
#include "app/AppConfiguration.h"
#include "app/AppOptions.h"
#include "app/VoxlaApp.h"

#include <iostream>

int main(int argc, char** argv)
{
    AppOptions options;
    try {
        // Bad options surface as an exception and exit with 2; a failure in the configuration or
        // the run exits with 1.
        options = AppOptions::Parse(std::vector<std::string>(argv, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "voxla: " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << AppOptions::Usage();
        return 0;
    }
    try {
        AppConfiguration configuration;
        if (!options.configFile.empty())
            configuration = AppConfiguration::LoadFile(options.configFile);
        // Comes after the file is loaded, since that assignment replaces the whole configuration
        // and would discard what the environment had set.
        configuration.ApplyEnvironment();
        // Both objects are handed over here, so neither may be read afterwards.
        VoxlaApp app(std::move(options), std::move(configuration));
        return app.Run(std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "voxla: " << e.what() << "\n";
        return 1;
    }
}
