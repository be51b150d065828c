/*
 * Copies play settings onto the four toggle buttons a window supplies through ToggleButtons,
 * without raising clicks, so the window's own click handlers do not run in response.
 */
#include "output/windows/WindowSeams.h"

#include "platform/gui/Silently.h"

namespace vantoro {

void PlayToggleButtons::SetPlayToggles(const PlayToggles& toggles) {
    const Buttons buttons = ToggleButtons();
    SetCheckedSilently(buttons.loop, toggles.Loop);
    SetCheckedSilently(buttons.invert, toggles.Invert);
    SetCheckedSilently(buttons.vert, toggles.Vert);
    SetCheckedSilently(buttons.pause, toggles.Pause);
}

void PlayToggleButtons::SetLoopToggle(bool loop) { SetCheckedSilently(ToggleButtons().loop, loop); }

}  // namespace vantoro
