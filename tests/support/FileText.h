#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A whole file read into memory, byte for byte; empty when it cannot be read.
std::string readFileText(const std::string& path);
std::vector<std::uint8_t> readFileBytes(const std::string& path);
