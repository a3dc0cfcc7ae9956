#pragma once
// LocationBarUI: the levels of the current location as a row of cells (done, current, to come),
// the current and next location's icons, a hand marker on the level where the next feature unlocks
// and a checkmark on the level where the previous one did.

#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/LocationConfig.h"

namespace UI {

class LocationBarUI final : public Engine::Behaviour {
public:
    LocationBarUI() = default;
    std::string TypeName() const override { return "LocationBarUI"; }
    SPELLRAIL_CLONABLE(LocationBarUI)

    // Reads the profile, sets the icons and the cells, and places the two markers two frames later
    // (once the row is laid out).
    void UpdateState();

    const std::vector<Engine::Ref<Engine::Image>>& Cells() const { return _cells; }

    template <class V>
    void Reflect(V& v) {
        v("_locationOrder", _locationOrder, {.nonEmpty = true});
        v("_currentLocationIcon", _currentLocationIcon);
        v("_nextLocationIcon", _nextLocationIcon);
        v("_checkmark", _checkmark);
        v("_handIcon", _handIcon);
        v("_cellsParent", _cellsParent);
        v("_cells", _cells);
        v("_completeColor", _completeColor);
        v("_currentColor", _currentColor);
        v("_nextColor", _nextColor);
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void LayOutCells(int levels, int levelIndex);
    // Shows `marker` over cell `cell`, or hides it when there is no such cell.
    void PlaceOver(Engine::RectTransform& marker, int cell);
    Engine::Routine PlaceNextFeatureMarker();
    Engine::Routine PlacePrevFeatureMarker();

    Engine::Assets::AssetRef<Data::Levels::LocationOrderConfig> _locationOrder;
    Engine::Ref<Engine::Image> _currentLocationIcon;
    Engine::Ref<Engine::Image> _nextLocationIcon;
    Engine::Ref<Engine::RectTransform> _checkmark;
    Engine::Ref<Engine::RectTransform> _handIcon;
    Engine::Ref<Engine::RectTransform> _cellsParent;
    std::vector<Engine::Ref<Engine::Image>> _cells;
    Engine::Color _completeColor{0, 1, 0, 1};
    Engine::Color _currentColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    Engine::Color _nextColor = Engine::Color::white();

    // Runtime state: a copy starts with its own.
    struct RunState {
        int _levels = 0;
        int _levelIndex = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI
