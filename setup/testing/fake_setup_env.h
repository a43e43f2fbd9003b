// A recording and scripted installer environment, and a small payload made in the test, for
// the installer's tests.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "setup/install.h"
#include "setup/payload.h"
#include "setup/setup_env.h"

namespace setup_testing {

// A test double for SetupEnv: each call is appended to a public vector, and answers come from
// queues the test fills, taken from the front, with fixed results once a queue is empty. Tests set
// admin, folders and current directly before running the sequence.
class FakeSetupEnv : public setup::SetupEnv {
public:
    // The arguments of one MessageBox call.
    struct Box {
        std::string text;
        std::string caption;
        setup::MsgIcon icon;
        setup::MsgButtons buttons;
    };
    // The arguments of one StartProgram call.
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
    };

    bool admin = false;
    XdgDirs folders;
    std::string current = "/tmp";
    std::vector<double> sleeps;
    std::vector<Box> boxes;
    std::deque<setup::MsgAnswer> answers;  // then Yes for Yes/No, Ok for Ok
    std::deque<std::optional<std::string>> chosenFolders;
    std::vector<std::string> chooserStarts;
    std::vector<Start> starts;
    // Lets a test act in the middle of an installation, e.g. raise SIGKILL at a counted pause.
    std::function<void()> onSleep;  // run at every pause

    bool IsAdmin() override { return admin; }
    XdgDirs Folders() override { return folders; }
    std::string CurrentFolder() override { return current; }
    void Sleep(double seconds) override {
        // Recorded before the hook runs, so a pause the hook ends is still counted in sleeps.
        sleeps.push_back(seconds);
        if (onSleep) onSleep();
    }
    setup::MsgAnswer MessageBox(const std::string& text, const std::string& caption,
                                setup::MsgIcon icon, setup::MsgButtons buttons) override {
        boxes.push_back({text, caption, icon, buttons});
        if (!answers.empty()) {
            const setup::MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == setup::MsgButtons::YesNo ? setup::MsgAnswer::Yes : setup::MsgAnswer::Ok;
    }
    std::optional<std::string> ChooseFolder(const std::string& title,
                                            const std::string& start) override {
        // Title and start joined by "|", e.g. "Choose Destination Directory|/opt".
        chooserStarts.push_back(title + "|" + start);
        // An empty queue answers as a cancel; a queued nullopt cancels too.
        if (chosenFolders.empty()) return std::nullopt;
        auto chosen = chosenFolders.front();
        chosenFolders.pop_front();
        return chosen;
    }
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) override {
        starts.push_back({program, arguments, folder});
        // Always reports success; no program is run.
        return true;
    }
    // The captions of the boxes shown, in order.
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (const Box& b : boxes) out.push_back(b.caption);
        return out;
    }
};

// The block of some bytes: the size as 4 bytes little-endian, then a zlib stream.
inline std::string Block(const std::string& bytes) {
    // compressBound gives the largest size compress2 can produce; compress2 then stores the real
    // size in length and resize trims to it.
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string block(4 + length, '\0');
    const auto size = static_cast<uint32_t>(bytes.size());
    // Little-endian: a size of 3000 (0x0BB8) is stored as B8 0B 00 00.
    for (int i = 0; i < 4; ++i) block[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    compress2(reinterpret_cast<Bytef*>(&block[4]), &length,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
    block.resize(4 + length);
    return block;
}

// A payload of 17 files and two icons made in the test. The main program is a shell script that
// writes the folder it was started in to "started.txt"; the last file is empty.
class TestPayload {
public:
    // Tests pick files by position, so the order matters: index.html is 2, libkorvell.so 6, the
    // interop library 7, demo-1.sho 10 and korvell.db the 17th and last.
    TestPayload() {
        Add("korvell", "#!/bin/sh\npwd > started.txt\n", true);
        Add("korvell-version", "#!/bin/sh\necho 2.0\n", true);
        Add("index.html", "<html><body>Index</body></html>\n", false);
        Add("shows.html", "<html><body>Shows</body></html>\n", false);
        Add("defaults.xml", "<defaults/>\n", false);
        Add("instruments.xml", "<instruments/>\n", false);
        Add("libkorvell.so", std::string(3000, 'L'), false);
        Add("libplayer-interop.so", "interop", false);
        Add("libplayer-axinterop.so", "axinterop", false);
        // The length is given because the literal holds NUL bytes, at which a plain C-string
        // constructor would stop.
        Add("demo.mid", std::string("MThd\0\0\0\6", 8), false);
        for (int i = 1; i <= 6; ++i) {
            // demo-1 to demo-6 hold 100 to 600 bytes of 'b' to 'g'.
            Add("demo-" + std::to_string(i) + ".sho", std::string(100 * i, static_cast<char>('a' + i)), false);
        }
        Add("korvell.db", "", false);
        license = "THE LICENCE\n\nTerms.\n";
        AddIcon("scalable/korvell.svg", "<svg/>");
        AddIcon("16x16/korvell.png", "PNG16");
        // Needed after every Add: the table is not built by Add itself.
        Rebuild();
    }

    void Add(const std::string& name, const std::string& bytes, bool exec) {
        names.push_back(name);
        contents.push_back(bytes);
        blocks.push_back(Block(bytes));
        executable.push_back(exec);
    }
    void AddIcon(const std::string& name, const std::string& bytes) {
        iconNames.push_back(name);
        iconContents.push_back(bytes);
        iconBlocks.push_back(Block(bytes));
    }
    // Rebuilds the table after the vectors were changed.
    void Rebuild() {
        // The table holds raw pointers into names, blocks, iconNames, iconBlocks and license, so
        // after any of these is changed, e.g. a block replaced, Rebuild must run before payload is
        // used again.
        entries.clear();
        for (size_t i = 0; i < names.size(); ++i) {
            entries.push_back({names[i].c_str(),
                               reinterpret_cast<const unsigned char*>(blocks[i].data()),
                               blocks[i].size(), static_cast<bool>(executable[i])});
        }
        icons.clear();
        for (size_t i = 0; i < iconNames.size(); ++i) {
            icons.push_back({iconNames[i].c_str(),
                             reinterpret_cast<const unsigned char*>(iconBlocks[i].data()),
                             iconBlocks[i].size(), false});
        }
        payload = {entries.data(), entries.size(), license.c_str(), license.size(), icons.data(),
                   icons.size()};
    }

    std::vector<std::string> names;
    std::vector<std::string> contents;
    std::vector<std::string> blocks;
    // 0 or 1 per file, turned into bool in Rebuild.
    std::vector<int> executable;
    std::string license;
    std::vector<std::string> iconNames;
    std::vector<std::string> iconContents;
    std::vector<std::string> iconBlocks;
    std::vector<setup::PayloadEntry> entries;
    std::vector<setup::PayloadEntry> icons;
    // Value-initialised until Rebuild fills it from the two tables and the licence.
    setup::Payload payload{};
};

}  // namespace setup_testing
