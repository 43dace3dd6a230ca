#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

// Where the generated and the static resources are, and small file helpers.
namespace resource_tree {

std::string generatedPath(const std::string& rel);
std::string staticPath(const std::string& rel);
// Every path the build generates, relative to the generated root, in order.
std::vector<std::string> manifest();
// Whole file as bytes; empty when the file is missing.
std::vector<std::uint8_t> readBytes(const std::string& path);
bool exists(const std::string& path);
bool endsWith(const std::string& text, const std::string& tail);
// The bundled sample configuration document, read into text and parsed
// (iteratively, as the game does) into doc, which must be an object.
::testing::AssertionResult loadSampleDocument(std::string& text, rapidjson::Document& doc);

} // namespace resource_tree
