#pragma once

// Tooltip timing of the whole application, in milliseconds.
inline constexpr int hintPause = 500;      // mouse at rest until a tooltip shows
inline constexpr int hintHidePause = 2500; // a shown tooltip hides after this
