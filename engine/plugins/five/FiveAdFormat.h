#pragma once

namespace engine {

// Ad formats of the FIVE network. The game enables only the custom layout.
enum class FiveAdFormat : int {
    CustomLayout = 7,
};

} // namespace engine
