// Runs every fuzz harness without libFuzzer over its committed inputs: the seeds in
// fuzz/seeds/<name>/, the files fuzz/corpora.txt lists for it, and the saved findings in
// tests/data/fuzz/<name>/. Each harness runs in a child process of its own, as libFuzzer runs
// one harness a process: a crash, a sanitizer's report, a leak, a hang or a harness with no
// input fails the run, naming the harness and the input.
//
//   fuzz_corpora <source folder> [harness...]
#include <glob.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// The release tree builds it without the sanitizers: a crash still fails it there.
#if defined(__SANITIZE_ADDRESS__)
#define VELTO_FUZZ_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTO_FUZZ_LEAK_CHECK 1
#endif
#endif
#ifdef VELTO_FUZZ_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct SHarness {
    const char* name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

} // namespace

#include "fuzz_harness_table.inc"

// As scripts/fuzz.sh runs the harnesses: one allocation above 512 MiB is a finding, and the leak
// of Debian's libvorbisfile on a failed open is the library's (fuzz/lsan.supp).
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=512:allocator_may_return_null=0:detect_leaks=1";
}
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

namespace {

// One input may take this long under the sanitizers before the run counts it as a hang.
constexpr unsigned kSecondsAnInput = 60;

std::vector<std::string> Glob(const std::string& pattern) {
    std::vector<std::string> found;
    glob_t matches{};
    if (glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
        for (std::size_t i = 0; i < matches.gl_pathc; ++i)
            if (std::filesystem::is_regular_file(matches.gl_pathv[i]))
                found.emplace_back(matches.gl_pathv[i]);
    }
    globfree(&matches);
    return found;
}

// fuzz/corpora.txt: "<harness> <pattern>..." a line, patterns relative to the source folder.
std::map<std::string, std::vector<std::string>> ListedPatterns(const std::filesystem::path& source) {
    std::map<std::string, std::vector<std::string>> listed;
    std::ifstream in(source / "fuzz" / "corpora.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string harness, pattern;
        words >> harness;
        while (words >> pattern)
            listed[harness].push_back(pattern);
    }
    return listed;
}

std::vector<std::string> InputsOf(const std::filesystem::path& source, const std::string& harness,
                                  const std::vector<std::string>& listed) {
    std::set<std::string> inputs;
    std::vector<std::string> patterns = {"fuzz/seeds/" + harness + "/*", "tests/data/fuzz/" + harness + "/*"};
    patterns.insert(patterns.end(), listed.begin(), listed.end());
    for (const std::string& pattern : patterns)
        for (std::string& file : Glob((source / pattern).string()))
            inputs.insert(std::move(file));
    return {inputs.begin(), inputs.end()};
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// In the child: every input in turn, then the leak check. The input's name is printed before
// it runs, so that a sanitizer's report follows the name of what it read.
[[noreturn]] void RunInChild(const SHarness& harness, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        std::fprintf(stderr, "%s: %s\n", harness.name, input.c_str());
        const std::string bytes = ReadBytes(input);
        alarm(kSecondsAnInput);
        harness.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        alarm(0);
    }
#ifdef VELTO_FUZZ_LEAK_CHECK
    _exit(__lsan_do_recoverable_leak_check() != 0 ? 3 : 0);
#else
    _exit(0);
#endif
}

bool RunHarness(const SHarness& harness, const std::vector<std::string>& inputs) {
    if (inputs.empty()) {
        std::printf("FAILED %s: no seed or saved finding to run\n", harness.name);
        return false;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        std::printf("FAILED %s: cannot start its process: %s\n", harness.name, std::strerror(errno));
        return false;
    }
    if (child == 0)
        RunInChild(harness, inputs);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::printf("ok %s: %zu inputs\n", harness.name, inputs.size());
        return true;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        std::printf("FAILED %s: an input ran for over %u s (the last one named above)\n", harness.name,
                    kSecondsAnInput);
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        std::printf("FAILED %s: its inputs leaked (the report above)\n", harness.name);
    else
        std::printf("FAILED %s: the input named last above crashed it (%s %d)\n", harness.name,
                    WIFSIGNALED(status) ? "signal" : "exit status",
                    WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <source folder> [harness...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path source = argv[1];
    std::set<std::string> chosen(argv + 2, argv + argc);
    for (const std::string& name : chosen) {
        bool known = false;
        for (const SHarness& harness : kHarnesses)
            known = known || name == harness.name;
        if (!known) {
            std::fprintf(stderr, "no harness %s\n", name.c_str());
            return 2;
        }
    }
    // As scripts/fuzz.sh: no display or sound device; and a temporary folder of the run's own,
    // removed at its end.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::error_code ec;
    std::string scratch = (std::filesystem::temp_directory_path(ec) / "velto_fuzz_corpora_XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a temporary folder: %s\n", std::strerror(errno));
        return 2;
    }
    setenv("TMPDIR", scratch.c_str(), 1);

    const std::map<std::string, std::vector<std::string>> listed = ListedPatterns(source);
    int failed = 0;
    for (const auto& [name, patterns] : listed) {
        bool known = false;
        for (const SHarness& harness : kHarnesses)
            known = known || name == harness.name;
        if (!known) {
            std::printf("FAILED fuzz/corpora.txt names %s, which is no harness\n", name.c_str());
            ++failed;
        }
    }
    int ran = 0;
    for (const SHarness& harness : kHarnesses) {
        if (!chosen.empty() && chosen.count(harness.name) == 0)
            continue;
        const auto found = listed.find(harness.name);
        const std::vector<std::string> inputs =
            InputsOf(source, harness.name, found != listed.end() ? found->second : std::vector<std::string>());
        ++ran;
        if (!RunHarness(harness, inputs))
            ++failed;
    }
    std::filesystem::remove_all(scratch, ec);
    std::printf("%d of %d harnesses failed\n", failed, ran);
    return failed == 0 ? 0 : 1;
}
