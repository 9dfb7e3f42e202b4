// The records of Quorlin's own strings (QuorlinStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "QuorlinStrings.inc"
#include "DeclareResStrings.h"
