// The error of a document that is not well-formed.
#pragma once

#include "Exceptions.h"
#include "XmlStrings.h"

#include <string_view>

// The XML reader refused a document that is not well-formed; Line and Column are 1-based.
class EXmlSyntaxError : public Exception {
public:
    EXmlSyntaxError(int line, int column, std::string_view detail)
        : Exception(SXmlSyntaxError, {line, column, detail}), line_(line), column_(column) {}
    int Line() const { return line_; }
    int Column() const { return column_; }
    const char* ClassName() const override { return "EXmlSyntaxError"; }

private:
    int line_;
    int column_;
};
