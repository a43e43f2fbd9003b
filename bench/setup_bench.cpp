// The whole installation of the payload built into setup (Ko, its pages, the demo files), with
// pauses of no length: folders, 17 files expanded and written, the program group and its entry.
// The goal is at most one second.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "setup/install.h"
#include "setup/payload.h"
#include "setup/testing/fake_setup_env.h"

namespace {

class NoPage : public setup::InstallPage {
public:
    void SetCaption(const std::string&) override {}
    void SetMajor(const std::string&) override {}
    void SetMinor(const std::string&) override {}
    void SetProgress(int) override {}
    void ShowProgress(bool) override {}
    void Repaint() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void MarkCompleted() override {}
};

void BM_InstallBuiltInPayload(benchmark::State& state) {
    char pattern[] = "/tmp/setup-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path root = pattern;
    setup_testing::FakeSetupEnv env;
    env.folders = XdgDirs{(root / "data").string(), (root / "config").string(),
                          (root / "sysdata").string(), (root / "sysconfig").string()};
    NoPage page;
    const setup::Payload& payload = setup::BuiltInPayload();
    size_t bytes = 0;
    for (size_t i = 0; i < payload.count; ++i) bytes += payload.entries[i].blockSize;
    for (auto _ : state) {
        setup::InstallSequence sequence(env, payload, page);
        const setup::InstallResult result = sequence.Run((root / "Korvell2").string());
        if (result.outcome != setup::InstallOutcome::Completed) {
            state.SkipWithError("the installation failed");
            break;
        }
        env.sleeps.clear();
    }
    state.SetLabel(std::to_string(bytes / 1024) + " KiB of blocks");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_InstallBuiltInPayload)->Unit(benchmark::kMillisecond);

}  // namespace
