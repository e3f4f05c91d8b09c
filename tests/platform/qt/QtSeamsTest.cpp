#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <csignal>
#include <unistd.h>

#include "platform/MessageFit.h"
#include "platform/ProgramError.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/BatchSettingsStore.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/Win1252.h"
#include "editor/OddNames.h"
#include "support/TestEnvironment.h"

namespace {
std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}
}  // namespace

TEST(Win1252, AllBytesSurviveTheRoundTrip) {
    const std::string all = AllBytes();
    const QString q = ToQString(all);
    ASSERT_EQ(q.size(), 256);
    EXPECT_EQ(FromQString(q), all);
    // The characters Windows-1252 puts in 0x80..0x9F, and Latin-1 above.
    EXPECT_EQ(q.at(0x80).unicode(), 0x20AC);   // euro sign
    EXPECT_EQ(q.at(0x85).unicode(), 0x2026);   // ellipsis
    EXPECT_EQ(q.at(0x9F).unicode(), 0x0178);   // Y with diaeresis
    EXPECT_EQ(q.at(0x81).unicode(), 0x0081);   // undefined: kept as is
    EXPECT_EQ(q.at(0xE4).unicode(), 0x00E4);
    // What Windows-1252 cannot hold becomes one '?' per character.
    EXPECT_EQ(FromQString(QString::fromUtf8("a\xE4\xB8\xAD" "b\xF0\x9F\x98\x80" "c")), "a?b?c");
}

TEST(QtSettingsStore, ValuesSurviveTheFile) {
    const std::string file = TempDir() + "/morvelan.ini";
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Plain", "57600"},
        {"Empty", ""},
        {"Commas", "1,2,3"},
        {"Semicolon", "a;b"},
        {"Equals", "x=y"},
        {"Blanks", "  lead and trail  "},
        {"At", "@Variant(foo)"},
        {"Quotes", "say \"hi\""},
        {"Path", "C:\\Projects\\demo.mvl"},
        {"Latin", "\xC4rger \x80 5 \x96 \xB5s"},
        {"Break", "line1\r\nline2"},
        {"Last Project", "/home/user/a b/c.mvl"},
    };
    {
        auto store = QtSettingsStore::AtFile(file);
        for (auto& [key, value] : values) store->SaveSetting("Options", key, value);
        store->SaveSetting("Other Section", "Plain", "other");
        store->SaveSetting("Options", "Gone", "x");
        store->DeleteSetting("Options", "Gone");
        store->Sync();
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
    EXPECT_NE(ReadFileBytes(file).find("[Options]"), std::string::npos);

    auto store = QtSettingsStore::AtFile(file);
    for (auto& [key, value] : values) EXPECT_EQ(store->GetSetting("Options", key, "default"), value) << key;
    EXPECT_EQ(store->GetSetting("Other Section", "Plain"), "other");
    EXPECT_EQ(store->GetSetting("Options", "Gone", "default"), "default");
    EXPECT_EQ(store->GetSetting("Nowhere", "Plain", "default"), "default");
}

// Each change is on disk when the call returns (a program killed afterwards keeps
// it), not when the store next writes on its own.
TEST(QtSettingsStore, EveryChangeIsOnDiskAtOnce) {
    const std::string file = TempDir() + "/morvelan.ini";
    auto store = QtSettingsStore::AtFile(file);
    store->SaveSetting("FileList", "File1", "/p/plant.mvl");
    EXPECT_NE(ReadFileBytes(file).find("File1=/p/plant.mvl"), std::string::npos);
    store->SaveSetting("FileList", "File2", "/p/other.mvl");
    store->DeleteSetting("FileList", "File1");
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.find("File1="), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("File2=/p/other.mvl"), std::string::npos) << bytes;
    EXPECT_TRUE(TestUi().messages.empty());
}

