// The error of a document in an encoding that the reader does not read.
#pragma once

#include "Exceptions.h"
#include "XmlStrings.h"

// The XML reader refused a document in UTF-16 (xml::IsUtf16Document) before reading any of it: it
// reads bytes, and the markup of UTF-16 text is not in them.
class EXmlEncodingError : public Exception {
public:
    EXmlEncodingError() : Exception(SXmlUtf16Document) {}
    const char* ClassName() const override { return "EXmlEncodingError"; }
};
