// The records of the XML reader's messages (XmlStrings.inc).
#pragma once

#define QRL_RES_STRING_TABLE "XmlStrings.inc"
#include "DeclareResStrings.h"
