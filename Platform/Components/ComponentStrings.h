// The records of the component model's and the form loader's messages (ComponentStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "ComponentStrings.inc"
#include "DeclareResStrings.h"
