// DamageFlash: frame by frame, every part of a model flashed on hits shows to the bit what a
// sequence of two colour tweens of its own would have written, through overlapping hits, parts
// shown and hidden, a part destroyed and uneven frames; and the records it keeps are let go.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "Enemies/DamageFlash.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenSystem.h"

using gametest::AnimationFixture;

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kHalf = 0.1f;
constexpr std::size_t kParts = 3;

// Holds the flash of the model beneath it, as an enemy does.
struct FlashHolder : engine::Component {
    DamageFlash flash;
};

// A model of three parts with materials of their own: one black, one never given an emission
// (it reads as (0, 0, 0, 0)), one dim red.
struct Model {
    engine::GameObject* root = nullptr;
    std::array<engine::Ref<engine::MeshRenderer>, kParts> parts;
    // The parts' materials as last seen (a part's own copy is made at its first flash).
    std::array<std::shared_ptr<engine::Material>, kParts> materials;

    void Build(engine::Scene& s, const std::string& name) {
        root = &s.CreateObject(name);
        const glm::vec4 starts[kParts] = {kBlack, glm::vec4(0.0f), {0.3f, 0.05f, 0.0f, 1.0f}};
        for (std::size_t i = 0; i < kParts; ++i) {
            engine::GameObject& part = s.CreateObject(name + std::to_string(i), &root->transform());
            auto material = engine::Material::Create(glm::vec4(0.5f), name);
            if (i != 1) material->SetColor(engine::Material::kEmissionColor, starts[i]);
            parts[i] = &part.AddComponent<engine::MeshRenderer>(
                engine::Mesh::Primitive(engine::PrimitiveType::Sphere), material);
        }
    }
    void Look() {
        for (std::size_t i = 0; i < kParts; ++i)
            if (engine::MeshRenderer* r = parts[i].Get()) materials[i] = r->SharedMaterial();
    }
    std::array<std::uint32_t, 4> Bits(std::size_t i) const {
        return std::bit_cast<std::array<std::uint32_t, 4>>(materials[i]->GetColor(engine::Material::kEmissionColor));
    }
};

// The flash made part by part: a sequence of two colour tweens for each part shown.
void FlashPartByPart(engine::TweenSystem& tweens, Model& model) {
    for (const engine::Ref<engine::MeshRenderer>& ref : model.parts) {
        engine::MeshRenderer* r = ref.Get();
        if (!r || !r->gameObject().ActiveInHierarchy()) continue;
        r->GetMaterial();
        std::shared_ptr<engine::Material> material = r->SharedMaterial();
        engine::Material* written = material.get();
        auto get = [material] { return material->GetColor(engine::Material::kEmissionColor); };
        auto set = [written](glm::vec4 c) { written->SetColor(engine::Material::kEmissionColor, c); };
        tweens.Sequence()
            .Append(tweens.Color(*r, get, set, kWhite, kHalf).SetLink(*model.root))
            .Append(tweens.Color(*r, get, set, kBlack, kHalf));
    }
}

struct FlashFixture : AnimationFixture {
    FlashFixture() {
        withSounds = false;
        Load([this](engine::Scene& s) {
            flashed.Build(s, "Flashed");
            twin.Build(s, "Twin");
            holder = &flashed.root->AddComponent<FlashHolder>();
            for (const auto& part : flashed.parts) holder->flash.AddPart(*part.Get());
        });
    }
    engine::TweenSystem& Tweens() { return runtime.GetTweens(); }
    void Hit() {
        holder->flash.Play(Tweens(), *holder, kWhite, kBlack, kHalf);
        FlashPartByPart(Tweens(), twin);
    }
    // Both models the same way.
    template <class Change>
    void Both(Change change) {
        change(flashed);
        change(twin);
    }
    void ExpectSame(int frame) {
        flashed.Look();
        twin.Look();
        for (std::size_t i = 0; i < kParts; ++i) EXPECT_EQ(flashed.Bits(i), twin.Bits(i)) << "frame " << frame << ", part " << i;
    }

