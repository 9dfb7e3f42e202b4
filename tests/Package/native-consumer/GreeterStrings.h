// The records of the greeter's own strings.
#pragma once

#define QRL_RES_STRING_TABLE "GreeterStrings.inc"
#include "DeclareResStrings.h"
