#pragma once
// Switches of "game debug" for the program tests' control runs, each leaving one subject's
// drawing out while everything else goes on: a picture check must fail without its subject.

namespace zor {

// The screens: the front end's menus and boxes, the play's pause, talk, shops and the
// game-over box.
bool screensHidden();
// The front end's pictures: the logos, the intro's film and the title scene.
bool picturesHidden();

} // namespace zor
