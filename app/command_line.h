// What the text after the program's name asks for at start-up.
#pragma once

#include <string>
#include <vector>

namespace ko {

struct StartupRequest {
    enum Kind {
        kReopenRecent,  // empty: the most recent show, or a new show when there is none
        kNewShow,       // begins with "new" (exactly those three letters)
        kOpenPath,      // anything else: the whole text is a show's path
    } kind;
    std::string path;
};

// The program's arguments joined with single blanks, as one command line.
std::string JoinArguments(const std::vector<std::string>& args);
StartupRequest ParseCommandLine(const std::string& text);

}  // namespace ko
