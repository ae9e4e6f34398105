// Named sounds: SoundDirector's look-up by name and SoundManager's plays, anti-chatter and
// fades, on the recording audio backend; and the run scene's own sounds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "Sounds/SoundDirector.h"
#include "Sounds/SoundManager.h"
#include "Sounds/SoundNames.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"

namespace {

// Frames of 1/64 s; clips of 0.25 s (16 frames of play).
constexpr float kFrame = 0.015625f;
constexpr int kRate = 1024;
constexpr int kClipSamples = 256;

// A scene with SoundDirector on "Sounds" and the sound objects the test's builder adds below it.
struct SoundScene {
    using Builder = std::function<void(SoundScene&, engine::Scene&, engine::Transform& root)>;

    explicit SoundScene(Builder b)
        : runtime(gametest::Headless()), engine(runtime.GetEngine()), builder(std::move(b)) {
        engine.GetLog().StartCapture();
        engine.RegisterScene("Sounds", [this](engine::Scene& s) {
            engine::GameObject& root = s.CreateObject("Sounds");
            builder(*this, s, root.transform());
            director = &root.AddComponent<SoundDirector>();
        });
        engine.LoadSceneNow("Sounds");
    }

    // A sound object named name whose clip is named clip.
    SoundManager& Add(engine::Scene& s, engine::Transform& parent, const char* name, const char* clip,
                      bool loop = false) {
        engine::GameObject& o = s.CreateObject(name, &parent);
        engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
        source.clip = engine::AudioClip::Make(clip, kRate, std::vector<float>(kClipSamples, 0.25f));
        source.loop = loop;
        SoundManager& sound = o.AddComponent<SoundManager>();
        sound.Sound = &source;
        return sound;
    }

    void Frames(int n) { runtime.StepFrames(n, kFrame); }
    std::size_t Starts(const char* clip) const { return rec.StartCount(clip); }

    engine::Runtime runtime;
    engine::Engine& engine;
    engine::RecordingAudioBackend& rec =
        engine::AudioSystem::Of(engine).UseBackend(std::make_unique<engine::RecordingAudioBackend>());
    Builder builder;
    engine::Ref<SoundDirector> director;
    std::vector<engine::Ref<SoundManager>> made;
};

// One sound "Click" (clip "click") directly under the director.
SoundScene OneSound() {
    return SoundScene([](SoundScene& f, engine::Scene& s, engine::Transform& root) {
        f.made.emplace_back(&f.Add(s, root, "Click", "click"));
    });
}

}  // namespace

