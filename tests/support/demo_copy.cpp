#include "support/demo_copy.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Where this process's prepared demo is, for the test processes it starts (a driver a case
// kills has no exit to remove a folder of its own).
constexpr char kPreparedDemoVariable[] = "VELTO_TEST_PREPARED_DEMO";

// A picture of the prepared copy as it was listed: a case's copy links it, so a write through
// the link would show here.
struct SLinkedPicture {
    std::filesystem::path relative;
    off_t size = 0;
    timespec modified{};
    mode_t mode = 0;
};

struct SPreparedDemo {
    std::filesystem::path path;
    // Null when the folder is a parent process's.
    std::unique_ptr<TempDir> own;
    std::string error;
    // What a case's copy is made of, listed once.
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> copied;
    std::vector<SLinkedPicture> linked;
    bool listed = false;
};

SPreparedDemo* prepared = nullptr;

// A forked child leaving by exit() runs this too; its TempDir leaves the parent's folder.
void RemovePreparedDemo() {
    delete prepared;
    prepared = nullptr;
}

SPreparedDemo& PreparedDemo() {
    if (prepared != nullptr)
        return *prepared;
    prepared = new SPreparedDemo();
    std::atexit(RemovePreparedDemo);
    std::error_code error;
    if (const char* inherited = std::getenv(kPreparedDemoVariable);
        inherited != nullptr && std::filesystem::is_directory(std::filesystem::path(inherited) / "Game" / "fonts", error)) {
        prepared->path = inherited;
        return *prepared;
    }
    prepared->own = std::make_unique<TempDir>();
    prepared->path = prepared->own->Path();
    const std::string path = prepared->path.string();
    if (RunTool("cp -r '" VELTO_DEMO_DIR "/.' '" + path + "/'") != 0)
        prepared->error = "copying demo/ into " + path + " failed";
    else if (RunTool("'" + prepared->own->File("copy_fonts.sh") + "'") != 0)
        prepared->error = "copy_fonts.sh in " + path + " failed";
    else
        setenv(kPreparedDemoVariable, path.c_str(), 1);
    return *prepared;
}

SPreparedDemo* packed = nullptr;

void RemovePackedDemo() {
    delete packed;
    packed = nullptr;
}

SPreparedDemo& PackedDemo(const std::string& reportsTool) {
    if (packed != nullptr)
        return *packed;
    packed = new SPreparedDemo();
    std::atexit(RemovePackedDemo);
    const SPreparedDemo& demo = PreparedDemo();
    if (!demo.error.empty()) {
        packed->error = demo.error;
        return *packed;
    }
    packed->own = std::make_unique<TempDir>();
    packed->path = packed->own->File("play");
    const std::string source = demo.path.string();
    const std::string output = packed->own->File("packed");
    const std::string said = packed->own->File("pack.out");
    if (RunTool("'" + reportsTool + "' --quiet --pack '" + source + "' '" + output + "' > '" + said + "' 2>&1") != 0)
        packed->error = "velto_reports --pack failed: " + ReadFileBytes(said);
    else if (RunTool("mkdir '" + packed->path.string() + "' && cd '" + packed->path.string() + "' && cp -r '" + output +
                     "/Game' '" + output + "'/*.kyv . && cp '" + source + "/fonts.kyvefont' '" + source +
                     "/game.json' . && grep -v NoPacks '" + source + "/velto_game.kyve' > velto_game.kyve") != 0)
        packed->error = "assembling the packed demo in " + packed->path.string() + " failed";
    return *packed;
}

// Nothing in the game or the tests writes a picture, so a case's copy links the prepared
// copy's pictures (most of its 1,478 files) rather than copying their bytes; its other files
// (scenes, settings, scripts: what cases and the game rewrite in place) are copied.
bool IsLinkedKind(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".png" || extension == ".bmp";
}

bool Unchanged(const struct stat& now, const SLinkedPicture& picture) {
    return now.st_size == picture.size && now.st_mtim.tv_sec == picture.modified.tv_sec &&
           now.st_mtim.tv_nsec == picture.modified.tv_nsec && now.st_mode == picture.mode;
}

std::string ListPrepared(SPreparedDemo& demo) {
    if (demo.listed)
        return std::string();
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(demo.path, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path relative = it->path().lexically_relative(demo.path);
        struct stat entry;
        if (stat(it->path().c_str(), &entry) != 0)
            return "the prepared demo's " + relative.string() + " cannot be read";
        if (S_ISDIR(entry.st_mode))
            demo.folders.push_back(relative);
        else if (S_ISREG(entry.st_mode) && IsLinkedKind(relative))
            demo.linked.push_back({relative, entry.st_size, entry.st_mtim, entry.st_mode});
        else
            demo.copied.push_back(relative);
    }
    if (error)
        return "listing the prepared demo " + demo.path.string() + " failed: " + error.message();
    demo.listed = true;
    return std::string();
}

std::string ChangedPicture(const SPreparedDemo& demo) {
    for (const SLinkedPicture& picture : demo.linked) {
        struct stat now;
        if (stat((demo.path / picture.relative).c_str(), &now) != 0 || !Unchanged(now, picture))
            return "the prepared demo's " + picture.relative.string() +
                   " changed: a case wrote through its link (replace a linked file, never write into it)";
    }
    return std::string();
}

// Over a folder that holds a copy already (a case that restarts the game from its SetUp), the
// demo's own files come back as shipped and what the game wrote beside them stays.
std::string CopyPrepared(SPreparedDemo& demo, const std::filesystem::path& to, const char* kind) {
    if (!demo.error.empty())
        return demo.error;
    if (std::string listing = ListPrepared(demo); !listing.empty())
        return listing;
    const std::string failed = std::string("copying the ") + kind + " demo into " + to.string() + " failed: ";
    std::error_code error;
    for (const std::filesystem::path& folder : demo.folders)
        if (std::filesystem::create_directories(to / folder, error); error)
            return failed + folder.string() + ": " + error.message();
    for (const std::filesystem::path& file : demo.copied)
        if (std::filesystem::copy(demo.path / file, to / file, std::filesystem::copy_options::overwrite_existing,
                                  error);
            error)
            return failed + file.string() + ": " + error.message();
    for (const SLinkedPicture& picture : demo.linked) {
        const std::filesystem::path target = to / picture.relative;
        std::filesystem::remove(target, error);
        std::filesystem::create_hard_link(demo.path / picture.relative, target, error);
        // Another file system, or one without links: the bytes.
        if (error)
            std::filesystem::copy_file(demo.path / picture.relative, target,
                                       std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            return failed + picture.relative.string() + ": " + error.message();
    }
    return ChangedPicture(demo);
}

} // namespace

std::string CopyPackedDemoWithFonts(const std::filesystem::path& to, const std::string& reportsTool) {
    return CopyPrepared(PackedDemo(reportsTool), to, "packed");
}

std::string CopyDemoWithFonts(const std::filesystem::path& to) { return CopyPrepared(PreparedDemo(), to, "prepared"); }

std::string PreparedDemoChanges() {
    for (const SPreparedDemo* demo : {prepared, packed})
        if (demo != nullptr && demo->listed)
            if (std::string changed = ChangedPicture(*demo); !changed.empty())
                return changed;
    return std::string();
}

} // namespace Velto::Test
