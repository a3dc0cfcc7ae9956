#pragma once
// The page's canvas: the page lays it out in CSS pixels; its drawing buffer follows in device pixels.

namespace Web {

inline constexpr const char* kCanvas = "#canvas";

// Sizes the canvas's drawing buffer to its CSS size times the device pixel ratio (a 360 x 640 canvas
// at a ratio of 2 draws 720 x 1280 pixels). True when the size changed.
bool FitCanvasToPage();
// Where the canvas's top-left corner is in the page's viewport, CSS pixels.
void CanvasOrigin(double& left, double& top);

}  // namespace Web
