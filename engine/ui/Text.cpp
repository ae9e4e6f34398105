/*
 * Paints a label with its tinted style and tells the interface when the set of world-placed labels
 * may have changed. Registration happens once, on first need.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/InterfaceSystem.h"

namespace engine {

void Text::SetSize(float size) {
    if (std::isfinite(size) && size > 0.0f) _style.size = size;
}

void Text::SetWorldPlaced(bool worldPlaced) {
    if (worldPlaced == _worldPlaced) return;
    _worldPlaced = worldPlaced;
    if (!Attached()) return;
    // Under a laid-out canvas it leaves the canvas's widgets or joins them; out of every canvas
    // only the world labels change.
    Engine& engine = GetEngine();
    if (engine.InLayout(gameObject())) engine.TouchLayoutShape();
    // The flag is already set here, as OnEnabled does nothing without it; when it is cleared,
    // OnDisabled would do nothing either, so the interface is told directly.
    if (worldPlaced) {
        OnEnabled();
    } else {
        Interface(engine).WorldLabelsChanged();
    }
}

void Text::OnEnabled() {
    if (!_worldPlaced) return;
    InterfaceSystem& ui = Interface(GetEngine());
    // Disabling does not clear the mark, so enabling again does not register twice.
    if (!_listed) ui.Register(*this);
    _listed = true;
    ui.WorldLabelsChanged();
}

void Text::OnDisabled() {
    if (_worldPlaced) Interface(GetEngine()).WorldLabelsChanged();
}

void Text::Paint(UiPainter& painter, glm::vec2 size, const glm::vec4& tint) const {
    if (_text.empty()) return;
    TextStyle style = _style;
    style.color *= tint;
    if (style.color.a <= 0.0f) return;
    painter.Text(UiRect{{0.0f, 0.0f}, size}, _text, style);
}

}  // namespace engine
