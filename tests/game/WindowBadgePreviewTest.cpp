// The generic window, the count badge, the model preview tool and its scene, and the save
// record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "GameManager.h"
#include "Notify/Notify.h"
#include "Preview/MakeScreenShotsPreview.h"
#include "SaveData/BugsTypes.h"
#include "SaveData/SaveData.h"
#include "SceneFixture.h"
#include "UI/Window.h"
#include "content/PreviewModels.h"
#include "content/Scenes.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

using gametest::AnimationFixture;

namespace {

// A window with its animator object, a backdrop and three listed objects, one of them
// inactive before the window shows.
struct WindowScene {
    // Build fills these handles while the scene loads; the tests read them afterwards. Those for
    // the backdrop and the sounds stay empty when the test asks for none.
    engine::Ref<Window> window;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> fade;
    std::vector<engine::Ref<engine::GameObject>> listed;
    engine::Ref<SoundManager> showSound, hideSound;

    // Runs inside the Load callback, so the window is fully wired before the first frame. The two
    // flags leave out the optional parts, whose fields on the window are then never assigned.
    void Build(engine::Scene& s, bool sounds, bool backdrop) {
        window = &s.CreateObject("Window").AddComponent<Window>();
        engine::GameObject& animObject = s.CreateObject("WindowAnim");
        anim = &animObject.AddComponent<engine::Animator>();
        // The animator object and the backdrop start inactive, so finding them active later proves
        // that ShowWindow switched them on.
        animObject.SetActive(false);
        window->Anim = anim;
        if (backdrop) {
            fade = &s.CreateObject("Fade");
            fade->SetActive(false);
            window->FadeObj = fade;
        }
        for (const char* name : {"Hud", "Joystick", "Badge"}) {
            // The same object goes into the test's own list and the window's, so a test can check
            // what happened to the objects without relying on the window's list.
            listed.push_back(&s.CreateObject(name));
            window->HidedObjects.push_back(listed.back());
        }
        if (sounds) {
            // Neither 0.3 nor 1.5 is 1, so a sound that ends up at volume and pitch 1 must have
            // been changed by the window.
            showSound = Sound(s, "ShowSound", 0.3f, 1.5f);
            hideSound = Sound(s, "HideSound", 0.3f, 1.5f);
            window->SoundShow = showSound;
            window->SoundHide = hideSound;
        }
    }
    // The one name goes to both the object and its clip, and it is the name the tests pass to
    // StartCount. The returned pointer belongs to the scene's object, not to the caller.
    static SoundManager* Sound(engine::Scene& s, const char* name, float volume, float pitch) {
        engine::GameObject& o = s.CreateObject(name);
        engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
        source.clip = std::make_shared<engine::AudioClip>(name, 8000, std::vector<float>(800, 0.1f));
        source.SetVolume(volume);
        source.SetPitch(pitch);
        SoundManager& sm = o.AddComponent<SoundManager>();
        sm.Sound = &source;
        return &sm;
    }
};

}  // namespace

TEST(Window, ShowWithoutSoundsOrBackdropShowsTheAnimatorAndHidesTheListedObjects) {
    AnimationFixture f;
    WindowScene w;
    f.Load([&](engine::Scene& s) { w.Build(s, false, false); });
    f.Frames(1);
    w.window->ShowWindow();
    EXPECT_TRUE(w.anim->gameObject().ActiveSelf());
    EXPECT_TRUE(w.anim->GetBool(Window::kShowParameter));
    for (const auto& o : w.listed) EXPECT_FALSE(o->ActiveSelf()) << o->GetName();
    // Missing sounds and a missing backdrop are a valid setup: the window skips them without
    // logging a warning.
    EXPECT_EQ(f.Warnings(), 0u);
}

