// The records of the binary form format's messages (FormStreamStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "FormStreamStrings.inc"
#include "DeclareResStrings.h"
