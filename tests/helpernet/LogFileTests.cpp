/*
 * Checks which files a log line reaches when a parent and a child logger both write to file. The
 * fixture moves the process into a fresh folder because the log file names are relative, and moves
 * it back afterwards. The test then logs through both loggers and compares the whole content of
 * each file.
 */
#include "helpernet/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace ZarvoHelper;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the test inside a fresh working directory, where log files go.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previous = fs::current_path();
        // The process id keeps test processes running at the same time out of each other's folder.
        _folder = fs::temp_directory_path() / ("voxla-logfile-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        fs::current_path(_folder);
    }
    void TearDown() override
    {
        Log::Reset();
        // The process leaves the folder before it is deleted, so it is never left in a directory
        // that no longer exists.
        fs::current_path(_previous);
        fs::remove_all(_folder);
    }
    fs::path _previous;
    fs::path _folder;
};

} // namespace

TEST_F(LogFileTest, EveryAdmittingLoggerAppendsTheLineToItsFile)
{
    auto parent = Log::GetLogger("filetest");
    auto child = parent->Child("kid");
    parent->ToFile(true);
    child->ToFile(true).ToConsole(false);
    // The line goes to the child's file and up to the parent's, with the child's name in both. The
    // parent's own line below does not go down to the child and has no name in front, because
    // ShowName is off.
    child->Error("hello {0}", 1);
    child->Debug("not admitted");
    parent->ShowName(false).Error("own");

    const std::string childFile = std::string(Log::kFilePrefix) + "-" + child->FullName() + ".log";
    const std::string parentFile = std::string(Log::kFilePrefix) + "-" + parent->FullName() + ".log";
    // Flushed per line: readable before the logger closes its file.
    EXPECT_EQ(ReadAll(childFile), child->FullName() + ": hello 1\n");
    EXPECT_EQ(ReadAll(parentFile), child->FullName() + ": hello 1\nown\n");

    // Reopened, the file is appended to.
    child->ToFile(false).ToFile(true);
    child->Error("again");
    EXPECT_EQ(ReadAll(childFile), child->FullName() + ": hello 1\n" + child->FullName() + ": again\n");
}