TEST(Window, HideShowsExactlyTheListedObjectsAgainAndPlaysTheHideSoundAtVolumeAndPitchOne) {
    AnimationFixture f;
    WindowScene w;
    f.Load([&](engine::Scene& s) { w.Build(s, true, true); });
    // Badge is switched off by hand, so that showing the window finds one listed object already
    // hidden.
    w.listed[2]->SetActive(false);  // hidden before the window opens
    f.Frames(1);
    w.window->ShowWindow();
    EXPECT_TRUE(w.fade->ActiveSelf());
    EXPECT_EQ(f.audio.StartCount("ShowSound"), 1u);
    EXPECT_EQ(f.audio.StartCount("HideSound"), 0u);

    w.window->HideWindow();
    // Checked with no frame run since HideWindow, so the object has to be switched off within the
    // call itself.
    EXPECT_FALSE(w.anim->gameObject().ActiveSelf());  // at once: no closing animation
    EXPECT_FALSE(w.anim->GetBool(Window::kShowParameter));
    EXPECT_FALSE(w.fade->ActiveSelf());
    // Badge comes back active although it was inactive before the window opened: hiding activates
    // each listed object and restores no remembered state.
    for (const auto& o : w.listed) EXPECT_TRUE(o->ActiveSelf()) << o->GetName();
    EXPECT_EQ(f.audio.StartCount("HideSound"), 1u);
    const engine::AudioSource& hide = *w.hideSound->Sound;
    EXPECT_EQ(hide.Volume(), 1.0f);
    EXPECT_EQ(hide.Pitch(), 1.0f);
    EXPECT_EQ(w.showSound->Sound->Volume(), 0.3f);  // the show sound keeps its own
}

// The window finds its manager by the name of the object that carries it. Without that object the
// test's own handle stays empty too, so the same comparison covers both cases.
TEST(Window, KeepsTheGameManagerOfWorldOrNoneWithoutItAndItsDragonPreviewChangesNothing) {
    for (bool world : {true, false}) {
        SCOPED_TRACE(world ? "with World" : "without World");
        AnimationFixture f;
        WindowScene w;
        engine::Ref<GameManager> manager;
        f.Load([&](engine::Scene& s) {
            w.Build(s, true, true);
            if (world)
                manager = &s.CreateObject(std::string(Window::kWorldObject)).AddComponent<GameManager>();
        });
        // The manager is looked at only after a frame has run, when the window has had its start.
        f.Frames(1);
        EXPECT_EQ(w.window->GM.Get(), manager.Get());
        EXPECT_EQ(w.window->GM.IsAlive(), world);

        // Everything the window touches, and whether anything was played or logged.
        auto state = [&] {
            // Nine flags in a fixed order: four for the window's parts, one for each of the three
            // listed objects, and two that are true while no sound call and no log entry has been
            // captured.
            std::vector<bool> out{w.anim->gameObject().ActiveSelf(), w.anim->GetBool(Window::kShowParameter),
                                  w.fade->ActiveSelf(), w.window->GM.Get() == manager.Get()};
            for (const auto& o : w.listed) out.push_back(o->ActiveSelf());
            out.push_back(f.audio.Calls().empty());
            out.push_back(f.engine.GetLog().Captured().empty());
            return out;
        };
        // Closed (as authored), then open.
        for (const bool open : {false, true}) {
            // The second pass carries on with the same window, so the calls are tried once on a
            // closed and once on an open one.
            if (open) w.window->ShowWindow();
            // Showing the window plays a sound. Clearing the records first makes both "nothing
            // captured" flags true in the snapshot, so one sound or log entry from the calls below
            // would flip a flag and fail the comparison.
            f.audio.ClearCalls();
            f.engine.GetLog().ClearCaptured();
            const std::vector<bool> before = state();
            // An ordinary index with a name, then a negative index with an empty name: neither may
            // have an effect, even after a further frame.
            w.window->SetDragonPreview(3, "Dragon");
            w.window->SetDragonPreview(-1, "");
            f.Frames(1);
            EXPECT_EQ(state(), before) << (open ? "open" : "closed");
        }
    }
}

