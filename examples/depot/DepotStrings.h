// The records of Depot's own strings (DepotStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "DepotStrings.inc"
#include "DeclareResStrings.h"
