// The run scene's interface at the window sizes the game supports (800 x 450 and up, landscape).
// The heads-up display's elements stay on the screen and apart. Every screen that opens over it
// (the in-game menu, the settings panel, the level-up screen, the chest window as offered and as
// revealed, the death screen with its record) keeps its cards and panels on the screen and apart,
// and cuts across no element of the display that stays visible: each element lies either wholly
// under one of the screen's opaque panels or clear of all of them. The parts of every card lie
// inside it and apart, and no card lets what lies behind it show through.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Chest/ChestUI.h"
#include "Installer/SampleSceneInstaller.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"

using gametest::SceneFixture;

namespace {

struct ScreenRect {
    std::string name;
    glm::vec2 min;
    glm::vec2 max;
    bool opaque = false;  // an image without see-through: what lies wholly under it is hidden
};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    constexpr float kEpsilon = 1e-3f;  // touching edges is fine
    return a.min.x < b.max.x - kEpsilon && b.min.x < a.max.x - kEpsilon && a.min.y < b.max.y - kEpsilon &&
           b.min.y < a.max.y - kEpsilon;
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float kEpsilon = 1e-3f;
    return inner.min.x >= outer.min.x - kEpsilon && inner.min.y >= outer.min.y - kEpsilon &&
           inner.max.x <= outer.max.x + kEpsilon && inner.max.y <= outer.max.y + kEpsilon;
}

// The smallest, the common ones, the widest and a square one.
const glm::ivec2 kSizes[] = {{800, 450},   {800, 600},   {1024, 768}, {1280, 720}, {1920, 1080},
                             {2560, 1080}, {3440, 1440}, {2400, 450}, {1000, 1000}};

// A real frame of these runs, and enough real time for a screen's presses to count.
constexpr float kFrame = 0.02f;
constexpr int kSettleFrames = 25;

struct RunAtSize : SceneFixture {
    explicit RunAtSize(glm::ivec2 size) {
        input().SetScreenSize(size.x, size.y);
        screen = glm::vec2(size);
        engine.LoadSceneNow(content::kRunScene);
        Frames(kSettleFrames, kFrame);
        services = &Get<SampleSceneInstaller>("SceneContext");
    }

    // The first shown object of this name under root (the whole scene when none).
    engine::GameObject* Shown(const std::string& name, engine::GameObject* root = nullptr) {
        std::vector<engine::GameObject*> all = AllShown(name, root);
        return all.empty() ? nullptr : all.front();
    }
    std::vector<engine::GameObject*> AllShown(const std::string& name, engine::GameObject* root = nullptr) {
        std::vector<engine::GameObject*> out;
        const auto visit = [&](const engine::GameObject& o) {
            if (o.GetName() == name) out.push_back(const_cast<engine::GameObject*>(&o));
            return true;
        };
        if (root)
            root->Walk(false, visit);
        else
            for (engine::Transform* top : engine.ActiveScene().Roots()) top->gameObject().Walk(false, visit);
        return out;
    }

    ScreenRect RectOf(engine::GameObject* object, const std::string& name) {
        ScreenRect r{name, glm::vec2(-1.0f), glm::vec2(-1.0f)};
        engine::Widget* widget = object ? object->GetComponent<engine::Widget>() : nullptr;
        std::array<glm::vec2, 4> corners;
        EXPECT_TRUE(widget && engine::Interface(engine).ScreenCorners(*widget, corners)) << name << " is not shown";
        if (!widget) return r;
        r.min = corners[0];
        r.max = corners[2];
        const engine::Image* image = object->GetComponent<engine::Image>();
        r.opaque = image && image->GetColor().a >= 1.0f;
        return r;
    }
    ScreenRect RectOf(const std::string& name, engine::GameObject* root = nullptr) {
        return RectOf(Shown(name, root), name);
    }
    std::vector<ScreenRect> Rects(const std::vector<std::string>& names, engine::GameObject* root = nullptr) {
        std::vector<ScreenRect> out;
        for (const std::string& name : names)
            for (engine::GameObject* o : AllShown(name, root)) out.push_back(RectOf(o, name));
        return out;
    }

