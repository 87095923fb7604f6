#pragma once

namespace dialogue {

// When a shown line ends: on a continue (a tap or a Continue() command), or also when its
// sequence ends.
enum class ContinueMode { Always, Never };

} // namespace dialogue
