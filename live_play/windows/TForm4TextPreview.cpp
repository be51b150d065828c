#include "live_play/windows/TForm4.h"

namespace vantoro {

void TForm4::PreviewTextPlay() {}

}  // namespace vantoro
