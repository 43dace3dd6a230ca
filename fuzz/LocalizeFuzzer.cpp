// The text-resource reader: a whole "Localizable.strings" text, and the
// splitting and trimming it is built on.
#include "FuzzSupport.h"
#include "game/util/Localize.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    const auto table = Localize::parse(text);
    for (const auto& [key, value] : table) {
        if (key.size() > text.size() || value.size() > text.size()) __builtin_trap();
    }
    const std::string trimmed = Localize::trim(text, Localize::kTrimCharacters);
    if (trimmed.size() > text.size()) __builtin_trap();
    (void)Localize::split(text, ";=");
    return 0;
}
