// The records of the template extraction's messages (ExtractionStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "ExtractionStrings.inc"
#include "DeclareResStrings.h"
