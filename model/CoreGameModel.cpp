/*
 * Builds the core model's parts around one settings object and one content object, and passes the
 * asset protocol on.
 */
#include "model/CoreGameModel.h"

#include "platform/files/Path.h"

namespace model {

namespace {

CoreSettings SettingsFor(std::string dataFolder)
{
    CoreSettings settings;
    // Combined before the next line moves dataFolder away.
    settings.modelFolder = platform::Path::Combine(dataFolder, "combinedModules");
    settings.dataFolder = std::move(dataFolder);
    return settings;
}

} // namespace

// The parts take the member _backend, because the parameter is already moved from when they are
// built.
CoreGameModel::CoreGameModel(std::string dataFolder, std::weak_ptr<CoreGameSession> session,
                             std::shared_ptr<const Backend> backend)
    : _settings(SettingsFor(std::move(dataFolder))), _backend(std::move(backend)),
      _uploads(_settings, _content, session, _backend), _progress(_content, _store, session, _backend),
      _basicInformation(_settings, _content, _store, _uploads, session, _backend, _media),
      _moduleContent(_settings, _content, _store, session, _backend, _media),
      _guidelines(_settings, _content, _store, session, _backend, _media)
{}

void CoreGameModel::SetAssetProtocol(std::string protocol)
{
    // Copied first, since the next line gives the string away.
    _settings.assetProtocol = protocol;
    _moduleContent.Downloader().SetAssetProtocol(std::move(protocol));
}

} // namespace model
