#pragma once

#include <utility>

// A process-wide value that a test (or a tool beside the program) replaces
// for as long as the object lives. It puts back the value it found when it
// ends, also when a failing assertion leaves the scope early, so nothing
// reaches the later tests of a shuffled run; replacements nest.
template <typename T> class ScopedOverride {
  public:
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

  protected:
    ScopedOverride(T& slot, T value) : slot_(slot), outer_(std::exchange(slot, std::move(value))) {}
    ~ScopedOverride() { slot_ = std::move(outer_); }

  private:
    T& slot_;
    T outer_;
};