// A settings file that cannot be written: one message over all the changes that
// fail, naming the file and the cause and saying the settings are not kept.
TEST(QtSettingsStore, AFileThatCannotBeWrittenIsReportedOnce) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& dir)> place;   // the settings file
        const char* cause;
    };
    const Case cases[] = {
        {"folder below a plain file", [](const std::string& dir) {
             WriteFileBytes(dir + "/config", "a file");
             return dir + "/config/morvelan/morvelan.ini";
         }, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestUi().messages.clear();
        const std::string file = c.place(TempDir());
        auto store = QtSettingsStore::AtFile(file);
        store->SaveSetting("Autosave", "Autosave", "False");
        store->SaveSetting("FileList", "File1", "/p/plant.mvl");
        ASSERT_EQ(TestUi().messages.size(), 1u);
        const std::string text = TestUi().messages[0].text;
        EXPECT_NE(text.find(file), std::string::npos) << text;
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        EXPECT_NE(text.find("will not be kept"), std::string::npos) << text;
    }
    TestUi().messages.clear();
}

// A settings file that is no file to read (a FIFO, a device, a socket, a folder, a
// link to one, a file over the size bound) is never opened nor written, by the
// editor's store or the batch build's: one message names it and what it is, the
// values read as absent, and a change holds for the run only.
TEST(QtSettingsStore, ASettingsFileThatIsNoFileIsNeverOpenedNorWritten) {
    using Make = std::function<std::unique_ptr<SettingsStore>(const std::string&)>;
    const std::pair<const char*, Make> stores[] = {
        {"editor", [](const std::string& file) -> std::unique_ptr<SettingsStore> { return QtSettingsStore::AtFile(file); }},
        {"batch build",
         [](const std::string& file) -> std::unique_ptr<SettingsStore> { return BatchSettingsStore::AtFile(file); }},
    };
    for (const auto& [name, make] : stores)
        for (const odd::Case& c : odd::kCases) {
            SCOPED_TRACE(std::string(name) + ", " + c.name);
            const std::string file = TempDir() + "/morvelan.ini";
            odd::Make(file, c.odd);
            const std::string before = odd::KindOf(file);
            TestUi().messages.clear();
            alarm(60);   // a store that waits on the name ends the test here
            const std::unique_ptr<SettingsStore> store = make(file);
            EXPECT_EQ(store->GetSetting("Comm", "Port", "2"), "2");
            store->SaveSetting("Comm", "Port", "4");
            store->SaveSetting("FileList", "File0", "/p/plant.mvl");
            store->DeleteSetting("FileList", "File0");
            EXPECT_EQ(store->GetSetting("Comm", "Port", "2"), "4");
            EXPECT_EQ(store->GetSetting("FileList", "File0", "none"), "none");
            alarm(0);
            ASSERT_EQ(TestUi().messages.size(), 1u);
            const std::string text = TestUi().messages[0].text;
            EXPECT_EQ(text.rfind("The settings file " + file + " is not read: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            EXPECT_NE(text.find("not kept"), std::string::npos) << text;
            EXPECT_EQ(odd::KindOf(file), before);
        }
    TestUi().messages.clear();
}

// A settings file that becomes a FIFO while the editor runs is not written
// either: the change is refused before it reaches QSettings, once, and the
// values read before still hold.
TEST(QtSettingsStore, AFileThatBecomesAFifoIsNotWritten) {
    const std::string file = TempDir() + "/morvelan.ini";
    WriteFileBytes(file, "[Comm]\r\nPort=3\r\n");
    auto store = QtSettingsStore::AtFile(file);
    EXPECT_EQ(store->GetSetting("Comm", "Port", "2"), "3");
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    TestUi().messages.clear();
    alarm(60);
    store->SaveSetting("Comm", "Serial", "1");
    store->SaveSetting("Comm", "Port", "4");
    alarm(0);
    ASSERT_EQ(TestUi().messages.size(), 1u);
    EXPECT_NE(TestUi().messages[0].text.find("it is a FIFO (named pipe)"), std::string::npos);
    EXPECT_EQ(store->GetSetting("Comm", "Port", "2"), "4");
    EXPECT_EQ(store->GetSetting("Comm", "Serial", "2"), "1");
    EXPECT_EQ(odd::KindOf(file), "FIFO");
    store.reset();   // nothing is put on disk when the store goes
    EXPECT_EQ(odd::KindOf(file), "FIFO");
    TestUi().messages.clear();
}

TEST(QtSettingsStore, UnquotedListInAHandEditedFileReadsAsText) {
    const std::string file = TempDir() + "/hand.ini";
    WriteFileBytes(file, "[Options]\r\nList=a,b, c\r\n");
    EXPECT_EQ(QtSettingsStore::AtFile(file)->GetSetting("Options", "List"), "a,b,c");
}

namespace {
// A pseudo-terminal pair: the program's port opens the slave by its name, the
// test plays the other end on the master.
class PtyPair {
public:
    PtyPair() {
        char name[128] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        slaveName_ = name;
    }
    ~PtyPair() {
        CloseMaster();
        if (slave_ >= 0) close(slave_);
    }
    bool Ok() const { return !slaveName_.empty(); }
    const std::string& SlaveName() const { return slaveName_; }
    void CloseMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }
    void Write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    // Reads until count bytes arrived or five seconds passed.
    std::string Read(size_t count) {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (out.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[512];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
};

// Reads from the port until count bytes arrived or five seconds passed.
std::string ReadPort(SerialPort& port, size_t count) {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out.size() < count && std::chrono::steady_clock::now() < end) {
        if (port.BytesWaiting() == 0) {
            usleep(2000);
            continue;
        }
        out += out.size() % 2 ? port.ReadByte() : port.Read();
    }
    return out;
}
}  // namespace

TEST(QtSerialPort, PassesAllByteValuesBothWaysOverAPseudoTerminal) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    QtSerialPort port;
    port.SetPortName(pty.SlaveName());
    port.SetSettings("38400,n,8,1");
    port.Open();   // the modem lines a pseudo-terminal lacks do not stop it
    ASSERT_TRUE(port.IsOpen());
    EXPECT_THROW(port.Open(), ProgramError);

    const std::string all = AllBytes();
    port.Write(all);
    EXPECT_EQ(pty.Read(all.size()), all);

    pty.Write(all);
    EXPECT_EQ(ReadPort(port, all.size()), all);
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_EQ(port.ReadByte(), "");

    // Bytes waiting when the input is cleared are gone.
    pty.Write("stale");
    usleep(20000);
    port.ClearInput();
    EXPECT_EQ(port.BytesWaiting(), 0);

    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_THROW(port.Write("x"), ProgramError);
}

TEST(QtSerialPort, ClosesWhenTheOtherEndGoesAway) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    QtSerialPort port;
    port.SetPortName(pty.SlaveName());
    port.Open();
    pty.CloseMaster();
    // The read error closes the port instead of repeating itself; from then on
    // reads fail like writes and name the device that went away.
    for (int i = 0; i < 100 && port.IsOpen(); ++i) {
        try {
            port.BytesWaiting();
        } catch (const ProgramError&) {
        }
        usleep(1000);
    }
    EXPECT_FALSE(port.IsOpen());
    for (const std::function<void()>& access : std::vector<std::function<void()>>{
             [&] { port.Read(); }, [&] { port.ReadByte(); }, [&] { port.BytesWaiting(); }, [&] { port.Write("x"); }}) {
        try {
            access();
            ADD_FAILURE() << "no failure";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Description(), "The port " + pty.SlaveName() + " is no longer available");
        }
    }
    // Closed by the program, the port is simply not open.
    port.Close();
    EXPECT_THROW(port.Read(), ProgramError);
}