TEST(Notify, ShowsTheCountAndTheBadgeOnlyAboveZero) {
    AnimationFixture f;
    engine::Ref<Notify> badge;
    f.Load([&](engine::Scene& s) {
        Notify& n = s.CreateObject("Notify").AddComponent<Notify>();
        n._Vis = &s.CreateObject("Badge");
        // The text sits on the badge object itself, so hiding the badge hides the count with it;
        // the text is still written and can be read while hidden.
        n._TextCount = &n._Vis->AddComponent<engine::Text>();
        // A text that no count produces, so the first row passes only if ShowNotify has replaced
        // it.
        n._TextCount->SetText("authored");
        badge = &n;
    });
    struct Row {
        int count;
        const char* text;
        bool shown;
    };
    // Shown and hidden rows alternate, so from the second row on each call has to switch the badge
    // over. A count of -2 is still written out as "-2"; only the visibility depends on being above
    // zero.
    const Row rows[] = {{3, "3", true}, {0, "0", false}, {1, "1", true}, {-2, "-2", false}, {12, "12", true}};
    for (const Row& row : rows) {
        badge->ShowNotify(row.count);
        EXPECT_EQ(badge->_TextCount->GetText(), row.text);
        EXPECT_EQ(badge->_Vis->ActiveSelf(), row.shown) << row.count;
    }
    // The last row left "12" on a visible badge, so Init has to reset both the text and the
    // visibility.
    badge->Init();
    EXPECT_EQ(badge->_TextCount->GetText(), "0");
    EXPECT_FALSE(badge->_Vis->ActiveSelf());
}

// Run with three models and with none: an empty list must go through the same opening wait and
// then stop without touching a model.
TEST(MakeScreenShotsPreview, ShowsEachModelHalfASecondFromTwoSecondsThenHidesAllAndStops) {
    for (int models : {3, 0}) {
        AnimationFixture f;
        engine::Ref<MakeScreenShotsPreview> preview;
        std::vector<engine::Ref<engine::Animator>> animators;
        f.Load([&](engine::Scene& s) {
            MakeScreenShotsPreview& p = s.CreateObject("Preview").AddComponent<MakeScreenShotsPreview>();
            for (int i = 0; i < models; ++i) {
                engine::GameObject& model = s.CreateObject("Model" + std::to_string(i));
                engine::GameObject& vis = s.CreateObject("Vis", &model.transform());
                animators.push_back(&vis.AddComponent<engine::Animator>());
                // Any value but 0 would do: the preview has to set the parameter to 0 on each
                // model, which is checked after the run.
                animators.back()->SetInt(MakeScreenShotsPreview::kAnimationParameter, 7);
                model.SetActive(false);
                p.Dragons.push_back(&model);
            }
            preview = &p;
        });
        // Which model is up after each frame of 0.02 s, counted from the first frame.
        std::vector<float> shownAt(static_cast<std::size_t>(models), -1.0f);
        // A negative time means "not seen yet". Each of these times is written once, at the first
        // frame where its condition holds.
        float allHiddenAt = -1.0f;
        float stoppedAt = -1.0f;
        // 251 frames cover 0 to 5 s, well past the expected end at 3.5 s, so a model that came up
        // again late would still be noticed by the check for two at once or leave the run
        // unfinished.
        for (int frame = 0; frame <= 250; ++frame) {
            f.Frames(1);
            const float t = 0.02f * static_cast<float>(frame);
            // -1 stands for no model, 0 or more for the index of the only one up, and -2 for
            // several; once at -2 it stays there for the rest of the loop.
            int up = -1;
            for (int i = 0; i < models; ++i)
                if (preview->Dragons[static_cast<std::size_t>(i)]->ActiveSelf()) up = up == -1 ? i : -2;
            ASSERT_NE(up, -2) << "two models up at " << t;
            for (int i = 0; i < models; ++i)
                if (up == i && shownAt[static_cast<std::size_t>(i)] < 0.0f)
                    shownAt[static_cast<std::size_t>(i)] = t;
            // No model is up during the opening wait either, so the hidden time counts only once
            // the last model has been seen. Testing models first keeps back() from being called on
            // an empty vector.
            if (models > 0 && up == -1 && shownAt.back() >= 0.0f && allHiddenAt < 0.0f) allHiddenAt = t;
            if (!preview->IsShowing() && stoppedAt < 0.0f) stoppedAt = t;
        }
        if (models == 3) {
            // Model i comes up at 2 + 0.5 x i seconds, and the step after the last one, 2 + 0.5 x
            // 3 = 3.5, hides it and ends the show in the same frame. The tolerance is far below
            // one frame of 0.02 s.
            EXPECT_NEAR(shownAt[0], 2.0f, 1e-4f);
            EXPECT_NEAR(shownAt[1], 2.5f, 1e-4f);
            EXPECT_NEAR(shownAt[2], 3.0f, 1e-4f);
            EXPECT_NEAR(allHiddenAt, 3.5f, 1e-4f);
            EXPECT_NEAR(stoppedAt, 3.5f, 1e-4f);
            // The index ends one past the last model, so it must not be used on Dragons after the
            // show.
            EXPECT_EQ(preview->CurrentDragon(), 3);
            for (const auto& a : animators)
                EXPECT_EQ(a->GetInt(MakeScreenShotsPreview::kAnimationParameter), 0);
        } else {
            // With nothing to show, the preview stops as soon as the opening wait is over.
            EXPECT_NEAR(stoppedAt, 2.0f, 1e-4f);
        }
    }
}

