#pragma once

namespace ZarvoHelper {

// Who may use a member. Only public members are filled from outside input.
enum class Visibility { Public, Internal, Private };

} // namespace ZarvoHelper
