/*
 * Exercises routines, coroutines that a component starts and the engine resumes from its frame
 * loop, against a real engine built afresh by each test. A test starts routines on components,
 * advances time with Frames, and then checks logs or counters that show how far each body got. The
 * expected numbers rest on a fixed step of 0.02 s per frame, so a 0.1 s wait takes five frames.
 * The later tests turn to lifetime: what ends a routine, what its handle then reports, and when
 * the state held by a waiting condition is released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Routines.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {
// Logs a word after each kind of wait, so the last entry tells which wait the routine is currently
// held by.
struct Host : Component {
    std::vector<std::string> log;

    Routine Steps() {
        log.push_back("start");
        co_await NextFrame();
        log.push_back("next");
        co_await WaitSeconds(0.1f);
        log.push_back("scaled");
        co_await WaitRealSeconds(0.1f);
        log.push_back("real");
    }
    // Does not end by itself. The count lives with the caller, so it can still be read after the
    // component is destroyed, and it includes the pass made at the start: two frames give 3.
    Routine Forever(int* count) {
        for (;;) {
            ++*count;
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST(Routines, RunToTheFirstWaitAtOnceThenResumeAfterFrameCalls) {
    EngineFixture f;
    Host& h = f.Make("h").AddComponent<Host>();
    // StartRoutine runs the body up to its first co_await before it returns, which is why "start"
    // is logged before any frame has run.
    RoutineHandle r = h.StartRoutine(h.Steps());
    EXPECT_EQ(h.log, (std::vector<std::string>{"start"}));
    f.Frames(1);
    EXPECT_EQ(h.log.back(), "next");
    f.Frames(4);  // 0.08 s of the 0.1 s wait
    EXPECT_EQ(h.log.back(), "next");
    f.Frames(1);
    EXPECT_EQ(h.log.back(), "scaled");
    f.Frames(5);
    EXPECT_EQ(h.log.back(), "real");
    EXPECT_FALSE(f.engine.GetRoutines().IsRunning(r));
    h.StopRoutine(r);  // stopping an ended routine does nothing
    f.Frames(1);
}

TEST(Routines, ScaledWaitsStandStillWhilePausedRealWaitsDoNot) {
    EngineFixture f;
    struct Waiter : Component {
        int scaled = 0, real = 0;
        Routine S() {
            co_await WaitSeconds(0.1f);
            ++scaled;
        }
        Routine R() {
            co_await WaitRealSeconds(0.1f);
            ++real;
        }
    };
    Waiter& w = f.Make("w").AddComponent<Waiter>();
    w.StartRoutine(w.S());
    w.StartRoutine(w.R());
    // No frame has run yet, so the scaled wait has made no progress when time stops. The 20 paused
    // frames are 0.4 s of real time, enough for the real wait alone; the scaled one then still
    // needs its full five frames.
    f.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(20);
    EXPECT_EQ(w.scaled, 0);
    EXPECT_EQ(w.real, 1);
    f.engine.GetTime().SetTimeScale(1.0f);
    f.Frames(5);
    EXPECT_EQ(w.scaled, 1);
}

TEST(Routines, WaitOfTenFixedFramesTakesExactlyTenFrames) {
    EngineFixture f;
    struct W : Component {
        int done = 0;
        Routine Go() {
            co_await WaitSeconds(0.2f);
            ++done;
        }
    };
    W& w = f.Make("w").AddComponent<W>();
    w.StartRoutine(w.Go());
    f.Frames(9);
    EXPECT_EQ(w.done, 0);
    f.Frames(1);
    EXPECT_EQ(w.done, 1);
}

TEST(Routines, EndWithTheirOwnerOnDestructionOrDeactivationAndStopIsIdempotent) {
    EngineFixture f;
    Host& a = f.Make("a").AddComponent<Host>();
    Host& b = f.Make("b").AddComponent<Host>();
    Host& c = f.Make("c").AddComponent<Host>();
    int na = 0, nb = 0, nc = 0;
    a.StartRoutine(a.Forever(&na));
    b.StartRoutine(b.Forever(&nb));
    RoutineHandle rc = c.StartRoutine(c.Forever(&nc));
    f.Frames(2);
    EXPECT_EQ(na, 3);

    // Three ways to end a routine, one per owner: destruction, deactivation and an explicit stop.
    // Each count must stay at the 3 it had reached.
    f.engine.Destroy(a.gameObject());
    b.gameObject().SetActive(false);
    c.StopRoutine(rc);
    c.StopRoutine(rc);
    f.Frames(3);
    EXPECT_EQ(na, 3);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(f.engine.GetRoutines().Count(), 0u);
}

// Among many routines of several owners, some ending by themselves and some stopped: every handle
// tells whether its routine still runs, and an owner that goes still ends exactly its own.
TEST(Routines, HandlesAndOwnersKeepTrackAmongManyRoutines) {
    EngineFixture f;
    struct Counter : Component {
        Routine Short() { co_await NextFrame(); }
        Routine Forever(int* count) {
            for (;;) {
                ++*count;
                co_await NextFrame();
            }
        }
    };
    Counter& a = f.Make("a").AddComponent<Counter>();
    Counter& b = f.Make("b").AddComponent<Counter>();
    int na = 0;
    // Sized once and never grown, because the routines keep pointers to its elements.
    std::vector<int> counts(40, 0);
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 3; ++i) a.StartRoutine(a.Short());
    a.StartRoutine(a.Forever(&na));
    for (int& n : counts) handles.push_back(b.StartRoutine(b.Forever(&n)));
    // Stops the even ones before any frame, so they keep the 1 from their start, while the odd
    // ones reach 1 + 3 = 4.
    for (std::size_t i = 0; i < handles.size(); i += 2) b.StopRoutine(handles[i]);
    f.Frames(3);  // the short ones have ended
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(f.engine.GetRoutines().IsRunning(handles[i]), i % 2 == 1) << i;
        EXPECT_EQ(counts[i], i % 2 == 1 ? 4 : 1) << i;
    }
    a.gameObject().SetActive(false);
    f.Frames(2);
    EXPECT_EQ(na, 4);
    EXPECT_EQ(counts[1], 6);
    // Only the 20 odd routines of b are left: the short ones ended by themselves, and the endless
    // one of a ended with the deactivation.
    EXPECT_EQ(f.engine.GetRoutines().Count(), handles.size() / 2);
}

TEST(Routines, ARoutineMayStopItselfOrStartAnother) {
    EngineFixture f;
    struct Chain : Component {
        RoutineHandle self;
        std::vector<std::string> log;
        Routine Second() {
            log.push_back("second");
            co_await NextFrame();
            log.push_back("second again");
        }
        Routine First() {
            // This wait lets StartRoutine return and the test store the handle in self before the
            // body uses it.
            co_await NextFrame();
            // Runs Second up to its own first wait before returning, so "second" is logged ahead
            // of the next line.
            StartRoutine(Second());
            log.push_back("first stops itself");
            // Stopping itself does not cut the body short here; it runs on to the next co_await
            // and is not resumed from there.
            StopRoutine(self);
            co_await NextFrame();
            log.push_back("never");
        }
    };
    Chain& c = f.Make("c").AddComponent<Chain>();
    c.self = c.StartRoutine(c.First());
    f.Frames(3);
    EXPECT_EQ(c.log, (std::vector<std::string>{"second", "first stops itself", "second again"}));
}

TEST(Routines, DelayedAndRepeatedCalls) {
    EngineFixture f;
    struct C : Component {};
    C& c = f.Make("c").AddComponent<C>();
    int later = 0, repeated = 0;
    c.CallLater(0.1f, [&] { ++later; });
    RoutineHandle rep = c.CallRepeating(0.04f, 0.02f, [&] { ++repeated; });
    f.Frames(5);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(repeated, 4);  // at 0.04, 0.06, 0.08, 0.10
    c.CancelCall(rep);
    f.Frames(5);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(repeated, 4);
}

namespace {
struct Waiter : Component {
    bool ready = false;
    int resumed = 0;

    // The condition owns shared state, so a copy destroyed twice or too early shows under the
    // sanitizers.
    Routine Until(std::shared_ptr<int> calls) {
        // Captures the pointer by value, so use_count shows whether the routine and its condition
        // still exist.
        auto holds = [this, calls] {
            ++*calls;
            return ready;
        };
        co_await WaitUntil(holds);
        ++resumed;
    }
};
}  // namespace

TEST(Routines, WaitUntilKeepsItsConditionAliveUntilItHoldsOrTheRoutineEnds) {
    EngineFixture f;
    Waiter& w = f.Make("w").AddComponent<Waiter>();
    auto calls = std::make_shared<int>(0);
    w.StartRoutine(w.Until(calls));
    f.Frames(3);
    EXPECT_EQ(w.resumed, 0);
    // A lower bound, since the test fixes only that the condition is asked at least once per
    // frame, not whether it is also asked at the start.
    EXPECT_GE(*calls, 3);
    w.ready = true;
    f.Frames(1);
    EXPECT_EQ(w.resumed, 1);
    EXPECT_EQ(calls.use_count(), 1);  // the finished routine let go of its condition

    // Stopped while it waits: the condition goes with the routine, once.
    w.ready = false;
    RoutineHandle stopped = w.StartRoutine(w.Until(calls));
    f.Frames(2);
    EXPECT_GT(calls.use_count(), 1);  // the waiting routine holds it
    w.StopRoutine(stopped);
    f.Frames(1);
    EXPECT_EQ(calls.use_count(), 1);
    EXPECT_EQ(w.resumed, 1);

    // Destroyed with its owner while it waits.
    w.StartRoutine(w.Until(calls));
    f.Frames(1);
    f.engine.Destroy(w.gameObject());
    f.Frames(1);
    EXPECT_EQ(calls.use_count(), 1);
}

namespace {
// Waits of every kind, all over one frame after they start; what they did is counted outside, so
// it can be read once the owner has gone.
struct Due : Component {
    struct Counts {
        int resumed = 0;
        int asked = 0;
    };
    Counts* counts = nullptr;
    Routine Next() {
        co_await NextFrame();
        ++counts->resumed;
    }
    Routine Scaled() {
        co_await WaitSeconds(0.02f);
        ++counts->resumed;
    }
    Routine Real() {
        co_await WaitRealSeconds(0.02f);
        ++counts->resumed;
    }
    Routine Until() {
        auto holds = [this] {
            ++counts->asked;
            return true;
        };
        co_await WaitUntil(holds);
        ++counts->resumed;
    }
    void StartAll(Counts& into) {
        // Set before anything starts, because the routines and the condition write through this
        // pointer.
        counts = &into;
        StartRoutine(Next());
        StartRoutine(Scaled());
        StartRoutine(Real());
        StartRoutine(Until());
    }
};
// Destroys its victim's object in its frame call, before the routines are resumed.
struct Destroyer : Component {
    GameObject* victim = nullptr;
    void OnFrame() override {
        if (victim) GetEngine().Destroy(*victim);
        // Cleared so that a later frame does not use a pointer to a destroyed object.
        victim = nullptr;
    }
};
}  // namespace

TEST(Routines, AnOwnerDestroyedInAFrameResumesNoneOfItsDueRoutinesNorAsksItsCondition) {
    EngineFixture f;
    Due::Counts kept, gone;
    f.Make("kept").AddComponent<Due>().StartAll(kept);
    Due& doomed = f.Make("gone").AddComponent<Due>();
    doomed.StartAll(gone);
    // All eight routines are due in this one frame, but the victim goes during the frame calls,
    // before routines are resumed. Its four must therefore end without running, while the four of
    // the kept owner finish normally.
    f.Make("destroyer").AddComponent<Destroyer>().victim = &doomed.gameObject();
    f.Frames(1);
    EXPECT_EQ(kept.resumed, 4);
    EXPECT_EQ(kept.asked, 1);
    EXPECT_EQ(gone.resumed, 0);
    EXPECT_EQ(gone.asked, 0);
    EXPECT_EQ(f.engine.GetRoutines().Count(), 0u);
}
