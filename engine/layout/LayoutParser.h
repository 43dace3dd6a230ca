#pragma once

#include "engine/layout/LayoutNodeData.h"

#include <optional>
#include <string>

namespace engine {

// Reads the JSON text of a layout file into checked node data. Every
// problem is one log line naming the file and the node's path; the result is
// then empty.
class LayoutParser {
public:
    static std::optional<LayoutNodeData> parse(const std::string& text, const std::string& fileName);
};

} // namespace engine
