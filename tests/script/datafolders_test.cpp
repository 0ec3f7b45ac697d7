#include "script/datafolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFont>
#include <QFontInfo>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "resources/resources.h"
#include "script/dialogs.h"
#include "script/graphic.h"
#include "script/hostwindow.h"
#include "support/reset_modules.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A private temp folder with the user's folders in it, a folder of drives,
// scripted dialogs and an end hook that records instead of ending.
class DataFolders : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::string temp = dir.Join("temp");
  // The user's data folder of the program ($XDG_DATA_HOME/korvana).
  std::string data = temp + "/user-data/korvana";
  std::string drives = dir.Join("drives");
  std::optional<testsupport::ScopedTmpdir> tmpdir;
  platform::ScriptedDialogs dialogs;
  std::optional<platform::ScopedDialogs> scoped;
  std::optional<int> endCode;

  void SetUp() override {
    fs::create_directories(temp);
    fs::create_directories(drives + "/d");
    fs::create_directories(drives + "/c");
    tmpdir.emplace(temp);
    setenv("KORVANA_DRIVE_ROOT", drives.c_str(), 1);
    scoped.emplace(dialogs);
    platform::SetEndProgramHook([this](int code) { endCode = code; });
    testsupport::ResetModules();
    script::TempFolderSource = nullptr;
  }
  void TearDown() override {
    platform::SetEndProgramHook(nullptr);
    unsetenv("KORVANA_DRIVE_ROOT");
    script::TempFolderSource = nullptr;
    testsupport::ResetModules();
  }
  void Config(const std::string& text) { dir.Write("temp/user-config/korvana/qelconfig.txt", text); }
  std::string OnlyMessage() {
    auto m = dialogs.Messages();
    return m.size() == 1 ? m[0] : "(" + std::to_string(m.size()) + " messages)";
  }
};

const char* const kSubfolders[] = {"DATASYS",  "DATAKOL",  "DATASND", "DATACOPY", "DATASHOW",
                                   "DATATEXT", "DATAMATH", "DATALOG", "DATASND/Language"};

TEST_F(DataFolders, NoConfigurationUsesTheUserDataFolderWithoutAsking) {
  ASSERT_TRUE(script::SetupDataFolders());
  EXPECT_FALSE(endCode);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(script::store.DataRoot, data + "/QELDATA");
  EXPECT_EQ(env::paths.TempDir, temp);
  EXPECT_EQ(script::store.StartDir, platform::CurrentDir());
  for (const char* sub : kSubfolders) EXPECT_TRUE(fs::is_directory(data + "/QELDATA/" + sub)) << sub;
  EXPECT_EQ(script::store.DataSysDir, data + "/QELDATA/DATASYS");
  EXPECT_EQ(script::store.DataMathDir, data + "/QELDATA/DATAMATH");
  EXPECT_EQ(script::store.DataLanguageDir, data + "/QELDATA/DATASND/Language");
  // Nothing that must outlive a restart lies in the temp folder.
  EXPECT_FALSE(fs::exists(temp + "/QELDATA"));
  // The missing folders on the way are the user's alone.
  for (const std::string& f : {temp + "/user-data", data}) {
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << f;
  }
}

TEST_F(DataFolders, UserFoldersFollowXdgAndDefaultToTheHomeFolder) {
  {
    testsupport::ScopedEnv home("HOME", dir.Join("home"));
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", "");
    testsupport::ScopedEnv configHome("XDG_CONFIG_HOME", "relative/config");  // no absolute path: ignored
    EXPECT_EQ(env::UserDataFolder(), dir.Join("home/.local/share/korvana"));
    EXPECT_EQ(env::UserConfigFolder(), dir.Join("home/.config/korvana"));
  }
  EXPECT_EQ(env::UserDataFolder(), data);
  EXPECT_EQ(env::UserConfigFolder(), temp + "/user-config/korvana");
  // The configuration in the temp folder is no longer read.
  dir.Write("temp/qelconfig.txt", "W");
  ASSERT_TRUE(script::SetupDataFolders());
  EXPECT_EQ(script::store.DataRoot, data + "/QELDATA");
}

