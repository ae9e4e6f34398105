// The backend of headless runs: the renderer builds its frames as usual, nothing is drawn.
#include "render/RenderBackend.h"

namespace engine {

namespace {

class NullBackend final : public RenderBackend {
public:
    bool IsGl() const override { return false; }
    void Draw(const DrawList&, int, int) override {}
    void DrawOver(const DrawList&, int, int, int, int) override {}
    bool ReadPixels(int, int, std::vector<std::uint8_t>&) override { return false; }
    bool DrawToPixels(const DrawList&, int, int, std::vector<std::uint8_t>&) override { return false; }
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine
