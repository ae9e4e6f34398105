/*
 * Keeps a run's countdown and play time and shows them on two labels. Each frame draws the current
 * values first and then moves both by the same delta, until the game-over event sets a flag that
 * ends drawing and counting together.
 */
#include "TimeManager.h"

#include "GameManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/math/Math.h"

void TimeManager::Inject(engine::Container& c) { _gameManager = c.Resolve<GameManager>(); }

void TimeManager::Init() {
    _playTime = 0.0f;
    if (GameManager* gameManager = _gameManager.Get())
        gameManager->OnGameOver.AddListener(*this, [this] { OnGameOver(); });
}

void TimeManager::OnGameOver() { _isGameOver = true; }

void TimeManager::OnFrame() {
    if (_isGameOver) return;
    UpdateUI();
    const float dt = GetEngine().GetTime().DeltaTime();
    _timeFromStart -= dt;
    _playTime += dt;
}

// The minutes are floored first, so the remainder stays in range below zero too: 125.7 gives 2 and
// 5, and -0.5 gives -1 and 59.
TimeManager::Shown TimeManager::ClockParts(float seconds) {
    const int minutes = engine::math::FloorToInt(seconds / 60.0f);
    // 60 x minutes as a float (exact for any clock a run can reach; no int overflow).
    const int wholeSeconds = engine::math::FloorToInt(seconds - 60.0f * static_cast<float>(minutes));
    return Shown{minutes, wholeSeconds};
}

std::string TimeManager::FormatClock(Shown shown) {
    return engine::Format("{0:0}:{1:00}", shown.minutes, shown.seconds);
}

std::string TimeManager::FormatClock(float seconds) {
    return FormatClock(ClockParts(seconds));
}

// A play time of 0:00 equals the default of last, so without written the label would keep its
// authored text through the first second.
void TimeManager::Show(engine::Text& label, Shown shown, Shown& last, bool& written) {
    if (written && shown == last) return;
    label.SetText(FormatClock(shown));
    last = shown;
    written = true;
}

void TimeManager::UpdateUI() {
    if (engine::Text* label = _TextTime.Get()) {
        Show(*label, ClockParts(_timeFromStart), _countdownShown, _countdownWritten);
        label->SetColor(_timeFromStart > 0.0f ? glm::vec4(1.0f, 1.0f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    }
    if (engine::Text* label = _TextPlayTime.Get()) Show(*label, ClockParts(_playTime), _playTimeShown, _playTimeWritten);
}
