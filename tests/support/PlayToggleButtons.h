#pragma once
// The Loop, invert, vert and pause buttons of the windows that play, for tests of the
// Setting and Play windows, which copy their toolbar into them.
#include <QTest>
#include <QToolButton>

#include "output/windows/TForm13.h"
#include "live_play/windows/TForm29.h"
#include "live_play/windows/TForm4.h"
#include "live_play/windows/TForm6.h"
#include "output/play/OwnerPlay.h"
#include "output/play/PlayState.h"
#include "output/windows/TForm21.h"
#include "platform/gui/Silently.h"

namespace vantoro::test {

struct ToggleButtons {
    QToolButton *loop, *invert, *vert, *pause;
};

// The toggle buttons of window 4 (Quick play), 6 (Text), 29 (Quick play II), 21 (Play) or
// 13 (Setting).
inline ToggleButtons OwnButtons(int window) {
    switch (window) {
        case 4: return {Form4->ToolButton5, Form4->ToolButton9, Form4->ToolButton3, Form4->ToolButton10};
        case 6: return {Form6->ToolButton5, Form6->ToolButton9, Form6->ToolButton3, Form6->ToolButton10};
        case 29: return {Form29->ToolButton5, Form29->ToolButton9, Form29->ToolButton3, Form29->ToolButton10};
        case 21: return {Form21->ToolButton5, Form21->ToolButton9, Form21->ToolButton3, Form21->ToolButton10};
        case 13: return {Form13->ToolButton5, Form13->ToolButton9, Form13->ToolButton3, Form13->ToolButton10};
    }
    qFatal("no window %d", window);
}

inline void SetButtons(const ToggleButtons& b, PlayToggles t) {
    SetCheckedSilently(b.loop, t.Loop);
    SetCheckedSilently(b.invert, t.Invert);
    SetCheckedSilently(b.vert, t.Vert);
    SetCheckedSilently(b.pause, t.Pause);
}

inline bool ButtonsShow(const ToggleButtons& b, PlayToggles t) {
    return b.loop->isChecked() == t.Loop && b.invert->isChecked() == t.Invert && b.vert->isChecked() == t.Vert &&
           b.pause->isChecked() == t.Pause;
}

inline bool FlagsShow(PlayToggles t) {
    return LoopPlay == (t.Loop ? 1 : 0) && InvertX == (t.Invert ? 1 : 0) && InvertY == (t.Vert ? 1 : 0) &&
           PausePlay == (t.Pause ? 1 : 0);
}

// Each button, clicked twice, raises and then clears its own play flag.
inline void CompareToggleFlags(const ToggleButtons& b) {
    const std::pair<QToolButton*, std::atomic<uint8_t>*> toggles[] = {
        {b.loop, &LoopPlay}, {b.invert, &InvertX}, {b.vert, &InvertY}, {b.pause, &PausePlay}};
    for (const auto& [button, flag] : toggles) {
        button->click();
        QCOMPARE(flag->load(), uint8_t{1});
        button->click();
        QCOMPARE(flag->load(), uint8_t{0});
    }
}

}  // namespace vantoro::test
