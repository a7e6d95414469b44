/*
 * Checks how a system name is drawn from os-release text, first on fixed strings in a table, then
 * on the machine's own file, where a Python script reads the same fields and its output is the
 * expected answer.
 */
#include "platform/win32/win32_system.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace Velto {
namespace {

namespace Support = ::Velto::Test;

struct OsReleaseCase {
    const char* name;
    const char* text;
    const char* expected;
};

TEST(Win32SystemTest, OsReleaseNameTable) {
    const OsReleaseCase cases[] = {
        {"pretty name first", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"name and version without a pretty name", "NAME=Fedora\nVERSION_ID=40\n", "Fedora 40"},
        {"name alone", "ID=arch\nNAME='Arch Linux'\n", "Arch Linux"},
        {"escapes inside double quotes", "PRETTY_NAME=\"Say \\\"hi\\\" \\\\ \\$HOME\"\n", "Say \"hi\" \\ $HOME"},
        {"comments, blank lines and carriage returns", "# a comment\n\nPRETTY_NAME=\"Alpine Linux v3.19\"\r\n",
         "Alpine Linux v3.19"},
        {"an unclosed quote keeps what there is", "PRETTY_NAME=\"Cut", "Cut"},
        {"nothing that names a system", "ID=debian\nHOME_URL=\"https://www.debian.org/\"\n", ""},
        {"empty", "", ""},
    };
    // The checks do not stop at a mismatch, so one run reports the label of each failing row.
    for (const OsReleaseCase& c : cases)
        EXPECT_EQ(OsReleaseName(c.text), c.expected) << c.name;
}

// The answer against python's reading of the same os-release file and uname's own.
TEST(Win32SystemTest, SystemReleaseNameIsTheDistributionAndTheKernel) {
    Support::TempDir dir;
    const std::string script = dir.File("release.py");
    const std::string out = dir.File("release.txt");
    // The first path that exists is read and the other ignored. A pretty name wins over name plus
    // version, and empty parts are dropped before joining: "Fedora 40" and kernel "Linux 6.8" give
    // "Fedora 40, Linux 6.8", without a distribution just "Linux 6.8".
    Support::WriteFileBytes(script,
                         "import os, shlex\n"
                         "fields = {}\n"
                         "for path in ('/etc/os-release', '/usr/lib/os-release'):\n"
                         "    if os.path.exists(path):\n"
                         "        for line in open(path):\n"
                         "            line = line.strip()\n"
                         "            if line and not line.startswith('#') and '=' in line:\n"
                         "                key, value = line.split('=', 1)\n"
                         "                fields[key] = ''.join(shlex.split(value))\n"
                         "        break\n"
                         "name = fields.get('PRETTY_NAME') or ' '.join(filter(None, [fields.get('NAME'), "
                         "fields.get('VERSION_ID')]))\n"
                         "u = os.uname()\n"
                         "print(', '.join(filter(None, [name, u.sysname + ' ' + u.release])), end='')\n");
    // Both paths are quoted for the shell. A script that fails leaves no answer to compare with,
    // hence the assertion.
    ASSERT_EQ(Support::RunTool("/usr/bin/python3 '" + script + "' > '" + out + "'"), 0);
    // The script prints with an empty end, so the bytes read back carry no newline and can be
    // compared whole.
    const std::string expected = Support::ReadFileBytes(out);
    // An empty output file stops the test here instead of serving as the expected name.
    ASSERT_NE(expected.find("Linux "), std::string::npos) << expected;
    EXPECT_EQ(GetSystemReleaseName(), expected);
}

} // namespace
} // namespace Velto
