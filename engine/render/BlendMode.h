#pragma once

namespace engine {

// How drawn pixels combine with what is below: Alpha is ordinary
// transparency, Additive adds light (glows, sparks).
enum class BlendMode { Alpha, Additive };

} // namespace engine
