// The program's entry point of the game's registration moved to the start-up unit; this header
// stays for the includers that still name it here.
#pragma once

#include "game/startup/GameBehaviours.h"