TEST(MakeScreenShotsPreview, ASavedScreenshotWithoutAPictureIsReportedAndWritesNothing) {
    AnimationFixture f;
    f.Load([](engine::Scene& s) {
        s.CreateObject("Camera").AddComponent<engine::Camera>().SetMarkedMain(true);
    });
    const std::string path = testing::TempDir() + "/preview-shot.png";
    // A file left by an earlier run would make the check for its absence fail, so it is removed
    // first.
    std::filesystem::remove(path);
    MakeScreenShotsPreview::Picture picture;
    // Set beforehand so that the 0 below shows that a failed call clears the picture it was given
    // and leaves no stale size behind.
    picture.width = 9;
    EXPECT_FALSE(MakeScreenShotsPreview::SaveScreenshotToFile(f.engine, path, &picture));  // headless: no GL
    EXPECT_EQ(picture.width, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(f.Warnings(), 1u);
}

TEST(PreviewScene, HoldsEveryEnemyAndWeaponModelEachWithAnAnimatorAndShowsThemInTurn) {
    gametest::SceneFixture f;
    f.engine.LoadSceneNow(content::kPreviewScene);
    MakeScreenShotsPreview& preview = f.Get<MakeScreenShotsPreview>("Preview");
    std::vector<std::string> names;
    for (const auto& model : preview.Dragons) {
        // Stops the test at an empty entry, before the lines below dereference it.
        ASSERT_TRUE(model);
        names.push_back(model->GetName());
        EXPECT_NE(model->GetComponentInChildren<engine::Animator>(true), nullptr) << model->GetName();
        EXPECT_FALSE(model->ActiveSelf());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Bogling", "Mirewisp", "Peatbrute", "QuillBladeWeapon",
                                               "ReedScytheWeapon", "HeronSpearWeapon", "ThornSlingWeapon",
                                               "MarshWandWeapon", "SampleChest", "Jug"}));
    std::vector<std::string> listed;
    for (const engine::Template& t : content::PreviewModels()) listed.push_back(t.Name());
    // The scene and the content list must name the same models in the same order, so a model added
    // to one has to be added to the other and to the names above.
    EXPECT_EQ(listed, names);

    // The first frame counts as time 0, so the frame at 2 s is number 101: 100 steps of 0.02 s.
    f.Frames(101);  // 2 s after the first frame
    EXPECT_TRUE(preview.Dragons[0]->ActiveSelf());
    // 25 frames make the half second each model is up, and there are ten models, so this ends the
    // show.
    f.Frames(25 * 10);
    for (const auto& model : preview.Dragons) EXPECT_FALSE(model->ActiveSelf());
    EXPECT_FALSE(preview.IsShowing());
    EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
}

TEST(SaveData, ANewRecordHoldsEmptyListsAndZeros) {
    // Every field in the record's order (designated initialisers compile only in that order),
    // each set apart from a new record's.
    SaveData filled{.BugsList = {{BugsNames::Hornet, 3, 7}},
                    .Places = {true, false},
                    .TotalCoins = 1,
                    .CurrentUnitCost = 2,
                    .CurrentCellCost = 3,
                    .LevelNumber = 4,
                    .LevelTemplateID = 5,
                    .CurrentAbillity = AbilityTypes::Glue,
                    .CurrentUnitProgress = 6,
                    .ProgressUnitIndex = 7,
                    .UnlockedBugsList = {{15, true}},
                    .LastUnlockedAbility = 8,
                    .LevelCount = 9};
    // A copy is a record of its own: changing its lists leaves the first as it was.
    SaveData copy = filled;
    // Each of the three lists is changed in a different way. Were any of them shared with the
    // copy, the checks would read level 99, three places or no unlocked entry.
    copy.BugsList.front().BugLevel = 99;
    copy.Places.push_back(true);
    copy.UnlockedBugsList.clear();
    EXPECT_EQ(filled.BugsList.front().BugLevel, 3);
    EXPECT_EQ(filled.Places.size(), 2u);
    EXPECT_EQ(filled.UnlockedBugsList.size(), 1u);

    // A new record made after them holds three new empty lists and zeros.
    const SaveData fresh;
    // The record is a const aggregate declared without an initialiser, which compiles only while
    // its numbers have default member initialisers. Removing one breaks the build here before any
    // check runs.
    EXPECT_TRUE(fresh.BugsList.empty() && fresh.Places.empty() && fresh.UnlockedBugsList.empty());
    const int numbers[] = {fresh.TotalCoins,          fresh.CurrentUnitCost,     fresh.CurrentCellCost,
                           fresh.LevelNumber,         fresh.LevelTemplateID,     fresh.CurrentUnitProgress,
                           fresh.ProgressUnitIndex,   fresh.LastUnlockedAbility, fresh.LevelCount};
    for (const int n : numbers) EXPECT_EQ(n, 0);
    EXPECT_EQ(fresh.CurrentAbillity, AbilityTypes::None);
    const BugSave unit;
    const UnlockedBugs unlocked;
    EXPECT_EQ(unit.BugName, BugsNames::Gnat);
    EXPECT_EQ(unit.BugLevel + unit.PlaceID + unlocked.BugID, 0);
    EXPECT_FALSE(unlocked.Unlocked);

    // The numbering a stored record relies on: consecutive from 0, in the declared order.
    const AbilityTypes abilities[] = {AbilityTypes::None, AbilityTypes::Fury, AbilityTypes::Sugar,
                                      AbilityTypes::Glue, AbilityTypes::Poison};
    // Inserting or reordering an enumerator shifts the numbers after it, and a record stored
    // earlier would then be read as a different ability. The same holds for the units and types
    // below; a new enumerator at the end leaves the existing numbers alone.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int>(abilities[i]), i);
    const BugsNames units[] = {BugsNames::Gnat,         BugsNames::Midge,        BugsNames::Mosquito,
                               BugsNames::Firefly,      BugsNames::Waterstrider, BugsNames::Dragonfly,
                               BugsNames::Damselfly,    BugsNames::Mayfly,       BugsNames::Caddisfly,
                               BugsNames::Backswimmer,  BugsNames::DivingBeetle, BugsNames::Whirligig,
                               BugsNames::Leech,        BugsNames::Snail,        BugsNames::Cricket,
                               BugsNames::Hornet};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<int>(units[i]), i);
    EXPECT_EQ(static_cast<int>(BugsTypes::Melee), 0);
    EXPECT_EQ(static_cast<int>(BugsTypes::Range), 1);
}