TEST_F(DataFolders, ConfigurationChoosesTheDrive) {
  struct Case {
    const char* first;
    std::string root;
  } cases[] = {
      {" d \r\nanything else\r\n", drives + "/d/QELDATA"},
      {"?", data + "/QELDATA"},
      {"c", drives + "/c/QELDATA"},
  };
  for (const Case& c : cases) {
    Config(c.first);
    testsupport::ResetModules();
    ASSERT_TRUE(script::SetupDataFolders()) << c.first;
    EXPECT_EQ(script::store.DataRoot, c.root);
    EXPECT_TRUE(fs::is_directory(c.root + "/DATALOG"));
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

TEST_F(DataFolders, EveryNumberedErrorEndsTheProgramAfterItsMessage) {
  struct Case {
    const char* first;
    int error;
  } cases[] = {
      {"W", 3},     // the one letter the set lacks
      {"CD", 2},    // longer than one character
      {"", 3},      // an empty line becomes "!"
      {"  \r\n", 3},
      {"5", 3},
      {"q", 5},     // a drive whose folder does not exist
  };
  for (const Case& c : cases) {
    Config(c.first);
    dialogs.shown.clear();
    endCode.reset();
    EXPECT_FALSE(script::SetupDataFolders()) << c.first;
    EXPECT_EQ(OnlyMessage(), " Abbruch:  Verzeichnis-Fehler " + std::to_string(c.error)) << c.first;
    EXPECT_TRUE(endCode) << c.first;
    EXPECT_FALSE(fs::exists(drives + "/q/QELDATA"));
  }
}

TEST_F(DataFolders, UnreadableConfigurationIsError1) {
  // A link to nowhere stands where the file is but cannot be opened (also
  // for root, whom permissions do not stop).
  fs::create_directories(temp + "/user-config/korvana");
  fs::create_symlink(dir.Join("nowhere"), temp + "/user-config/korvana/qelconfig.txt");
  EXPECT_FALSE(script::SetupDataFolders());
  EXPECT_EQ(OnlyMessage(), " Abbruch:  Verzeichnis-Fehler 1");
  EXPECT_TRUE(endCode);
}

TEST_F(DataFolders, WithoutAUserDataFolderTheUserIsAsked) {
  // A file stands where the data folder would have to be created.
  dir.Write("blocked", "x");
  testsupport::ScopedEnv dataHome("XDG_DATA_HOME", dir.Join("blocked"));
  dialogs.answers = {" d "};
  ASSERT_TRUE(script::SetupDataFolders());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "input");
  EXPECT_EQ(dialogs.shown[0].caption, " Datenordner QELDATA ");
  EXPECT_EQ(dialogs.shown[0].text,
            " Den Datentr\xE4ger X des Datenordners    \r X:\\QELDATA ausw\xE4hlen. X = C, D, ...   \r ");
  EXPECT_EQ(dialogs.shown[0].preset, "C");
  EXPECT_EQ(script::store.DataRoot, drives + "/d/QELDATA");

  // Cancelling gives the preset "C"; "?" without a data folder is error 4.
  testsupport::ResetModules();
  dialogs.shown.clear();
  ASSERT_TRUE(script::SetupDataFolders());
  EXPECT_EQ(script::store.DataRoot, drives + "/c/QELDATA");
  dialogs.shown.clear();
  dialogs.answers = {"?"};
  EXPECT_FALSE(script::SetupDataFolders());
  EXPECT_EQ(dialogs.Messages().back(), " Abbruch:  Verzeichnis-Fehler 4");
}

TEST_F(DataFolders, ReadOnlyDataRootLosesItsReadOnlyAttribute) {
  fs::create_directories(data + "/QELDATA");
  ASSERT_EQ(::chmod((data + "/QELDATA").c_str(), 0555), 0);
  ASSERT_TRUE(script::SetupDataFolders());
  struct stat st {};
  ASSERT_EQ(::stat((data + "/QELDATA").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_EQ(st.st_mode & 0777, 0755u);  // the other bits kept
  EXPECT_TRUE(fs::is_directory(data + "/QELDATA/DATASYS"));
}

TEST_F(DataFolders, FolderThatCannotBeCreatedNamesTheDataRoot) {
  const std::string expected = "Abbruch: Ordner \r" + data + "/QELDATA\rNICHT angelegt !";
  // A file in the way of the data root.
  dir.Write("temp/user-data/korvana/QELDATA", "x");
  EXPECT_FALSE(script::SetupDataFolders());
  EXPECT_EQ(OnlyMessage(), expected);
  EXPECT_TRUE(endCode);

  // A file in the way of a subfolder: the folders before it exist, the message names the root.
  fs::remove(data + "/QELDATA");
  dir.Write("temp/user-data/korvana/QELDATA/DATAMATH", "x");
  dialogs.shown.clear();
  endCode.reset();
  EXPECT_FALSE(script::SetupDataFolders());
  EXPECT_EQ(OnlyMessage(), expected);
  EXPECT_TRUE(fs::is_directory(data + "/QELDATA/DATATEXT"));
  EXPECT_FALSE(fs::exists(data + "/QELDATA/DATALOG"));
}

TEST_F(DataFolders, FolderWithoutWritePermissionCannotBeCreated) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; covered by the file-in-the-way case";
  fs::create_directories(data);
  ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
  EXPECT_FALSE(script::SetupDataFolders());
  ::chmod(data.c_str(), 0755);
  EXPECT_EQ(OnlyMessage(), "Abbruch: Ordner \r" + data + "/QELDATA\rNICHT angelegt !");
}

TEST_F(DataFolders, LineDrawFontIsWrittenRewrittenAndRegistered) {
  const auto font = resources::ReadResource(resources::kLineDrawFont);
  ASSERT_TRUE(font);
  EXPECT_GT(font->size(), 10000u);
  EXPECT_EQ(font->substr(0, 4), std::string("\0\1\0\0", 4));  // a TrueType file

  // Without a data folder both do nothing.
  script::RefreshLineDrawFont();
  script::InstallLineDrawFont();

  ASSERT_TRUE(script::SetupDataFolders());
  const std::string file = data + "/QELDATA/DATASYS/linedraw.ttf";
  script::RefreshLineDrawFont();
  EXPECT_EQ(dir.Read("temp/user-data/korvana/QELDATA/DATASYS/linedraw.ttf"), *font);

  // A second start leaves the same file as it is (the file written anew
  // would be another one), rewrites a changed file, also one of the same
  // size; Install only writes a missing one.
  auto inode = [&] {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  const ino_t first = inode();
  script::RefreshLineDrawFont();
  EXPECT_EQ(inode(), first);
  for (const std::string& changed : {std::string("damaged"), std::string(font->size(), 'x')}) {
    dir.Write("temp/user-data/korvana/QELDATA/DATASYS/linedraw.ttf", changed);
    script::InstallLineDrawFont();
    EXPECT_EQ(dir.Read("temp/user-data/korvana/QELDATA/DATASYS/linedraw.ttf"), changed);
    script::RefreshLineDrawFont();
    EXPECT_EQ(dir.Read("temp/user-data/korvana/QELDATA/DATASYS/linedraw.ttf"), *font);
  }
  fs::remove(file);
  script::InstallLineDrawFont();
  EXPECT_EQ(dir.Read("temp/user-data/korvana/QELDATA/DATASYS/linedraw.ttf"), *font);

  // A link planted at the name is replaced by a file of our own, whatever
  // it points to; its target stays as it was.
  for (const std::string& target : {std::string("other"), *font}) {
    dir.Write("victim", target);
    for (auto step : {script::RefreshLineDrawFont, script::InstallLineDrawFont}) {
      fs::remove(file);
      fs::create_symlink(dir.Join("victim"), file);
      step();
      EXPECT_FALSE(fs::is_symlink(file));
      EXPECT_EQ(dir.Read("temp/user-data/korvana/QELDATA/DATASYS/linedraw.ttf"), *font);
      EXPECT_EQ(dir.Read("victim"), target);
    }
  }
  EXPECT_EQ(platform::ListFolder(data + "/QELDATA/DATASYS"), std::vector<std::string>{"linedraw.ttf"});

  // "MS LineDraw" now selects the bundled font, also for Qt's own lookup.
  QFont q(QStringLiteral("MS LineDraw"));
  EXPECT_EQ(QFontInfo(q).family().toStdString(), platform::LineDrawFamily());
  EXPECT_TRUE(QFontInfo(q).fixedPitch());
}

// --- The host window's creation ---

class HostWindow : public DataFolders {
 protected:
  void TearDown() override {
    platform::SetScreen(std::nullopt);
    DataFolders::TearDown();
  }
};

TEST_F(HostWindow, GraphicSizeFontAndDialogPlaceFollowTheScreen) {
  struct Case {
    int w, h, ppi;
    int graph;
    bool bold;
  } cases[] = {
      {1280, 1024, 96, 686, false},
      {1920, 1080, 96, 724, false},
      {1280, 800, 96, 536, true},
      {1024, 768, 96, 515, true},
  };
  for (const Case& c : cases) {
    platform::SetScreen(platform::ScreenInfo{c.w, c.h, c.ppi});
    delete script::Form2;
    script::Form2 = new script::TForm2(nullptr, true);
    EXPECT_FALSE(endCode);
    EXPECT_EQ(script::store.GraphSize, c.graph) << c.w << "x" << c.h;
    EXPECT_EQ(script::store.GraphW, c.graph);
    EXPECT_EQ(script::Form2->Image1.picture.size(), QSize(c.graph, c.graph));
    EXPECT_EQ(script::ShowPicture().size(), QSize(c.graph, c.graph));
    EXPECT_EQ(script::store.GraphFontBold, c.bold);
    EXPECT_EQ(script::Form2->Panel3.width, c.graph + 12);
    EXPECT_FALSE(script::Form2->Panel3.visible);
    EXPECT_EQ(script::store.DialogLeft, script::Form2->Panel3.left);
    EXPECT_EQ(script::store.DialogTop, 16 + c.graph + 12 + 5 * script::Form2->RichEdit3Top);
    EXPECT_LE(script::Form2->FontSize, 14);
    EXPECT_TRUE(fs::exists(data + "/QELDATA/DATASYS/linedraw.ttf"));
  }
  // 1024 x 768 at 96 per inch: scaled by 1 and then 110 / 96.
  EXPECT_EQ(script::Form2->BufferWidth, 861);
  EXPECT_EQ(script::store.DialogLeft, 646 + 9);
  EXPECT_EQ(script::Form2->Image1.canvas.font.name, "Arial");
  EXPECT_EQ(script::Form2->Image1.canvas.font.size, 12);
}

TEST_F(HostWindow, FontSizeShrinksAtHigherDensity) {
  platform::SetScreen(platform::ScreenInfo{1280, 1024, 120});
  script::Form2 = new script::TForm2(nullptr, true);
  EXPECT_EQ(script::store.GraphFontSize, 10);  // 12 at 120 pixels per inch
  EXPECT_EQ(script::store.GraphFontStd, 10);
  EXPECT_EQ(script::Form2->Image1.canvas.font.size, 12);  // a big screen adds 2
}

TEST_F(HostWindow, FailingSetupEndsBeforeTheLayout) {
  Config("W");
  script::Form2 = new script::TForm2(nullptr, true);
  EXPECT_TRUE(endCode);
  EXPECT_EQ(OnlyMessage(), " Abbruch:  Verzeichnis-Fehler 3");
  EXPECT_EQ(script::store.DialogTop, 0);
}

TEST(HostWindowMath, MulDivRoundsHalfAwayFromZeroGraphSizeHalfToEven) {
  EXPECT_EQ(script::MulDiv(751, 110, 96), 861);  // 860.5 rounds away from zero
  EXPECT_EQ(script::MulDiv(-751, 110, 96), -861);
  EXPECT_EQ(script::MulDiv(5, 1, 0), -1);
  EXPECT_EQ(script::GraphSizeFor(768), 515);
  EXPECT_EQ(script::GraphSizeFor(1024), 686);
  EXPECT_EQ(script::GraphSizeFor(1080), 724);
}

}  // namespace
