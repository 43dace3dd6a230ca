#pragma once

// The texts the game looks up in its text resources (Localizable.strings),
// each with what becomes of a look-up that finds nothing (an empty text).
// The content checker reads the same list.
namespace TextResourceKeys {

inline constexpr const char* kAppKey = "app_key";
inline constexpr const char* kPrivacyUrl = "privacy_url";
inline constexpr const char* kShareTextFinish = "share_text_finish";
inline constexpr const char* kRakutenActionCode = "rakuten_action_code_android";
inline constexpr const char* kFiveAppId = "five_app_id_android";
inline constexpr const char* kFiveRectangleId = "five_rectangle_id_android";

struct Use {
    const char* key;
    const char* withoutIt;
};

inline constexpr Use kUses[] = {
    {kAppKey, "the configuration is asked for under an empty name: the download fails and a first start "
              "plays only the bundled stages"},
    {kPrivacyUrl, "the top screen's information button opens nothing"},
    {kShareTextFinish, "a share says only the score and the link"},
    {kRakutenActionCode, "the reward portal's action is sent with an empty code"},
    {kFiveAppId, "FIVE is started with an empty application id"},
    {kFiveRectangleId, "FIVE's rectangles are asked for with an empty slot id"},
};

} // namespace TextResourceKeys