    // Every element of the heads-up display that shows now, the in-game menu aside.
    std::vector<ScreenRect> Hud() {
        std::vector<ScreenRect> out;
        engine::GameObject* canvas = Shown("HUD");
        EXPECT_NE(canvas, nullptr);
        if (!canvas) return out;
        for (engine::Transform* child : canvas->transform().Children()) {
            engine::GameObject& o = child->gameObject();
            if (o.ActiveInHierarchy() && o.GetName() != "MenuPanel") out.push_back(RectOf(&o, o.GetName()));
        }
        return out;
    }

    void ExpectOnScreen(const std::vector<ScreenRect>& rects) {
        const ScreenRect whole{"the screen", glm::vec2(0.0f), screen};
        for (const ScreenRect& r : rects) EXPECT_TRUE(Inside(r, whole)) << r.name << " leaves the screen";
    }
    static void ExpectApart(const std::vector<ScreenRect>& rects) {
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << rects[i].name << " and " << rects[j].name;
    }

    glm::vec2 screen;
    SampleSceneInstaller* services = nullptr;
};

// A card and the parts that lie inside it; the parts are looked up under the card only, and a
// name may stand for several parts (the stats panel's rows).
struct Card {
    std::string name;
    std::vector<std::string> parts;
};

// A screen: how it is opened, its cards and panels (the stats panel and the inventory panel with
// every pausing screen), and the cards whose parts are checked.
struct Screen {
    const char* name;
    std::function<void(RunAtSize&)> open;
    std::vector<std::string> panels;
    std::vector<Card> cards;
};

void Tap(RunAtSize& f, const char* button) {
    f.Tap(f.Get<engine::Button>(button));
    f.Frames(kSettleFrames, kFrame);
}

const Card kStats{"StatsCard", {"StatsTitle", "TextName", "TextValue"}};
const Card kInventory{
    "InventoryCard",
    {"WeaponSlotTitle", "WeaponSlot0", "WeaponSlot1", "WeaponSlot2", "WeaponSlot3", "ScrollSlotTitle",
     "ScrollSlot0", "ScrollSlot1", "ScrollSlot2", "ScrollSlot3", "ArtifactsTitle"}};

std::vector<Screen> Screens() {
    const auto paused = [](std::vector<std::string> panels) {
        panels.insert(panels.begin(), {"StatsCard", "InventoryCard"});
        return panels;
    };
    const auto withPanels = [](std::vector<Card> cards) {
        cards.insert(cards.begin(), {kStats, kInventory});
        return cards;
    };
    return {
        {"the in-game menu", [](RunAtSize& f) { Tap(f, "ButtonMenu"); }, paused({"MenuCard"}),
         withPanels({{"MenuCard", {"MenuTitle", "ButtonCloseMenu", "ButtonHome"}}})},
        {"the settings panel, with the notice of a failed save",
         [](RunAtSize& f) {
             Tap(f, "ButtonSettings");
             f.Object("SaveFailedNotice")->SetActive(true);
             f.Frames(1, kFrame);
         },
         paused({"SettingsCard"}),
         withPanels({{"SettingsCard",
                      {"SettingsTitle", "TextSens", "SliderSens", "TextSensValue", "CheckBoxMusic",
                       "CheckBoxSound", "SaveFailedNotice", "ButtonTOS", "ButtonPrivacy", "ButtonSave"}}})},
        {"the level-up screen",
         [](RunAtSize& f) {
             f.services->_PlayerStats.Get()->AddExp(121.0f);
             f.Frames(kSettleFrames, kFrame);
         },
         paused({"LevelUpTitle", "ImageProgress", "OfferCard"}),
         withPanels({{"OfferCard", {"TextRarity", "IconWell", "TextName", "TextLevel", "TextDescription"}}})},
        {"the chest window as offered",
         [](RunAtSize& f) {
             f.services->_ChestUI.Get()->ShowChestUI();
             f.Frames(kSettleFrames, kFrame);
         },
         paused({"ChestCard"}),
         withPanels({{"ChestCard", {"PreviewArea", "ChestTitle", "IconWell", "OpenHint", "ButtonOpen"}}})},
        {"the chest window as revealed",
         [](RunAtSize& f) {
             f.services->_ChestUI.Get()->ShowChestUI();
             f.Frames(kSettleFrames, kFrame);
             Tap(f, "ButtonOpen");
             f.Frames(300, kFrame);  // the rarity steps and the roulette, at most 3.5 s
         },
         paused({"ChestCard"}),
         withPanels({{"ChestCard",
                      {"PreviewArea", "ChestTitle", "IconWell", "TextRare", "TextName", "TextDescription",
                       "ButtonTake", "ButtonCancel", "ButtonBanish"}}})},
        {"the death screen with a new record",
         [](RunAtSize& f) {
             f.services->_PlayerStats.Get()->AddKill();
             f.services->_PlayerController.Get()->PlayerHealthService()->TakeDamage(1000000);
             f.Frames(200, kFrame);  // the three-second fall
             Tap(f, "ButtonConfirm");
         },
         {"DeathCard"},
         {{"DeathCard",
           {"DeathTitle", "DeathSubtitle", "CaptionBack", "TextKillsCount", "KillsCaption", "TextBestResult",
            "TextWorldPosRating", "TextBetterThanPercent", "ButtonConfirm", "ButtonReload"}}}},
    };
}

}  // namespace

