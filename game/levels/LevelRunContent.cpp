/*
 * Ties the level run's classes to the content pack in two separate steps.
 * RegisterLevelRunComponents fills the registry that maps the type names used in templates to C++
 * classes, so it belongs before the building of templates that use those names. AttachLevelRun
 * works later, once per built level: it takes the objects and spline the scene builder produced,
 * adds the run's components to them and passes each its settings from the level file. It keeps no
 * state of its own.
 */
#include "game/levels/LevelRunContent.h"

#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/spline/SplineController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ContentRules.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelScene.h"
#include "game/fx/ABAlphaSpriteTweener.h"
#include "game/fx/ABAnchoredMover.h"
#include "game/fx/ABCanvasFader.h"
#include "game/fx/ABColorTweener.h"
#include "game/fx/ABCurveRotatorZ.h"
#include "game/fx/ABLocalMover.h"
#include "game/fx/ABMover.h"
#include "game/fx/ABOffsetTweener.h"
#include "game/fx/ABRectTrmSizeTweener.h"
#include "game/fx/ABScaler.h"
#include "game/fx/EnableTriggerTweeners.h"
#include "game/fx/Rotator.h"
#include "game/fx/TweenWhileTweening.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/FinishAnimation.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelProgressHandler.h"
#include "game/levels/PlayerController.h"
#include "game/levels/StatsTracker.h"
#include "game/levels/VirtualCamera.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LobbyScreen.h"
#include "game/ui/WidgetsContent.h"
#include "game/ui/WinScreen.h"

namespace Levels {

// Each string is the name a template uses for the type, so changing one breaks the templates that
// still carry the old name. The names leave out the namespace:
// Tweening::TweeningActions::TweenWhileTweening is plain "TweenWhileTweening". Two classes of the
// same name in different namespaces would therefore need different strings here.
void RegisterLevelRunComponents(Engine::Assets::ComponentTypes& c) {
    // The interface and camera pieces the screens and the rig are made of.
    c.Register<Engine::Camera>("Camera");
    c.Register<Engine::Canvas>("Canvas");
    c.Register<Engine::CanvasGroup>("CanvasGroup");
    c.Register<Engine::RectTransform>("RectTransform");
    c.Register<Engine::Image>("Image");
    c.Register<Engine::Text>("Text");
    c.Register<Engine::Button>("Button");

    c.Register<Player::PlayerController>("PlayerController");
    c.Register<LevelProgressHandler>("LevelProgressHandler");
    c.Register<StatsTracker>("StatsTracker");
    c.Register<Envirnoment::FinishAnimation>("FinishAnimation");
    c.Register<Envirnoment::WinAnimation>("WinAnimation");
    c.Register<Envirnoment::VirtualCamera>("VirtualCamera");

    c.Register<UI::Screens::LobbyScreen>("LobbyScreen");
    c.Register<UI::Screens::GameScreen>("GameScreen");
    c.Register<UI::Screens::WinScreen>("WinScreen");
    c.Register<UI::Screens::FailScreen>("FailScreen");
    // The widgets add their types to this same registry, so their names share one space with the
    // ones listed here.
    UI::RegisterWidgetsContent(c);

    c.Register<Tweening::ABCanvasFader>("ABCanvasFader");
    c.Register<Tweening::ABScaler>("ABScaler");
    c.Register<Tweening::ABCurveRotatorZ>("ABCurveRotatorZ");
    c.Register<Tweening::ABMover>("ABMover");
    c.Register<Tweening::ABLocalMover>("ABLocalMover");
    c.Register<Tweening::ABAnchoredMover>("ABAnchoredMover");
    c.Register<Tweening::ABRectTrmSizeTweener>("ABRectTrmSizeTweener");
    c.Register<Tweening::ABAlphaSpriteTweener>("ABAlphaSpriteTweener");
    c.Register<Tweening::ABColorTweener>("ABColorTweener");
    c.Register<Tweening::ABOffsetTweener>("ABOffsetTweener");
    c.Register<Tweening::Rotator>("Rotator");
    c.Register<Tweening::EnableTriggerTweeners>("EnableTriggerTweeners");
    c.Register<Tweening::TweeningActions::TweenWhileTweening>("TweenWhileTweening");
}

// Components added during the build awake only when it completes, so the Configure calls below
// come before Awake. Called after the build, the components could awake with nothing configured.
void AttachLevelRun(const Content::BuiltLevel& built, const Content::LevelFile& level) {
    // ControlPoint goes on the spline point's own object, and the content root is passed to it as
    // a separate object. A path without control points skips the loop and still gets its manager.
    for (const auto& point : built.controlPoints) {
        auto* cp = point.point->AddComponent<ControlPoint>();
        cp->Configure(point.content, point.settings->_allowToDisableContent);
    }
    const Content::LevelManagerSettings& settings = level.scene().levelManager;
    // The manager receives the spline of this very build, so its path and the control points above
    // belong to the same object tree.
    built.root->AddComponent<LevelManager>()->Configure(settings._continueDelay, settings._startLevelDelay,
                                                        built.spline);
}

}  // namespace Levels