TEST(SoundDirector, FindsTheFirstGatheredSoundOfTheExactName) {
    // Sounds
    //   Group
    //     Twin        (clip "deep": first in hierarchy order, although deeper)
    //   Twin          (clip "shallow")
    //   Hidden        (inactive when the director is created, activated afterwards)
    //   Off           (active, under an inactive parent)
    SoundScene f([](SoundScene& t, engine::Scene& s, engine::Transform& root) {
        engine::GameObject& group = s.CreateObject("Group", &root);
        t.Add(s, group.transform(), "Twin", "deep");
        t.Add(s, root, "Twin", "shallow");
        t.made.emplace_back(&t.Add(s, root, "Hidden", "hidden"));
        t.made.back()->gameObject().SetActive(false);
        engine::GameObject& closed = s.CreateObject("Closed", &root);
        closed.SetActive(false);
        t.Add(s, closed.transform(), "Off", "off");
    });
    f.made[0]->gameObject().SetActive(true);
    f.rec.ClearCalls();

    struct Row {
        const char* name;
        const char* clip;  // the clip that plays; null: no sound is found
    };
    const Row rows[] = {
        {"Twin", "deep"}, {"twin", nullptr},    {"Twin ", nullptr}, {"Hidden", nullptr},
        {"Off", nullptr}, {"Missing", nullptr}, {"", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        f.rec.ClearCalls();
        SoundManager* found = f.director->GetSound(row.name);
        SoundManager* played = f.director->PlaySound(row.name, false, false, false);
        EXPECT_EQ(found, played);
        if (!row.clip) {
            EXPECT_EQ(played, nullptr);
            EXPECT_TRUE(f.rec.Calls().empty());  // nothing plays and nothing else happens
        } else {
            ASSERT_NE(played, nullptr);
            EXPECT_EQ(f.rec.Calls().size(), 1u);
            EXPECT_EQ(f.Starts(row.clip), 1u);
        }
    }
    EXPECT_EQ(f.director->Sounds.size(), 2u);
    EXPECT_EQ(gametest::WarningCount(f.engine.GetLog()), 0u);
}

TEST(SoundDirector, ASoundDestroyedSinceGatheringIsPassedOver) {
    SoundScene f([](SoundScene& t, engine::Scene& s, engine::Transform& root) {
        t.made.emplace_back(&t.Add(s, root, "Hit", "first"));
        t.made.emplace_back(&t.Add(s, root, "Hit", "second"));
        t.made.emplace_back(&t.Add(s, root, "Once", "once"));
    });
    // Plays, then ends its own object after 0.25 s.
    f.made[0]->PlaySound(1.0f, 0.25f, 1.0f);
    EXPECT_EQ(f.director->GetSound("Hit"), f.made[0].Get());
    f.Frames(16);
    EXPECT_FALSE(f.made[0].IsAlive());
    EXPECT_EQ(f.director->GetSound("Hit"), f.made[1].Get());

    // Already within the frame of its destruction, before it is freed.
    f.engine.Destroy(f.made[2]->gameObject());
    EXPECT_EQ(f.director->GetSound("Once"), nullptr);
    f.Frames(1);
    EXPECT_EQ(f.director->PlaySound("Once"), nullptr);
    f.director->StopSound("Once");
    EXPECT_EQ(gametest::WarningCount(f.engine.GetLog()), 0u);
}

TEST(SoundDirector, StopSoundStopsTheNamedSoundAndAnUnknownNameDoesNothing) {
    SoundScene f = OneSound();
    f.director->PlaySound("Click", true, false, false);  // the source's own play
    f.director->PlaySound("Click");                      // and a one-shot over it
    ASSERT_EQ(f.rec.SoundingOf("click").size(), 2u);
    f.rec.ClearCalls();
    f.director->StopSound("Nothing");
    f.director->StopSound("click");
    f.Frames(1);
    EXPECT_EQ(f.rec.SoundingOf("click").size(), 2u);
    for (const auto& call : f.rec.Calls()) EXPECT_NE(call.call, engine::RecordingAudioBackend::Call::Stop);

    f.director->StopSound("Click");
    EXPECT_TRUE(f.rec.Sounding().empty());
    EXPECT_FALSE(f.made[0]->isPlaying());
}

TEST(SoundDirector, ADelayedPlayPlaysOnceAfterTheDelayOfScaledTime) {
    SoundScene f = OneSound();
    EXPECT_EQ(f.director->PlaySound("Click", 0.25f), f.made[0].Get());
    EXPECT_EQ(f.director->PlaySound("Nothing", 0.25f), nullptr);
    f.Frames(8);
    f.engine.GetTime().SetTimeScale(0.0f);  // the wait stands still while paused
    f.Frames(30);
    f.engine.GetTime().SetTimeScale(1.0f);
    f.Frames(7);
    EXPECT_EQ(f.Starts("click"), 0u);
    f.Frames(2);
    EXPECT_EQ(f.Starts("click"), 1u);
    f.Frames(60);
    EXPECT_EQ(f.Starts("click"), 1u);
}

TEST(SoundManager, WaitEndHoldsBackAPlayWhileTheSourcePlaysAndWithoutItOneShotsOverlap) {
    SoundScene f = OneSound();
    SoundManager& click = *f.made[0];
    click.PlaySound(true, false);
    click.PlaySound(true, false);
    EXPECT_EQ(f.Starts("click"), 1u);
    click.PlaySound(false, false);
    EXPECT_EQ(f.rec.SoundingOf("click").size(), 2u);
    // Once the clip has run out (0.25 s after the fresh frame), waitEnd plays again.
    f.Frames(17);
    EXPECT_FALSE(click.isPlaying());
    click.PlaySound(true, false);
    EXPECT_EQ(f.Starts("click"), 3u);
}

TEST(SoundManager, TheAntiChatterHoldsBackPlaysFor50MillisecondsOfScaledTime) {
    SoundScene f = OneSound();
    SoundManager& click = *f.made[0];
    click.PlaySound(false, true);
    click.PlaySound(false, true);
    EXPECT_EQ(f.Starts("click"), 1u);
    f.Frames(3);  // 0.047 s
    click.PlaySound(false, false);
    EXPECT_EQ(f.Starts("click"), 1u);
    f.Frames(1);  // 0.0625 s
    click.PlaySound(false, true);
    EXPECT_EQ(f.Starts("click"), 2u);

    // While paused, it never runs out.
    f.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(100);
    click.PlaySound(false, false);
    EXPECT_EQ(f.Starts("click"), 2u);
    f.engine.GetTime().SetTimeScale(1.0f);
    f.Frames(4);
    click.PlaySound(false, false);
    EXPECT_EQ(f.Starts("click"), 3u);
}

TEST(SoundDirector, TheGamesPlaysNeverArmTheAntiChatter) {
    SoundScene f = OneSound();
    f.director->PlaySound(sounds::kPressButton);  // no such sound here: nothing at all
    f.director->PlaySound("Click");
    f.director->PlaySound("Click");
    f.Frames(1);
    f.director->PlaySound("Click");
    EXPECT_EQ(f.Starts("click"), 3u);
}

TEST(SoundManager, AFadeOutFromOneReaches037After2SecondsAndTheSourcePlaysOn) {
    SoundScene f([](SoundScene& t, engine::Scene& s, engine::Transform& root) {
        t.made.emplace_back(&t.Add(s, root, "Music", "music", true));
    });
    SoundManager& music = *f.made[0];
    music.PlaySoundLoop();
    music.PlayFadeOut();
    f.runtime.StepFrames(120, 1.0f / 60.0f);
    // (1 - 0.5/60)^120: 1/e at a finer frame rate.
    EXPECT_NEAR(music.Volume(), 0.3663f, 0.0005f);
    EXPECT_TRUE(music.isPlaying());
    ASSERT_EQ(f.rec.SoundingOf("music").size(), 1u);
    EXPECT_FLOAT_EQ(f.rec.SoundingOf("music").at(0).gain, music.Volume());

    // The fade never ends: a volume set now is overwritten by the next frame.
    music.Sound->SetVolume(1.0f);
    f.Frames(1);
    EXPECT_LT(music.Volume(), 0.37f);
}

TEST(SoundManager, AFadeInRisesFromSilenceToTheVolumeAuthoredAtCreation) {
    SoundScene f([](SoundScene& t, engine::Scene& s, engine::Transform& root) {
        SoundManager& m = t.Add(s, root, "Music", "music", true);
        m.Sound->SetVolume(0.8f);
        t.made.emplace_back(&m);
    });
    SoundManager& music = *f.made[0];
    music.Sound->SetVolume(0.2f);  // after creation: not the fade's target
    music.PlayFadeIn();
    EXPECT_TRUE(music.isPlaying());
    f.Frames(1);
    EXPECT_FLOAT_EQ(music.Volume(), 0.8f * 0.5f * kFrame);
    f.runtime.StepFrames(1200, 1.0f / 60.0f);  // 20 s: within a hair of the target
    EXPECT_NEAR(music.Volume(), 0.8f, 0.001f);
    EXPECT_LT(music.Volume(), 0.8f);
}

TEST(RunSounds, EveryNamedSoundIsThereMusicLoopsOnTheMusicBusAndEffectsOnTheSoundBus) {
    gametest::RunFixture f;
    auto& rec =
        engine::AudioSystem::Of(f.engine).UseBackend(std::make_unique<engine::RecordingAudioBackend>());
    f.Load();
    ASSERT_TRUE(f.sounds);
    const std::string_view effects[] = {sounds::kPressButton, sounds::kEnemyHit,  sounds::kPlayerHit,
                                        sounds::kEnemyDeath,  sounds::kPickupExp, sounds::kPickupCoin,
                                        sounds::kLevelUp,     sounds::kChestOpen};
    for (std::string_view name : effects) {
        SCOPED_TRACE(std::string(name));
        SoundManager* sound = f.sounds->GetSound(name);
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(sound->Sound);
        EXPECT_EQ(sound->Sound->bus, engine::AudioBus::Sound);
        EXPECT_FALSE(sound->Sound->loop);
        ASSERT_TRUE(sound->Sound->clip);
        EXPECT_GT(sound->Sound->clip->Length(), 0.02f);
        EXPECT_LT(sound->Sound->clip->Length(), 1.0f);
    }
    SoundManager* music = f.sounds->GetSound(sounds::kMusic);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Sound->bus, engine::AudioBus::Music);
    EXPECT_TRUE(music->isPlaying());  // from the scene's start

    f.Frames(1);
    ASSERT_EQ(rec.Sounding().size(), 1u);
    EXPECT_EQ(rec.Sounding().begin()->second.bus, engine::AudioBus::Music);
    EXPECT_TRUE(rec.Sounding().begin()->second.loop);
    auto& mixer = engine::AudioSystem::Of(f.engine).Mixer();
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    f.Frames(1);
    EXPECT_EQ(rec.Sounding().begin()->second.gain, 0.0f);
    EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
}