TEST(QtSerialPort, WritingAfterTheOtherEndWentAwayFailsAndCloses) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    QtSerialPort port;
    port.SetPortName(pty.SlaveName());
    port.Open();
    port.Break(1);   // no break signal on a pseudo-terminal: not an error
    EXPECT_TRUE(port.IsOpen());
    pty.CloseMaster();
    EXPECT_THROW(port.Write(std::string(64, 'x')), ProgramError);
    EXPECT_FALSE(port.IsOpen());
}

TEST(QtSerialPort, OpeningAMissingDeviceFails) {
    QtSerialPort port;
    port.SetPortName(TempDir() + "/no-such-tty");
    try {
        port.Open();
        FAIL() << "opened a missing device";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 8002);
        EXPECT_NE(e.Description().find("no-such-tty"), std::string::npos) << e.Description();
    }
    EXPECT_FALSE(port.IsOpen());
}

namespace {

// Runs `act` on the message box once QtUi shows it (from inside its event loop).
MsgResult WhileShown(MsgEscape escape, const std::function<void(QMessageBox*)>& act,
                     const std::string& text = "Save changes ?", bool noByDefault = false) {
    QTimer poll;
    poll.setInterval(5);
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (done || !box || !box->isVisible()) return;
        done = true;
        act(box);
    });
    poll.start();
    QtUi ui;
    return ui.MsgBox(text, MsgButtons::YesNo, MsgIcon::Question, "Exit", escape,
                     noByDefault ? MsgDefault::Second : MsgDefault::First);
}

