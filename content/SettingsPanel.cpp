/*
 * Builds the settings panel as a tree of objects and wires it to a SettingsManager. The manager
 * sits on the canvas, and everything visible hangs under the SettingsVis child. It is created
 * first because the slider and switch helpers add listeners that target it; the builder then
 * stores in its fields the objects it works with. A click on a switch goes to its CheckBox, whose
 * event the manager listens to, while the slider and the bottom buttons call the manager directly.
 */
#include "SettingsPanel.h"

#include <string>

#include "ScreenLayout.h"
#include "Settings/CheckBox.h"
#include "Settings/SettingsManager.h"
#include "UiKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace content {

namespace {

constexpr glm::vec4 kBoxRim{0.98f, 0.95f, 0.86f, 0.55f};
constexpr glm::vec4 kBoxFace{0.04f, 0.10f, 0.11f, 1.0f};
constexpr glm::vec4 kNotice{1.00f, 0.55f, 0.50f, 1.0f};

// The card fills the paused column on the reference screen.
constexpr glm::vec2 kCardSize{kInventoryPanelSize.x, kPausedColumnHeight};
constexpr float kInset = 36.0f;
constexpr float kBoxSize = 56.0f;
constexpr float kTextSize = 28.0f;

// A switch: a row with a rimmed box holding its check mark and the switch's name beside it; a
// press anywhere on the row presses the switch.
CheckBox& Switch(engine::Scene& scene, engine::GameObject& card, const std::string& name, const char* caption,
                 float x, float y) {
    // The row is 56 + 16 + 200 = 272 units wide: box, gap and caption. Music at x 36 therefore
    // ends at 308, clear of Sound at 436.
    engine::GameObject& row =
        Element(scene, card, "CheckBox" + name, {0.0f, 1.0f}, {kBoxSize + 16.0f + 200.0f, kBoxSize}, {x, y});
    engine::GameObject& box =
        Decoration(scene, row, "Box", kBoxRim, {0.0f, 0.5f}, {kBoxSize, kBoxSize}, {}, 14.0f).gameObject();
    // The face is (56 - 50) / 2 = 3 units smaller on each side, which leaves the rim showing. The
    // rounding drops by the same 3, from 14 to 11, so the rim keeps its width round the corners.
    Decoration(scene, box, "Face", kBoxFace, {0.5f, 0.5f}, {kBoxSize - 6.0f, kBoxSize - 6.0f}, {}, 11.0f);
    engine::Image& mark =
        Decoration(scene, box, "ImageCheck", colors::kAmber, {0.5f, 0.5f}, {34.0f, 34.0f}, {}, 7.0f);
    Label(scene, row, "Text" + name, caption, kTextSize, colors::kCream, {0.0f, 0.5f}, {200.0f, kBoxSize},
          {kBoxSize + 16.0f, 0.0f}, engine::TextAlign::Left);
    CheckBox& checkBox = row.AddComponent<CheckBox>();
    checkBox._ImageCheck = &mark;
    engine::Button& press = row.AddComponent<engine::Button>();
    OnClick(press, checkBox, &CheckBox::PressCheckBox);
    return checkBox;
}

// A listener of a switch's press on the settings manager.
void OnPress(CheckBox& box, SettingsManager& settings, void (SettingsManager::*handler)()) {
    // The listener checks this handle at each press, so a press that comes after the manager is
    // gone does nothing.
    engine::Ref<SettingsManager> handle(&settings);
    box.CheckBoxEvent.AddListener(settings, [handle, handler] {
        if (SettingsManager* s = handle.Get()) (s->*handler)();
    });
}

engine::Slider& SensSlider(engine::Scene& scene, engine::GameObject& card, SettingsManager& settings) {
    Label(scene, card, "TextSens", "Sensitivity", kTextSize, colors::kCream, {0.0f, 1.0f}, {200.0f, 44.0f},
          {kInset, -58.0f}, engine::TextAlign::Left);
    // The slider is 24 high from y -68 and its two labels 44 high from -58, so all three are
    // centred on -80. Across, it runs from 250 to 690, between the name ending at 236 and the
    // value starting at 714.
    engine::GameObject& object =
        Element(scene, card, "SliderSens", {0.0f, 1.0f}, {440.0f, 24.0f}, {250.0f, -68.0f});
    engine::Slider& slider = object.AddComponent<engine::Slider>();
    slider.SetRange(kMinSens, kMaxSens);
    // Set quietly and before the listener is added: the handler is passed no value, and the
    // manager's _SliderSens is stored only after this function returns, so the handler must not
    // run yet.
    slider.SetValueWithoutNotify(static_cast<float>(SettingsManager::kDefaultSens));
    slider.SetColors(colors::kBarBack, colors::kExperience, colors::kCream);
    engine::Ref<SettingsManager> handle(&settings);
    slider.OnValueChanged.AddListener(settings, [handle](float) {
        if (SettingsManager* s = handle.Get()) s->OnChangeSensSlider();
    });
    settings._TextSensValue = &Label(scene, card, "TextSensValue", "10", 32.0f, colors::kAmber, {0.0f, 1.0f},
                                     {80.0f, 44.0f}, {714.0f, -58.0f});
    return slider;
}

}  // namespace

