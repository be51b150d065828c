/*
 * Keeps one slot per window role in a static array of QPointers, which turn null when their window
 * is destroyed.
 */
#include "output/windows/WindowRegistry.h"

#include <QPointer>
#include <array>

namespace vantoro {

namespace {
// Help must stay the last enumerator: its value 18 gives 19 slots.
constexpr size_t kWindowIds = static_cast<size_t>(WindowId::Help) + 1;

std::array<QPointer<QWidget>, kWindowIds>& Registry() {
    static std::array<QPointer<QWidget>, kWindowIds> windows;
    return windows;
}
}  // namespace

void RegisterWindow(WindowId id, QWidget* window) { Registry()[static_cast<size_t>(id)] = window; }

QWidget* RegisteredWindow(WindowId id) { return Registry()[static_cast<size_t>(id)].data(); }

}  // namespace vantoro
