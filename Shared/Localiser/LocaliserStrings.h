// The records of the localiser's messages (LocaliserStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "LocaliserStrings.inc"
#include "DeclareResStrings.h"
