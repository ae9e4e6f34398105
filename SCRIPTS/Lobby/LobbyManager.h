#pragma once
// The lobby: shows how many runs have been started ("Runs: {0}") and, from its Play button,
// reports the start of a run, counts it in the preference store ("VelmarshRuns") and loads
// the run scene.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class AnalyticsClient;
class PreferenceStore;
}  // namespace engine

class LobbyManager : public engine::Component {
public:
    // The run count's label (authored).
    engine::Ref<engine::Text> _TextRuns;

    void Inject(engine::Container& c) override;

    // Reads the stored run count and shows it. A stored count below 0 reads as 0, with a warning.
    void OnCreate() override;

    // Reports "start_run" with the runs started before this one, stores the count with this
    // run, and loads "SampleScene". The label is not rewritten.
    void PressButtonPlay();

    int Runs() const { return _runs; }

private:
    engine::Ref<engine::PreferenceStore> _prefs;
    engine::Ref<engine::AnalyticsClient> _analytics;
    int _runs = 0;
};
