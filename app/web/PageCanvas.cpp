/*
 * Keeps the canvas's drawing buffer at the pixel size its layout calls for, and finds the corner
 * from which mouse positions are measured. The fit can be asked for every frame, since it touches
 * the buffer only when the size differs.
 */
#include "app/web/PageCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

// In page-library.js.
extern "C" void spellrail_canvas_origin(double* left, double* top);

namespace Web {

void CanvasOrigin(double& left, double& top) {
    spellrail_canvas_origin(&left, &top);
}

bool FitCanvasToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels: 333 at a ratio of 1.5 is 499.5, so 500. A canvas laid out with no
    // size still gets one pixel.
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int oldWidth = 0, oldHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &oldWidth, &oldHeight);
    // Setting a canvas's size clears it, even when the size is the same.
    if (width == oldWidth && height == oldHeight) return false;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    return true;
}

}  // namespace Web
