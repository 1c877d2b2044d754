#pragma once
// The settings' pictures, drawn by code when first shown: the gear of the settings button, the
// speaker and the buzzing phone of the toggles (each with a crossed-out "off" look), the switch's
// track and knob, and the panel's rounded box. All white: an Image's colour tints them.
//
//   "gear", "speaker", "speaker_off", "phone", "phone_off", "pill", "disc", "panel"

void RegisterSettingsPictures();
