/*
 * Joins the program's arguments into one line and reads that line as a start-up request.
 */
#include "app/command_line.h"

namespace ko {

std::string JoinArguments(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) {
        if (!text.empty()) text += ' ';
        text += a;
    }
    return text;
}

StartupRequest ParseCommandLine(const std::string& text) {
    if (text.empty()) return {StartupRequest::kReopenRecent, {}};
    // Only the first three letters are compared, so "new" and "newer" both give kNewShow.
    if (text.compare(0, 3, "new") == 0) return {StartupRequest::kNewShow, {}};
    return {StartupRequest::kOpenPath, text};
}

}  // namespace ko
