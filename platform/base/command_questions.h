// What a field-view or list-view command says before it changes anything: a refusal when the
// selection does not fit, and Yes/No questions, each under the command's caption.
#pragma once

#include <string>
#include <utility>

#include "platform/base/ports.h"

namespace ko {

class CCommandQuestions {
public:
    explicit CCommandQuestions(std::string caption) : m_caption(std::move(caption)) {}

    const std::string& Caption() const { return m_caption; }

    // A box with one OK button and no icon under the command's caption; nothing is changed.
    void Refuse(const std::string& text) const {
        ShowMessage(text, kIconNone, kButtonsOk, m_caption);
    }
    // A Yes/No question under the command's caption (or `caption`); true for Yes.
    bool AskYesNo(const std::string& text, const std::string& caption = {}) const {
        return ShowMessage(text, kIconNone, kButtonsYesNo,
                           caption.empty() ? m_caption : caption) == IDYES;
    }

private:
    std::string m_caption;
};

}  // namespace ko
