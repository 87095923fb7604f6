#pragma once

#include "foundation/SceneSingleton.h"

// The content-management service's place in the scene; the media work itself lives on the records.
class ContentfulApiService : public SceneSingleton<ContentfulApiService> {};
