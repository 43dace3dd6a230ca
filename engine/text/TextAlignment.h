/*
 * Names the horizontal and vertical places text can be aligned to.
 */
#pragma once

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

} // namespace engine
