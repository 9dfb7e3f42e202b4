// The records of the run-time library's messages (RuntimeStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "RuntimeStrings.inc"
#include "DeclareResStrings.h"
