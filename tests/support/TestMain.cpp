// The test programs' main: a reset of the program-wide state before every test.
// Each test program is built with the reset of its own layer (and those below),
// MORVELAN_TEST_RESET from MORVELAN_TEST_RESET_HEADER; the programs of the Qt
// seams and the windows also get MORVELAN_TEST_APPLICATION: the application
// object, on the offscreen platform unless another is set.
#include <gtest/gtest.h>

#ifdef MORVELAN_TEST_APPLICATION
#include <QApplication>
#include <QTimer>
#endif
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include MORVELAN_TEST_RESET_HEADER
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
std::shared_ptr<ScriptedUi> gTestUi;
std::shared_ptr<FakeClock> gTestClock;
fs::path gTempRoot;
int gTempCounter = 0;

// Each test gets a program folder of its own (the default files linked in from the
// build's program folder), so parallel tests never share an error log.
std::string ProgramFolder() {
    fs::path dir = gTempRoot / ("prog" + std::to_string(++gTempCounter));
    fs::create_directories(dir);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(MORVELAN_BIN_DIR, ec))
        if (e.is_regular_file()) fs::create_symlink(e.path(), dir / e.path().filename(), ec);
    return dir.string();
}

#ifdef MORVELAN_TEST_APPLICATION
// A test that ends the program (closing the main window during a device wait)
// asks the application to quit; from then on every modal window would return at
// once, unseen. One turn of the application's own loop takes the request back.
void ClearQuitRequest() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
#endif

class ResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
#ifdef MORVELAN_TEST_APPLICATION
        ClearQuitRequest();
#endif
        gTestUi = std::make_shared<ScriptedUi>();
        gTestClock = std::make_shared<FakeClock>();
        Platform& p = ThePlatform();
        p.ui = gTestUi;
        p.clock = gTestClock;
        p.serial = std::make_shared<NoSerialPort>();
        p.settings = std::make_shared<MemorySettingsStore>();
        p.clipboard = std::make_shared<MemoryClipboard>();
        p.info = ProgramInfo{};
        p.info.folder = ProgramFolder();
        p.info.exeDate = "01.01.2026";
        // A command line without a path: windows open on the start-up state, no
        // project started (tests of the start-up set their own).
        p.info.commandLine = "test";
        MORVELAN_TEST_RESET();
    }
};
}  // namespace

ScriptedUi& TestUi() { return *gTestUi; }
FakeClock& TestClock() { return *gTestClock; }

std::string TempDir() {
    fs::path dir = gTempRoot / ("t" + std::to_string(++gTempCounter));
    fs::create_directories(dir);
    return dir.string();
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WithFileSizeLimit(unsigned long long bytes, const std::function<void()>& fn) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = static_cast<rlim_t>(bytes);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    fn();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
}

int main(int argc, char** argv) {
#ifdef MORVELAN_TEST_APPLICATION
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    gTempRoot = fs::temp_directory_path() / ("morvelan-test-" + std::to_string(::getpid()));
    // A folder of this name is what a test program of the same process number
    // left when it was ended before its clean-up: its folders would be handed out
    // again as fresh ones, and its program folders' links may lead to files that
    // are gone.
    std::error_code stale;
    fs::remove_all(gTempRoot, stale);
    fs::create_directories(gTempRoot);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(gTempRoot, ec);
    gTestUi.reset();
    gTestClock.reset();
    return rc;
}
