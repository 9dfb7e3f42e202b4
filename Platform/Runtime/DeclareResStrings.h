// Declares the records of one resource-string table. A layer's or a program's strings header names
// its table and includes this file:
//
//   #pragma once
//   #define QRL_RES_STRING_TABLE "XmlStrings.inc"
//   #include "DeclareResStrings.h"
//
// A table holds one line RES_STRING(Name, Id, "text") per string; each becomes the record Name of
// string-table identifier Id in the program's own module. The build gathers every table that an
// executable links into its string table (cmake/QuorlinStringTables.cmake). Texts are UTF-8 C
// literals that the resource compiler reads too: write a double quote as \x22 (never as \"), a line
// break as \r\n, a backslash as \\.
//
// No include guard: each strings header includes it once with its own table.
#include "ResString.h"

#define RES_STRING(name, id, text) inline constexpr TResStringRec name{&HInstance, id};
#include QRL_RES_STRING_TABLE
#undef RES_STRING
#undef QRL_RES_STRING_TABLE
