// Recording and scripted fakes of the service ports, for headless tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/base/ports.h"

namespace ko::testing {

// Records every message box and answers from a script (then with a default answer).
class ScriptedMessages : public IMessagePort {
public:
    struct Shown {
        std::string text;
        std::string caption;
        int icon;
        int buttons;
    };

    ScriptedMessages() { SetMessagePort(this); }
    ~ScriptedMessages() override { SetMessagePort(nullptr); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void Answer(int answer) { answers_.push_back(answer); }
    void SetDefaultAnswer(int answer) { defaultAnswer_ = answer; }

    int MessageBox(const std::string& text, const std::string& caption, int icon,
                   int buttons) override {
        shown.push_back({text, caption, icon, buttons});
        if (!answers_.empty()) {
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        if (defaultAnswer_ != 0) return defaultAnswer_;
        return (buttons == kButtonsYesNo || buttons == kButtonsYesNoCancel) ? IDYES : IDOK;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }

    std::vector<Shown> shown;

private:
    std::deque<int> answers_;
    int defaultAnswer_ = 0;
};

}  // namespace ko::testing
