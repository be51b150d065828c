#include "live_play/windows/TForm4.h"

namespace vantoro {

void TForm4::ToolButton1Click() {}

void TForm4::ToolButton8Click() {}

void TForm4::Timer1Timer() {}

void TForm4::Timer2Timer() {}

}  // namespace vantoro
