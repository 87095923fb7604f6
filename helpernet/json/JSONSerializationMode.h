#pragma once

namespace ZarvoHelper::Net {

// UseReflection: a nested value whose own type declares ToJSON is written by it; NoReflection:
// never looked for. Both write records through their members.
enum class JSONSerializationMode { UseReflection = 0, NoReflection = 1 };

} // namespace ZarvoHelper::Net
