// The one description of the host's views that the desktop draws and the
// page lays out: where each view stands, what it says, how large and in
// which colours, and the same as the JSON the page takes.
#include "engine/app/FrameOverlay.h"
#include "host/DesktopHost.h"
#include "host/HostViewModel.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <string>

namespace {

using host::FullScreenView;
using host::HostViewKind;

// What one view should be. The rect is in frame pixels from the top left corner with y down, and
// the font size is in frame pixels too.
struct ExpectedView {
    HostViewKind kind;
    const char* key;
    host::FrameRect rect;
    const char* text;
    float fontSize;
    // Colours are 0xRRGGBBAA: the toast's 0x000000c8 is black with an alpha of 200 out of 255.
    uint32_t fill;
    uint32_t textColour;
};

constexpr uint32_t kDark = 0x3c323cff;
constexpr uint32_t kLight = 0xffffffff;

// Uses EXPECT throughout, so one run reports every field that differs, with the view's key in the
// trace. The place and the kind of full-screen view are not compared here.
void expectView(const host::HostView& view, const ExpectedView& expected) {
    SCOPED_TRACE(expected.key);
    EXPECT_EQ(view.kind, expected.kind);
    EXPECT_EQ(view.key, expected.key);
    EXPECT_FLOAT_EQ(view.rect.x, expected.rect.x);
    EXPECT_FLOAT_EQ(view.rect.y, expected.rect.y);
    EXPECT_FLOAT_EQ(view.rect.width, expected.rect.width);
    EXPECT_FLOAT_EQ(view.rect.height, expected.rect.height);
    EXPECT_EQ(view.text, expected.text);
    EXPECT_FLOAT_EQ(view.fontSize, expected.fontSize);
    EXPECT_EQ(view.fill, expected.fill);
    EXPECT_EQ(view.textColour, expected.textColour);
}

// The design frame, 640 x 1136: two frame pixels a host unit.
TEST(HostViewModel, EachViewWhereTheHostPlacesItWithItsTextSizeAndColours) {
    // With two pixels a unit, the banner's 50 units become 100 px with their top at 1136 - 100 =
    // 1036, and its 14 unit caption becomes 28 px.
    TempWritableDir dir;
    struct Case {
        const char* name;
        std::function<void(host::DesktopHost&)> show;
        std::vector<ExpectedView> views;
    };
    // The expected views stand in the order the model must list them: a banner before the
    // full-screen view that covers it, and the close button after that view. A host that shows
    // nothing gives an empty list.
    const std::vector<Case> cases = {
        {"nothing", [](host::DesktopHost&) {}, {}},
        {"banner",
         [](host::DesktopHost& h) { h.showBanner(); },
         {{HostViewKind::Banner,
           "banner",
           {0, 1036, 640, 100},
           "広告バナー (AdMob)",
           28,
           0x3a3f4cee,
           kLight}}},
        {"two rectangles, by place",
         [](host::DesktopHost& h) {
             // Place 4 is shown first, yet place 2 is expected first, since the list goes by place
             // and not by time. The tops follow from the distances below: 1136 - 400 - 500 = 236
             // and 1136 - 20 - 500 = 616.
             h.showRectangle(4, 20);
             h.showRectangle(2, 400);
         },
         {{HostViewKind::Rectangle,
           "rectangle2",
           {20, 236, 600, 500},
           "広告 300×250 (AdMob)\n場所 2",
           32,
           0xf4f1ecf4,
           kDark},
          {HostViewKind::Rectangle,
           "rectangle4",
           {20, 616, 600, 500},
           "広告 300×250 (AdMob)\n場所 4",
           32,
           0xf4f1ecf4,
           kDark}}},
        {"a FIVE slot",
         [](host::DesktopHost& h) {
             // The slot's rect is taken as given, in frame pixels, and is not scaled by the unit;
             // its caption still is, 16 units giving 32 px.
             h.addFivePanel(&h, {10, 20, 300, 250}, "slot-a");
         },
         {{HostViewKind::Five,
           "five0",
           {10, 20, 300, 250},
           "広告 (FIVE)\nスロット slot-a",
           32,
           0xe8f4ffee,
           kDark}}},
        {"interstitial over the banner",
         [](host::DesktopHost& h) {
             // The close button keeps 12 units from the top and right edges: 640 - 24 - 72 = 544.
             h.showBanner();
             h.showInterstitial();
         },
         {{HostViewKind::Banner, "banner", {0, 1036, 640, 100}, "広告バナー (AdMob)", 28, 0x3a3f4cee, kLight},
          {HostViewKind::FullScreen,
           "full",
           {0, 0, 640, 1136},
           "全画面広告\n(インタースティシャル)",
           44,
           0x1e1a24f0,
           kLight},
          {HostViewKind::CloseButton, "close", {544, 24, 72, 72}, "×", 44, 0xffffffff, kDark}}},
        {"movie, its seconds left rounded up",
         [](host::DesktopHost& h) {
             // Of the 5 seconds 3.5 are left after this update, and the caption rounds them up to
             // 4.
             h.showMovieReward();
             h.update(1.5);
         },
         {{HostViewKind::FullScreen,
           "full",
           {0, 0, 640, 1136},
           "動画広告\n報酬まであと 4 秒",
           44,
           0x1e1a24f0,
           kLight},
          {HostViewKind::CloseButton, "close", {544, 24, 72, 72}, "×", 44, 0xffffffff, kDark}}},
        {"portal, with the unclaimed count",
         [](host::DesktopHost& h) { h.openRakutenPortal(); },
         {{HostViewKind::FullScreen,
           "full",
           {0, 0, 640, 1136},
           "ごほうびポータル\n未受け取り: 7",
           44,
           0x1e1a24f0,
           kLight},
          {HostViewKind::CloseButton, "close", {544, 24, 72, 72}, "×", 44, 0xffffffff, kDark}}},
        {"toast: 220 x 40 units, its top at 45 %",
         [](host::DesktopHost& h) { h.shareTwitter("text", ""); },
         {{HostViewKind::Toast, "toast", {100, 511.2f, 440, 80}, "シェアしました", 30, 0x000000c8, kLight}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::HostSettings settings;
        // One text serves every case: the zero warm-ups let the movie and the interstitial open at
        // once, and the 5 seconds and the count of 7 give the numbers in the captions.
        settings.apply("movie_warmup=0;interstitial_warmup=0;movie_seconds=5;unclaimed=7");
        // A host for each case, so that no view is carried over from the one before.
        host::DesktopHost desktop(settings, host::GameCallbacks{}, dir.path(), {640, 1136});
        c.show(desktop);
        const host::HostViewModel model = host::HostViewModel::of(desktop);
        EXPECT_FLOAT_EQ(model.screen.width, 640);
        // An ASSERT because the loop indexes both lists by i and would run past the shorter one if
        // they differed.
        ASSERT_EQ(model.views.size(), c.views.size());
        for (size_t i = 0; i < c.views.size(); ++i) expectView(model.views[i], c.views[i]);
    }
}

// In a frame wider than the game, the views keep to the game's viewport and
// its units (here one frame pixel a unit).
TEST(HostViewModel, TheViewsKeepToTheLetterboxedViewport) {
    TempWritableDir dir;
    host::DesktopHost desktop(host::HostSettings{}, host::GameCallbacks{}, dir.path(), {640, 1136});
    // Replaces the size given to the constructor. The viewport's 320 px make one pixel a unit;
    // measured by the whole 520 px frame, a unit would be 1.625 and each view too large.
    desktop.frameChanged({engine::Size(520, 568), engine::Rect(100, 0, 320, 568)});
    desktop.showBanner();
    desktop.shareTwitter("text", "");
    const host::HostViewModel model = host::HostViewModel::of(desktop);
    // Both views are centred in the viewport, which starts at x 100. The banner's top is 568 - 50
    // = 518, and the toast stands at 100 + (320 - 220) / 2 = 150 across and 568 x 0.45 = 255.6
    // down.
    ASSERT_EQ(model.views.size(), 2u);
    expectView(
        model.views[0],
        {HostViewKind::Banner, "banner", {100, 518, 320, 50}, "広告バナー (AdMob)", 14, 0x3a3f4cee, kLight});
    expectView(
        model.views[1],
        {HostViewKind::Toast, "toast", {150, 255.6f, 220, 40}, "シェアしました", 15, 0x000000c8, kLight});
}

// The page gets the same description, and a slot's name as plain text (the
// page puts it in as text, never as markup).
TEST(HostViewModel, ThePageTakesTheSameDescriptionAsJson) {
    host::HostSettings settings;
    settings.apply("interstitial_warmup=0");
    host::DesktopHost desktop(settings, host::GameCallbacks{}, "", {640, 1136});
    desktop.showRectangle(2, 20);
    // The quotes and the line break would spoil the JSON if written unescaped, and the tags must
    // come through as plain characters.
    const std::string slot = "\"</div><img src=x onerror=alert(1)>\n";
    desktop.addFivePanel(&desktop, {10, 20, 300, 250}, slot);
    desktop.showInterstitial();
    const host::HostViewModel model = host::HostViewModel::of(desktop);

    rapidjson::Document state;
    // 700 differs from the host's own width of 640, so the checks can tell the frame size handed
    // in here from the model's screen size.
    state.Parse(model.toJson(700, 1136).c_str());
    // Stops here on bad JSON, as the member lookups below need a parsed object.
    ASSERT_FALSE(state.HasParseError());
    EXPECT_EQ(state["frameWidth"].GetDouble(), 700);
    EXPECT_EQ(state["frameHeight"].GetDouble(), 1136);
    EXPECT_EQ(state["screen"]["width"].GetDouble(), 640);
    const auto& views = state["views"];
    ASSERT_EQ(views.Size(), model.views.size());
    for (rapidjson::SizeType i = 0; i < views.Size(); ++i) {
        const host::HostView& view = model.views[i];
        const auto& sent = views[i];
        SCOPED_TRACE(view.key);
        EXPECT_EQ(sent["key"].GetString(), view.key);
        // Both sides are C strings, so STREQ compares their text where EXPECT_EQ would compare
        // pointers.
        EXPECT_STREQ(sent["kind"].GetString(), host::kindName(view.kind));
        EXPECT_EQ(sent["text"].GetString(), view.text);
        // JSON numbers come back as doubles; they are narrowed to float so that both sides have
        // the precision of the model.
        EXPECT_FLOAT_EQ(static_cast<float>(sent["x"].GetDouble()), view.rect.x);
        EXPECT_FLOAT_EQ(static_cast<float>(sent["y"].GetDouble()), view.rect.y);
        EXPECT_FLOAT_EQ(static_cast<float>(sent["width"].GetDouble()), view.rect.width);
        EXPECT_FLOAT_EQ(static_cast<float>(sent["height"].GetDouble()), view.rect.height);
        EXPECT_FLOAT_EQ(static_cast<float>(sent["fontSize"].GetDouble()), view.fontSize);
    }
    // The views arrive as the rectangle, the FIVE slot, the interstitial and its close button.
    // "place" goes with the rectangle and "screenKind" with the full-screen view, and neither is
    // sent as an empty member elsewhere.
    const auto& rectangle = views[0];
    EXPECT_STREQ(rectangle["kind"].GetString(), "rectangle");
    EXPECT_EQ(rectangle["place"].GetInt(), 2);
    // The colour is the same eight hex digits behind a "#", alpha last, as CSS reads them.
    EXPECT_STREQ(rectangle["fill"].GetString(), "#f4f1ecf4");
    EXPECT_STREQ(rectangle["color"].GetString(), "#3c323cff");
    // After parsing, the slot's name is back character for character, its line break included.
    EXPECT_EQ(std::string(views[1]["text"].GetString()), "広告 (FIVE)\nスロット " + slot);
    EXPECT_STREQ(views[2]["kind"].GetString(), "full");
    EXPECT_STREQ(views[2]["screenKind"].GetString(), "interstitial");
    EXPECT_FALSE(views[2].HasMember("place"));
    EXPECT_STREQ(views[3]["kind"].GetString(), "close");
    EXPECT_FALSE(views[3].HasMember("screenKind"));
}

} // namespace
