#include "platform/base/ports.h"

#include <cstdio>

namespace ko {

namespace {

class StderrMessagePort : public IMessagePort {
public:
    int MessageBox(const std::string& text, const std::string& caption, int, int buttons) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return (buttons == kButtonsYesNo || buttons == kButtonsYesNoCancel) ? IDYES : IDOK;
    }
};

StderrMessagePort g_defaultMessages;
IMessagePort* g_messages = &g_defaultMessages;

}  // namespace

IMessagePort& Messages() { return *g_messages; }

void SetMessagePort(IMessagePort* port) { g_messages = port ? port : &g_defaultMessages; }

int ShowMessage(const std::string& text, int icon, int buttons, const std::string& caption) {
    return Messages().MessageBox(text, caption, icon, buttons);
}

}  // namespace ko