    Model flashed;
    Model twin;
    FlashHolder* holder = nullptr;
};

// Frames of uneven lengths none of which is exact in binary, so the halves end between frames.
float FrameLength(int frame) {
    constexpr float kLengths[] = {1.0f / 60.0f, 1.0f / 45.0f, 0.013f, 1.0f / 30.0f, 0.007f};
    return kLengths[frame % 5];
}

}  // namespace

TEST(DamageFlash, EveryPartShowsToTheBitWhatColourTweensOfItsOwnWouldWrite) {
    FlashFixture f;
    auto hide = [](bool hidden) {
        return [hidden](Model& m) { m.parts[2]->gameObject().SetActive(!hidden); };
    };
    // What happens before each frame: hits (overlapping, and after five of them one in every frame
    // for a while, so that many flashes run at once while the oldest is not the first kept), the
    // last part hidden and shown again, the first destroyed.
    for (int frame = 0; frame < 90; ++frame) {
        const bool hit = frame == 0 || frame == 3 || frame == 4 || frame == 9 || frame == 14 || (frame >= 24 && frame < 49) ||
                         frame == 52 || frame == 70;
        if (frame == 5) f.Both(hide(true));
        if (frame == 12) f.Both(hide(false));
        if (frame == 60) {
            f.flashed.Look();
            f.twin.Look();
            f.Both([&f](Model& m) { f.engine.Destroy(m.parts[0]->gameObject()); });
        }
        if (hit) f.Hit();
        f.Frames(1, FrameLength(frame));
        f.ExpectSame(frame);
    }
    // All ended: the part still there and shown is back to black, every record let go.
    EXPECT_EQ(f.flashed.materials[2]->GetColor(engine::Material::kEmissionColor), kBlack);
    EXPECT_EQ(f.holder->flash.KeptCount(), 0u);
}

TEST(DamageFlash, FlashesKilledBeforeTheyEndAreLetGoWhenALaterOneEnds) {
    FlashFixture f;
    f.Hit();
    f.Frames(2, 0.02f);
    f.Hit();
    EXPECT_EQ(f.holder->flash.KeptCount(), 2u);
    f.Tweens().KillAll(false);
    f.Frames(20, 0.02f);
    EXPECT_EQ(f.holder->flash.KeptCount(), 2u);  // nothing told it they went
    f.Hit();
    f.Frames(20, 0.02f);
    EXPECT_EQ(f.holder->flash.KeptCount(), 0u);
}

TEST(DamageFlash, NoPartShownStartsNothingAndAGoneOwnerEndsTheFlashAsTheGonePartsEndTheirOwn) {
    FlashFixture f;
    for (std::size_t i = 0; i < kParts; ++i) f.flashed.parts[i]->gameObject().SetActive(false);
    const std::size_t before = f.Tweens().ActiveCount();
    f.holder->flash.Play(f.Tweens(), *f.holder, kWhite, kBlack, kHalf);
    EXPECT_EQ(f.Tweens().ActiveCount(), before);
    EXPECT_EQ(f.holder->flash.KeptCount(), 0u);

    // A gone owner (the model, and the flash with it) ends the flash as it ends tweens of the parts.
    for (std::size_t i = 0; i < kParts; ++i) f.flashed.parts[i]->gameObject().SetActive(true);
    f.Hit();
    f.Frames(3, 0.02f);
    f.Both([&f](Model& m) {
        m.Look();
        f.engine.Destroy(*m.root);
    });
    for (int frame = 0; frame < 12; ++frame) {
        f.Frames(1, 0.02f);
        f.ExpectSame(frame);
    }
    const glm::vec4 stood = f.flashed.materials[0]->GetColor(engine::Material::kEmissionColor);
    EXPECT_GT(stood.r, 0.0f);  // cut off halfway
    EXPECT_LT(stood.r, 1.0f);
}
