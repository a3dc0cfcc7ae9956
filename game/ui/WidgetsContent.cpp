/*
 * Registers three engine components and the shared widgets under explicit names. It keeps no state
 * and writes only to the registry passed in. Each class is used as a template argument, so its
 * header must be included here.
 */
#include "game/ui/WidgetsContent.h"

#include "engine/assets/Template.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/PoolTemplateData.h"
#include "game/ui/ButtonHelpers.h"
#include "game/ui/Indication.h"
#include "game/ui/LevelProgressBarSingle.h"
#include "game/ui/PauseTweenersOnState.h"
#include "game/ui/Popup.h"
#include "game/ui/ProgressBarMultiSegmentUI.h"
#include "game/ui/ProgressBarSegment.h"
#include "game/ui/ProgressBarUI.h"
#include "game/ui/ResizableText.h"
#include "game/ui/SnapScrollItem.h"
#include "game/ui/SnapScrollView.h"
#include "game/ui/SplashScreenBlocker.h"
#include "game/ui/TrackTargetUI.h"

namespace UI {

void RegisterWidgetsContent(Engine::Assets::ComponentTypes& c) {
    // Engine components are listed along with the game's own, so that templates can name them in
    // the same way.
    c.Register<Engine::ScrollRect>("ScrollRect");
    c.Register<Engine::RectMask2D>("RectMask2D");
    c.Register<Engine::TweenAnimation>("TweenAnimation");

    // Each string equals the class name without its namespace. The compiler does not check that
    // the two match, so renaming a class leaves its string behind, and templates that use the name
    // depend on the string.
    c.Register<SnapScrollView>("SnapScrollView");
    c.Register<SnapScrollItem>("SnapScrollItem");
    c.Register<ProgressBarUI>("ProgressBarUI");
    c.Register<LevelProgressBarSingle>("LevelProgressBarSingle");
    c.Register<ProgressBarMultiSegmentUI>("ProgressBarMultiSegmentUI");
    c.Register<ProgressBarSegment>("ProgressBarSegment");
    c.Register<Popup>("Popup");
    c.Register<ResizableText>("ResizableText");
    c.Register<Indication>("Indication");
    c.Register<TrackTargetUI>("TrackTargetUI");
    c.Register<DisabledStateBtn>("DisabledStateBtn");
    c.Register<SplashScreenBlocker>("SplashScreenBlocker");
    c.Register<VibroResponseBtn>("VibroResponseBtn");
    c.Register<PauseTweenersOnState>("PauseTweenersOnState");
}

}  // namespace UI
