/*
 * Checks the scan that splits the text of a JSON object into its root members without reading the
 * values themselves. Each case turns the members found into one line of text, so that keys, order
 * and the exact extent of the values are compared at once.
 */
#include "game/data/JsonRootScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The members as "key=value" pieces joined by "|", or "none" when the scan refuses.
std::string scanned(std::string_view text) {
    const auto members = scanJsonRoot(text);
    // Refusal has a word of its own because an empty object is accepted and gives an empty string.
    if (!members) return "none";
    std::string out;
    for (const JsonRootMember& member : *members) {
        if (!out.empty()) out += "|";
        // The end lies one past the value's last byte. In {"a": 1} the value begins at 6 and ends
        // at 7, which gives "1" without the space before it. Strings keep their quotes and
        // escapes.
        out +=
            std::string(member.key) + "=" + std::string(text.substr(member.begin, member.end - member.begin));
    }
    return out;
}

} // namespace

TEST(JsonRootScan, FindsEachMembersValueByItsStringsAndBrackets) {
    const struct {
        const char* text;
        const char* members;
    } cases[] = {
        {R"({"a": 1, "b": [2, {"c": "]}"}], "d": "x\"y"})", R"(a=1|b=[2, {"c": "]}"}]|d="x\"y")"},
        {" \n{ \"a\" :\t{\"k\": [[], {}]} , \"a\":null}\r\n", R"(a={"k": [[], {}]}|a=null)"},
        {R"({"s": "ends in a backslash \\", "t": true})", R"(s="ends in a backslash \\"|t=true)"},
        {R"({"s": "\\\"", "n": -1.5e3})", R"(s="\\\""|n=-1.5e3)"},
        {"{\"j\": \"\xE3\x81\x82\xE3\x80\x8D\"}", "j=\"\xE3\x81\x82\xE3\x80\x8D\""},
        {"{}", ""},
        {" { } ", ""},
        // Refused: the whole is read in one piece and decides.
        {R"({"a\u0062": 1})", "none"},
        {"{\"a\tb\": 1}", "none"},
        {R"({"a": [1, 2})", "none"},
        {R"({"a": "open})", "none"},
        {R"({"a": 1} x)", "none"},
        {R"({"a": 1,})", "none"},
        {R"({"a" 1})", "none"},
        {R"({"a": })", "none"},
        {R"([{"a": 1}])", "none"},
        {"", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(scanned(c.text), c.members) << c.text;
}
