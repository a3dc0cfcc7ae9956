#pragma once
// Building interface objects in code (tests, and objects the game makes at run time).

#include <string>

#include "engine/scene/GameObject.h"

namespace Engine {

class Canvas;
class RectTransform;

// A new object with a RectTransform (centred anchors and pivot, 100 x 100) under `parent`.
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);
// A new root screen-space overlay canvas with the given sorting order.
Canvas* CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
// Places `rect` with its centre at `center`, measured in parent units from the parent's lower-left
// corner (anchors there, pivot in the middle), and the given size.
void PlaceRect(RectTransform& rect, Vector2 center, Vector2 size);

}  // namespace Engine
