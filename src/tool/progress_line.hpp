// The progress of radio work on the command line: one line on a terminal, the phase, a bar and
// the percentage ("writing    [#######.......................]  25%"), rewritten in place and
// wiped when the work ends.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "radio/progress.hpp"

namespace trvpg {

class progress_line {
  public:
    // Writes to out; nullptr writes nothing.
    explicit progress_line(std::FILE* out) : state_(std::make_shared<state>(state{out, 0, {}})) {}

    // Reports into this line; the sink keeps the line's state alive.
    progress_sink sink() const;
    // Wipes the line, so that what follows starts at its column 0; nothing when none was
    // written.
    void finish() const;

  private:
    struct state {
        std::FILE* out;
        int width;         // characters on the line
        std::string last;  // the text on the line
    };
    std::shared_ptr<state> state_;
};

// The line on out when out is a terminal and quiet is false; otherwise one that writes nothing.
progress_line terminal_progress_line(std::FILE* out, bool quiet);

}  // namespace trvpg