void PressKey(QMessageBox* box, Qt::Key key) {
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

void PressEscape(QMessageBox* box) { PressKey(box, Qt::Key_Escape); }

}  // namespace

// A question that only its buttons answer stays through Escape and its close
// box; one that lets Escape answer takes Escape as No, as the platform does.
TEST(QtUi, AQuestionThatIgnoresEscapeStaysUntilAButtonIsClicked) {
    bool stayed = false;
    const MsgResult kept = WhileShown(MsgEscape::Ignored, [&stayed](QMessageBox* box) {
        PressEscape(box);
        box->close();
        QApplication::processEvents();
        stayed = box->isVisible();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, MsgResult::Yes);

    EXPECT_EQ(WhileShown(MsgEscape::Answers, [](QMessageBox* box) { PressEscape(box); }), MsgResult::No);
    EXPECT_EQ(WhileShown(MsgEscape::Answers, [](QMessageBox* box) { box->close(); }), MsgResult::No);
}

// Return answers with the question's default button: Yes, or No where the
// caller makes the second button the default while it asks.
TEST(QtUi, ReturnAnswersWithTheDefaultButton) {
    const auto pressReturn = [](QMessageBox* box) { PressKey(box, Qt::Key_Return); };
    EXPECT_EQ(WhileShown(MsgEscape::Answers, pressReturn, "Replace ?", false), MsgResult::Yes);
    EXPECT_EQ(WhileShown(MsgEscape::Answers, pressReturn, "Replace ?", true), MsgResult::No);
    bool noIsDefault = false;
    WhileShown(
        MsgEscape::Answers,
        [&](QMessageBox* box) {
            noIsDefault = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
            box->button(QMessageBox::Yes)->click();
        },
        "Replace ?", true);
    EXPECT_TRUE(noIsDefault);
}

// A message naming many variables fits its screen, buttons and all: it shows
// its first line, the first names, how many more there are and its question;
// a short one shows as composed.
TEST(QtUi, AMessageNamingManyNamesFitsItsScreen) {
    std::string text = "The variable list /tmp/plant.lst lacks these variables of the project:";
    for (int i = 1; i <= 200; ++i) text += "\r\nThe Variable Var" + std::to_string(i) + " is used by page Main (1)";
    text += "\r\n\r\nDo you want to replace the definitions all the same ?";
    bool checked = false;
    const MsgResult answer = WhileShown(
        MsgEscape::Answers,
        [&](QMessageBox* box) {
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->height(), screen.height());
            for (QAbstractButton* b : box->buttons())
                EXPECT_LE(b->mapTo(box, QPoint(0, b->height())).y(), box->height());
            const std::string shown = FromQString(box->text());
            const std::vector<std::string> lines = MessageLines(shown);
            EXPECT_EQ(lines.front(), "The variable list /tmp/plant.lst lacks these variables of the project:");
            EXPECT_EQ(lines.back(), "Do you want to replace the definitions all the same ?");
            size_t listed = 0;
            while (listed + 1 < lines.size() &&
                   lines[listed + 1] == "The Variable Var" + std::to_string(listed + 1) + " is used by page Main (1)")
                ++listed;
            EXPECT_GT(listed, 5u);
            ASSERT_LT(listed + 1, lines.size());
            EXPECT_EQ(lines[listed + 1], "... and " + std::to_string(200 - listed) + " more");
            checked = true;
            box->button(QMessageBox::Yes)->click();
        },
        text);
    EXPECT_TRUE(checked);
    EXPECT_EQ(answer, MsgResult::Yes);

    const std::string shortText = "Do you want to save your changes in \n\rplant.mvl ?";
    std::string shown;
    WhileShown(
        MsgEscape::Answers,
        [&](QMessageBox* box) {
            shown = FromQString(box->text());
            box->button(QMessageBox::No)->click();
        },
        shortText);
    EXPECT_EQ(shown, shortText);
}