TEST(RunLayout, TheDisplaysElementsStayApartOnEverySupportedScreen) {
    for (const glm::ivec2 size : kSizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        RunAtSize f(size);
        const std::vector<ScreenRect> hud = f.Hud();
        std::vector<std::string> names;
        for (const ScreenRect& r : hud) names.push_back(r.name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names,
                  (std::vector<std::string>{"ButtonInteract", "ButtonJump", "ButtonMenu", "ButtonSettings",
                                            "ChestPrice", "CuprumCoins", "Joystick", "Kills", "SilverCoins",
                                            "SliderHealth", "SliderProgress", "TextPlayTime", "TextTime"}));
        f.ExpectOnScreen(hud);
        RunAtSize::ExpectApart(hud);
    }
}

TEST(RunLayout, EveryScreenKeepsClearOfTheDisplayOrCoversItsElementsWholeOnEverySupportedScreen) {
    for (const Screen& s : Screens()) {
        for (const glm::ivec2 size : kSizes) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(size.x) + "x" +
                         std::to_string(size.y));
            RunAtSize f(size);
            const std::vector<ScreenRect> hud = f.Hud();
            s.open(f);

            const std::vector<ScreenRect> panels = f.Rects(s.panels);
            EXPECT_GE(panels.size(), s.panels.size());
            f.ExpectOnScreen(panels);
            RunAtSize::ExpectApart(panels);
            // A pausing screen's cards stand over the inventory panel, in line with it at any width.
            for (const ScreenRect& panel : panels) {
                if (panel.name == "StatsCard" || panel.name == "InventoryCard" || !f.Shown("InventoryCard"))
                    continue;
                const ScreenRect inventory = f.RectOf("InventoryCard");
                EXPECT_TRUE(panel.min.x >= inventory.min.x - 1e-3f &&
                            panel.max.x <= inventory.max.x + 1e-3f && panel.min.y >= inventory.max.y)
                    << panel.name << " is not over the inventory panel";
            }
            for (const ScreenRect& element : hud) {
                bool hidden = false;
                for (const ScreenRect& panel : panels)
                    hidden = hidden || (panel.opaque && Inside(element, panel));
                if (hidden) continue;
                for (const ScreenRect& panel : panels)
                    EXPECT_FALSE(Overlap(element, panel))
                        << panel.name << " cuts across the display's " << element.name;
            }

            for (const Card& card : s.cards) {
                for (engine::GameObject* object : f.AllShown(card.name)) {
                    const ScreenRect outline = f.RectOf(object, card.name);
                    // Nothing behind a card shows through it: not the fallen character behind the
                    // death card, not the joystick behind the stats panel.
                    EXPECT_TRUE(outline.opaque) << card.name << " is see-through";
                    for (const std::string& part : card.parts)
                        EXPECT_NE(f.Shown(part, object), nullptr) << part << " is not shown in " << card.name;
                    const std::vector<ScreenRect> parts = f.Rects(card.parts, object);
                    for (const ScreenRect& part : parts)
                        EXPECT_TRUE(Inside(part, outline)) << part.name << " leaves " << card.name;
                    RunAtSize::ExpectApart(parts);
                }
            }
        }
    }
}