engine::Ref<SettingsManager> BuildSettingsPanel(engine::Scene& scene, const PreferenceCipherSO* cipher) {
    engine::GameObject& canvas = MakeCanvas(scene, "SettingsPanel", kSettingsSortOrder);
    // Kept on the canvas object, not on vis, so that hiding vis leaves the manager's own object
    // active.
    SettingsManager& settings = canvas.AddComponent<SettingsManager>();
    settings._AudioMixer = &engine::AudioSystem::Of(scene.GetEngine()).Mixer();
    settings._Cipher = cipher;

    engine::GameObject& vis = Stretched(scene, canvas, "SettingsVis");
    engine::Panel& shade = vis.AddComponent<engine::Panel>();
    shade.SetColor(colors::kScreenShade);
    shade.SetModal(true);
    engine::GameObject& card = Decoration(scene, PausedColumn(scene, vis, "SettingsColumn"), "SettingsCard",
                                          colors::kCard, {0.5f, 0.5f}, kCardSize, {}, 28.0f)
                                   .gameObject();
    Label(scene, card, "SettingsTitle", "Settings", 36.0f, colors::kAmber, {0.5f, 1.0f}, {400.0f, 44.0f},
          {0.0f, -10.0f});

    settings._SliderSens = &SensSlider(scene, card, settings);
    CheckBox& music = Switch(scene, card, "Music", "Music", kInset, -110.0f);
    CheckBox& sound = Switch(scene, card, "Sound", "Sound", 436.0f, -110.0f);
    OnPress(music, settings, &SettingsManager::PressCheckBoxMusic);
    OnPress(sound, settings, &SettingsManager::PressCheckBoxSound);
    settings._CheckBoxMusic = &music;
    settings._CheckBoxSound = &sound;

    // The buttons below reach up to 22 + 68 = 90, and the notice covers 102 to 126.
    engine::Text& notice = Label(scene, card, "SaveFailedNotice",
                                 "The settings could not be saved. Press Save again to close anyway.", 21.0f,
                                 kNotice, {0.5f, 0.0f}, {kCardSize.x - 2.0f * kInset, 24.0f}, {0.0f, 102.0f});
    settings._SaveFailedNotice = &notice.gameObject();

    engine::Button& terms = TextButton(scene, card, "ButtonTOS", "Terms", 28.0f, colors::kTeal,
                                       colors::kCream, {0.0f, 0.0f}, {190.0f, 68.0f}, {kInset, 22.0f});
    OnClick(terms, settings, &SettingsManager::PressButtonTOS);
    engine::Button& privacy =
        TextButton(scene, card, "ButtonPrivacy", "Privacy", 28.0f, colors::kTeal, colors::kCream,
                   {0.0f, 0.0f}, {190.0f, 68.0f}, {kInset + 210.0f, 22.0f});
    OnClick(privacy, settings, &SettingsManager::PressButtonPrivacy);
    engine::Button& save = TextButton(scene, card, "ButtonSave", "Save", 34.0f, colors::kAmber, colors::kInk,
                                      {1.0f, 0.0f}, {260.0f, 68.0f}, {-kInset, 22.0f});
    OnClick(save, settings, &SettingsManager::PressButtonSave);

    settings._Vis = &vis;
    // Switched off on its own, because otherwise it would appear with the rest as soon as vis is
    // activated.
    notice.gameObject().SetActive(false);
    vis.SetActive(false);
    return &settings;
}

}  // namespace content
