// The records of the user-interface layer's messages (UiStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "UiStrings.inc"
#include "DeclareResStrings.h"
