#pragma once
// What Show Edit shares with the show player lives with the player (output/show/ShowState.h).
#include "output/show/ShowState.h"
