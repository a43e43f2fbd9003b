// Recording and scripted fakes of the service ports, for headless tests.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/ports.h"
#include "platform/base/recording_dc.h"

namespace ko::testing {

// Records every message box and answers from a script (then with a default answer).
class ScriptedMessages : public IMessagePort {
public:
    struct Shown {
        std::string text;
        std::string caption;
        int icon;
        int buttons;
        bool notice = false;  // shown by Notice: the program went on while it stood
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
        if (whileShown) whileShown(shown.back());
        if (!answers_.empty()) {
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        if (defaultAnswer_ != 0) return defaultAnswer_;
        return (buttons == kButtonsYesNo || buttons == kButtonsYesNoCancel) ? IDYES : IDOK;
    }

    // A notice is recorded and left standing: nothing waits for it.
    void Notice(const std::string& text, const std::string& caption) override {
        shown.push_back({text, caption, kIconNone, kButtonsOk, true});
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }

    std::vector<Shown> shown;
    // Runs while a modal box stands, as the program's events go on under a modal box.
    std::function<void(const Shown&)> whileShown;

private:
    std::deque<int> answers_;
    int defaultAnswer_ = 0;
};

// Records every status-bar text while installed.
class RecordingStatus : public IStatusPort {
public:
    struct Text {
        int pane;
        std::string text;
    };

    RecordingStatus() { SetStatusPort(this); }
    ~RecordingStatus() override { SetStatusPort(nullptr); }
    RecordingStatus(const RecordingStatus&) = delete;
    RecordingStatus& operator=(const RecordingStatus&) = delete;

    void SetPaneText(int pane, const std::string& text) override { texts.push_back({pane, text}); }

    // The last text of a pane, empty when none was set.
    std::string Pane(int pane) const {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            if (it->pane == pane) return it->text;
        return {};
    }

    std::vector<Text> texts;
};

// Records every help request while installed: "" for the contents, else the keyword.
class RecordingHelp : public IHelpPort {
public:
    RecordingHelp() { SetHelpPort(this); }
    ~RecordingHelp() override { SetHelpPort(nullptr); }
    RecordingHelp(const RecordingHelp&) = delete;
    RecordingHelp& operator=(const RecordingHelp&) = delete;

    void ShowContents() override { requests.push_back(""); }
    void ShowKeyword(const std::string& keyword) override { requests.push_back(keyword); }

    std::vector<std::string> requests;
};

// Records every address handed to the desktop while installed, with the address it says the
// settings hold.
class RecordingDesktop : public IDesktopPort {
public:
    RecordingDesktop() { SetDesktopPort(this); }
    ~RecordingDesktop() override { SetDesktopPort(nullptr); }
    RecordingDesktop(const RecordingDesktop&) = delete;
    RecordingDesktop& operator=(const RecordingDesktop&) = delete;

    std::string WebSiteAddress() const override { return address; }
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

    std::string address = kDefaultWebSite;
    std::vector<std::string> opened;
};

// Prints on recording contexts while installed: each job's title and page count, and the
// drawing of every page; `accept` false cancels the print dialog.
class RecordingPrinter : public IPrintPort {
public:
    RecordingPrinter() { SetPrintPort(this); }
    ~RecordingPrinter() override { SetPrintPort(nullptr); }
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    struct Job {
        std::string title;
        PrintoutKind kind = PrintoutKind::kField;
        int pages = 0;             // what the print dialog offered
        bool preview = false;
        std::vector<size_t> ops;   // the drawing operations of each page printed
    };

    bool Print(IPrintable& printable, const std::string& title) override {
        return Run(printable, title, false) && accept;
    }
    void PrintPreview(IPrintable& printable, const std::string& title) override {
        Run(printable, title, true);
    }

    bool accept = true;
    std::vector<Job> jobs;

private:
    bool Run(IPrintable& printable, const std::string& title, bool preview) {
        {
            RecordingDC measure({11000, 8500});
            measure.SetPrinting(true);
            printable.BeginPrinting(&measure);
        }
        Job job{title, printable.PrintKind(), printable.PrintPageCount(), preview, {}};
        if (accept || preview)
            for (int page = 1; page <= job.pages; ++page) {
                RecordingDC dc({11000, 8500});
                dc.SetPrinting(true);
                printable.PrintPage(&dc, page);
                job.ops.push_back(dc.ops.size());
            }
        jobs.push_back(job);
        return true;
    }
};

// Counts the wait cursor's Begin and End calls while installed; `depth` never goes below 0.
class RecordingWaitCursor : public IWaitCursorPort {
public:
    RecordingWaitCursor() { SetWaitCursorPort(this); }
    ~RecordingWaitCursor() override { SetWaitCursorPort(nullptr); }
    RecordingWaitCursor(const RecordingWaitCursor&) = delete;
    RecordingWaitCursor& operator=(const RecordingWaitCursor&) = delete;

    void BeginWaitCursor() override {
        ++begins;
        ++depth;
    }
    void EndWaitCursor() override {
        ++ends;
        if (depth > 0) --depth;
    }

    int begins = 0;
    int ends = 0;
    int depth = 0;
};

// Answers the file dialogs from a script while installed: each answer is a path, or nullopt for
// Cancel; with the script used up, every dialog is cancelled. Records what each dialog was
// offered.
class ScriptedFileChooser : public IFileChooserPort {
public:
    struct Asked {
        bool save;
        std::string caption;
        std::string filter;
        std::string suggested;
    };

    ScriptedFileChooser() { SetFileChooserPort(this); }
    ~ScriptedFileChooser() override { SetFileChooserPort(nullptr); }
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

    void Answer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }

    bool ChooseOpenFile(const std::string& caption, const std::string& filter,
                        std::string& path) override {
        return Next(false, caption, filter, path);
    }
    bool ChooseSaveFile(const std::string& caption, const std::string& filter,
                        const std::string&, std::string& path) override {
        return Next(true, caption, filter, path);
    }

    std::vector<Asked> asked;

private:
    bool Next(bool save, const std::string& caption, const std::string& filter,
              std::string& path) {
        asked.push_back({save, caption, filter, path});
        if (answers_.empty() || !answers_.front()) {
            if (!answers_.empty()) answers_.pop_front();
            return false;
        }
        path = *answers_.front();
        answers_.pop_front();
        return true;
    }

    std::deque<std::optional<std::string>> answers_;
};

// Records every line written to the program's log while installed (from any thread).
class RecordingLog : public ILogPort {
public:
    RecordingLog() { SetLogPort(this); }
    ~RecordingLog() override { SetLogPort(nullptr); }
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    void Warning(const std::string& text) override {
        std::lock_guard<std::mutex> guard(lock_);
        warnings_.push_back(text);
    }
    std::vector<std::string> Warnings() const {
        std::lock_guard<std::mutex> guard(lock_);
        return warnings_;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> warnings_;
};

}  // namespace ko::testing
