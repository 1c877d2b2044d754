#pragma once
// The pictures of the level's screens, drawn by code when an image first names them:
//
//   "button", "button_pressed"              the wide end-screen button, up and held down
//   "button_round", "button_round_pressed"  the square in-game button, up and held down
//   "icon_restart", "icon_next"             white icons with a dark outline
//   "banner"                                the ribbon behind the victory title
//   "hint_hand", "hint_arc"                 the drag hint's hand and the dotted arc it slides on
//   "bar_rounded"                           a white rounded bar, tinted by its image's colour
//   "icon_machine"                          the machine seen from above, on a white disc
//
// Buttons are #FFB703 on a #FB8500 lip; held down, the face sinks onto a thinner lip.

// Registers the painters; call once before scenes load.
void RegisterScreenPictures();
