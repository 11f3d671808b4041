#pragma once

#include "platform/ScopedOverride.h"

#include <optional>
#include <string>

// The folder of the running executable with a trailing "/": every data file
// and the settings file live there.
std::string ProgramDirectory();

// Tests point ProgramDirectory at a folder of their own for as long as one
// lives; a trailing "/" is added where the folder lacks it.
class ScopedProgramDirectory : public ScopedOverride<std::optional<std::string>> {
  public:
    explicit ScopedProgramDirectory(const std::string& dir);
};

// True when the folder is the process's current directory.
bool IsCurrentDirectory(const std::string& folder);
