// The code page that a command's --code-page gives, made the process's before the command runs, so
// that every conversion of the command uses it.
#pragma once

// Makes codePage the process's ANSI code page; raises Exception when this build cannot convert it.
void UseCodePage(unsigned codePage);
