// The run scene's interface at the window sizes the game supports (800 x 450 and up, landscape):
// the elements of the heads-up display and the cards of the panels never overlap one another
// and stay on the screen.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

using gametest::SceneFixture;

namespace {

struct ScreenRect {
    std::string name;
    glm::vec2 min;
    glm::vec2 max;
};

// The smallest, the common ones, the widest and a square one.
const glm::ivec2 kSizes[] = {{800, 450},   {800, 600},   {1024, 768}, {1280, 720}, {1920, 1080},
                             {2560, 1080}, {3440, 1440}, {2400, 450}, {1000, 1000}};

// The HUD's elements, each a widget and the children inside it.
const char* const kHud[] = {"SliderProgress", "SliderHealth", "TextTime", "TextPlayTime", "ButtonSettings",
                            "ButtonMenu",     "Kills",        "ChestPrice", "ButtonJump", "Joystick"};

struct RunAtSize : SceneFixture {
    explicit RunAtSize(glm::ivec2 size) {
        input().SetScreenSize(size.x, size.y);
        screen = glm::vec2(size);
        engine.LoadSceneNow(content::kRunScene);
        Frames(1);
    }

    std::vector<ScreenRect> Rects(std::initializer_list<const char*> names) {
        std::vector<ScreenRect> out;
        for (const char* name : names) out.push_back(RectOf(name));
        return out;
    }
    ScreenRect RectOf(const char* name) {
        ScreenRect r{name, glm::vec2(-1.0f), glm::vec2(-1.0f)};
        engine::GameObject* o = Object(name);
        engine::Widget* widget = o ? o->GetComponent<engine::Widget>() : nullptr;
        std::array<glm::vec2, 4> corners;
        EXPECT_TRUE(widget && engine::Interface(engine).ScreenCorners(*widget, corners)) << name << " is not shown";
        if (widget) {
            r.min = corners[0];
            r.max = corners[2];
        }
        return r;
    }

    // Every rect on the screen and none overlapping another (touching edges is fine).
    void ExpectApartAndOnScreen(const std::vector<ScreenRect>& rects) {
        constexpr float kEpsilon = 1e-3f;
        for (const ScreenRect& r : rects) {
            EXPECT_GE(r.min.x, -kEpsilon) << r.name;
            EXPECT_GE(r.min.y, -kEpsilon) << r.name;
            EXPECT_LE(r.max.x, screen.x + kEpsilon) << r.name;
            EXPECT_LE(r.max.y, screen.y + kEpsilon) << r.name;
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const ScreenRect& a = rects[i];
                const ScreenRect& b = rects[j];
                const bool overlap = a.min.x < b.max.x - kEpsilon && b.min.x < a.max.x - kEpsilon &&
                                     a.min.y < b.max.y - kEpsilon && b.min.y < a.max.y - kEpsilon;
                EXPECT_FALSE(overlap) << a.name << " and " << b.name;
            }
    }

    glm::vec2 screen;
};

}  // namespace

TEST(RunLayout, TheDisplaysElementsStayApartOnEverySupportedScreen) {
    for (const glm::ivec2 size : kSizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        RunAtSize f(size);
        std::vector<ScreenRect> rects;
        for (const char* name : kHud) rects.push_back(f.RectOf(name));
        f.ExpectApartAndOnScreen(rects);
    }
}

TEST(RunLayout, TheMenuAndTheStatsPanelStayApartAndTheDeathScreenFitsOnEverySupportedScreen) {
    for (const glm::ivec2 size : kSizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        RunAtSize f(size);
        f.Tap(f.Get<engine::Button>("ButtonMenu"));
        f.ExpectApartAndOnScreen(f.Rects({"MenuCard", "StatsCard"}));

        f.Object("DeathScreen")->SetActive(true);
        f.Object("RecordScreen")->SetActive(true);
        f.Object("NewRecordCaption")->SetActive(true);
        f.Frames(1);
        f.ExpectApartAndOnScreen(f.Rects({"DeathCard"}));
        // The record part, from its caption at the top to its last line, and the two buttons
        // lie within the card and apart.
        const ScreenRect card = f.RectOf("DeathCard");
        const std::vector<ScreenRect> parts =
            f.Rects({"CaptionBack", "TextBetterThanPercent", "ButtonConfirm", "ButtonReload"});
        for (const ScreenRect& part : parts) {
            EXPECT_GE(part.min.x, card.min.x) << part.name;
            EXPECT_GE(part.min.y, card.min.y) << part.name;
            EXPECT_LE(part.max.x, card.max.x) << part.name;
            EXPECT_LE(part.max.y, card.max.y) << part.name;
        }
        f.ExpectApartAndOnScreen(parts);
    }
}
