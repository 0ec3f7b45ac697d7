/*
 * Builds small show archives, unpacks them and checks what reaches the disk, the list file, the
 * sink and the dialogs. Most tests go the same way: an archive is written as show.rsd in one
 * temporary folder, Unpack() extracts it into SHOW in a second one, and the results are compared.
 * Archives come from BuildArchive where the layout is in order, and from EncodeIndex with
 * hand-made records where sizes, offsets or names are to be wrong. Settings and results both live
 * in the global show::showArchive, so it is reset around each fixture test and the paths are set
 * before unpacking. The last test decodes an index in memory and needs neither folder.
 */
#include "show/archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "tools/packshow.h"

namespace {

using tools::PackEntry;
using tools::RawRecord;

// A start folder holding the archive and an empty show folder beside it.
class ArchiveTest : public ::testing::Test {
 protected:
  // The reset has to come before the two paths, which live in the same global state. SHOW is only
  // named here, not created, so a test that needs something in it beforehand makes the folder
  // itself.
  void SetUp() override {
    show::ResetArchiveState();
    show::showArchive.ArchiveStartDir = start.path();
    show::showArchive.ShowFolder = target.Join("SHOW");
  }
  void TearDown() override { show::ResetArchiveState(); }

  void WriteArchive(const std::string& bytes) { start.Write("show.rsd", bytes); }
  std::string Shown(const std::string& name) const { return target.Join("SHOW/" + name); }
  bool Written(const std::string& name) const { return target.Exists("SHOW/" + name); }
  std::string Body(const std::string& name) const { return target.Read("SHOW/" + name); }
  std::string ListFile() const { return target.Read("SHOW/archiv.txt"); }

  // The guard routes dialogs to the scripted ones for the length of this call, so a message is
  // recorded instead of waiting for a user. The record is kept between calls: a test that unpacks
  // twice clears dialogs.shown in between.
  std::vector<std::string> Unpack() {
    platform::ScopedDialogs guard(dialogs);
    return show::UnpackShowArchiveTo(sink);
  }

  // Two separate folders, with SHOW one level below target. A name that climbs out of SHOW
  // therefore lands in target, where a test can look for it.
  testsupport::TempDir start, target;
  platform::ScriptedDialogs dialogs;
  show::VectorListSink sink;
};

// An entry can have a list line, a body or both. A std::nullopt body gives a line without a file
// (titel1.jpg), while the sound and the text with "#" as description give a file without a line.
TEST_F(ArchiveTest, ExampleShowListAndFiles) {
  WriteArchive(tools::BuildArchive({
      {"titel1.jpg", "0,24", std::nullopt},
      {"bild1.jpg", "Der Hafen", std::string("JPG-1")},
      {"bild1.mp3", "", std::string("MP3")},
      {"bild2.jpg", "", std::string("JPG-2")},
      {"hilfe.txt", "#", std::string("Hilfe")},
      {"film.wmv", "Film", std::string("WMV")},
  }));
  std::vector<std::string> lines = Unpack();
  EXPECT_EQ(show::showArchive.ArchiveIoError, 0);
  // A description follows the name after "; ". Without one the line is the bare name, as for
  // bild2.jpg, and each line ends in CR LF.
  EXPECT_EQ(ListFile(), "titel1.jpg; 0,24\r\nbild1.jpg; Der Hafen\r\nbild2.jpg\r\nfilm.wmv; Film\r\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"titel1.jpg; 0,24", "bild1.jpg; Der Hafen", "bild2.jpg",
                                             "film.wmv; Film"}));
  EXPECT_EQ(Body("bild1.jpg"), "JPG-1");
  EXPECT_EQ(Body("bild1.mp3"), "MP3");
  EXPECT_EQ(Body("bild2.jpg"), "JPG-2");
  EXPECT_EQ(Body("hilfe.txt"), "Hilfe");
  EXPECT_EQ(Body("film.wmv"), "WMV");
  EXPECT_FALSE(Written("titel1.jpg"));
  // The sink gets all six names in archive order, including those that have no line or no body.
  EXPECT_EQ(sink.items, (std::vector<std::string>{"titel1.jpg", "bild1.jpg", "bild1.mp3", "bild2.jpg",
                                                  "hilfe.txt", "film.wmv"}));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(show::showArchive.ShowTargetFolder, show::showArchive.ShowFolder);
}

// The line depends on name and description together: a "#" anywhere in the description hides a
// picture, and sound gets no line even when described. A text such as notiz.txt gets one, but
// titel.txt and titel_a.rtf do not, although the picture titel3.jpg does.
TEST_F(ArchiveTest, WhatBecomesAPageLine) {
  WriteArchive(tools::BuildArchive({
      {"0intro.jpg", "", std::string("I")},
      {"geheim.jpg", "Bild #2", std::string("G")},
      {"backgraph.jpg", "Leer", std::nullopt},
      {"titel3.jpg", "1,20", std::nullopt},
      {"musik.mp3", "Musik", std::string("M")},
      {"notiz.txt", "", std::string("N")},
      {"titel.txt", "", std::string("#1\r\nT\r\n#")},
      {"titel_a.rtf", "", std::string("R")},
      {"folie.pdf", "Folie", std::string("P")},
      {"clip.mp4", "", std::string("V")},
  }));
  Unpack();
  EXPECT_EQ(ListFile(),
            "0intro.jpg\r\nbackgraph.jpg; Leer\r\ntitel3.jpg; 1,20\r\nnotiz.txt\r\nfolie.pdf; Folie\r\n"
            "clip.mp4\r\n");
  for (const char* f : {"0intro.jpg", "geheim.jpg", "musik.mp3", "notiz.txt", "titel.txt", "titel_a.rtf",
                        "folie.pdf", "clip.mp4"})
    EXPECT_TRUE(Written(f)) << f;
  EXPECT_FALSE(Written("backgraph.jpg"));
  EXPECT_FALSE(Written("titel3.jpg"));
  // The picture with "#" is an entry of the lists, only without a line.
  EXPECT_EQ(show::showArchive.ArchiveEntryCount, 7);
  // Entries count from 1 and slot 0 stays empty, so geheim.jpg, the second record, is found at
  // index 2.
  EXPECT_EQ(show::showArchive.ArchiveNames[0], "");
  EXPECT_EQ(show::showArchive.ArchiveNames[2], "geheim.jpg");
}

// An archive with no entries still carries its index and is a valid one. The error flag stays 0,
// which tells this result from the equally empty one of a missing archive.
TEST_F(ArchiveTest, EmptyArchiveGivesEmptyList) {
  WriteArchive(tools::BuildArchive({}));
  EXPECT_TRUE(Unpack().empty());
  EXPECT_EQ(show::showArchive.ArchiveIoError, 0);
  EXPECT_EQ(ListFile(), "");
}

// No archive is written here. The failure shows in four ways: flag 1, one message with the full
// path, a hidden sink and no list file.
TEST_F(ArchiveTest, MissingArchive) {
  std::vector<std::string> lines = Unpack();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(show::showArchive.ArchiveIoError, 1);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0], "Datei \"" + start.Join("show.rsd") + "\" nicht gefunden !");
  EXPECT_TRUE(sink.hidden);
  EXPECT_FALSE(Written("archiv.txt"));
}

// The cut drops the body and the last byte of the index. Unlike a missing archive, this sets the
// flag without any message.
TEST_F(ArchiveTest, IndexOneByteShort) {
  std::string a = tools::BuildArchive({{"bild1.jpg", "", std::string("X")}});
  WriteArchive(a.substr(0, tools::kArchiveIndexSize - 1));
  Unpack();
  EXPECT_EQ(show::showArchive.ArchiveIoError, 1);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(sink.hidden);
  EXPECT_FALSE(Written("archiv.txt"));
  EXPECT_FALSE(Written("bild1.jpg"));
}

// 262144 bytes are 256 KiB. The bodies are exactly that long, one byte longer so that a single
// byte is left over after a full block, and empty.
TEST_F(ArchiveTest, BodiesAroundTheCopyBlock) {
  std::string exact(262144, '\0'), more(262145, '\0');
  // The cast keeps the low eight bits: i = 36 gives 255 and i = 37 gives 262, stored as 6.
  // Neighbouring bytes differ, so a copy shifted by one byte would not compare equal, and the
  // other factor keeps the two bodies distinct.
  for (std::size_t i = 0; i < more.size(); ++i) more[i] = static_cast<char>(i * 7 + 3);
  for (std::size_t i = 0; i < exact.size(); ++i) exact[i] = static_cast<char>(i * 13 + 1);
  WriteArchive(tools::BuildArchive({{"a.jpg", "", exact}, {"b.jpg", "", more}, {"c.jpg", "", std::string()}}));
  Unpack();
  EXPECT_EQ(show::showArchive.ArchiveIoError, 0);
  EXPECT_EQ(Body("a.jpg"), exact);
  EXPECT_EQ(Body("b.jpg"), more);
  // A body of length zero still creates its file, whereas an entry with no body (std::nullopt)
  // creates none.
  EXPECT_TRUE(Written("c.jpg"));
  EXPECT_EQ(Body("c.jpg"), "");
}

// All the named records point at the same four valid bytes, so the name alone decides which one is
// extracted.
TEST_F(ArchiveTest, NamesThatAreNoPlainFileNames) {
  std::string body = "BODY";
  std::vector<RawRecord> records;
  std::int64_t offset = tools::kArchiveIndexSize;
  // The explicit length 9 keeps the NUL inside the last odd name. A plain literal would end there
  // and yield the ordinary name a.jpg.
  const std::vector<std::string> names = {"..\\x.jpg", "../y.jpg", "sub/z.jpg", "c:w.jpg", "..", ".",
                                          std::string("a.jpg\0.sh", 9), "ok.jpg"};
  for (const std::string& n : names) records.push_back({n, "", 4, offset});
  // The empty record must be skipped without ending the scan, since ok.jpg stands after it and is
  // still expected.
  records.insert(records.begin() + 2, RawRecord{"", "", 0, 0});  // an empty name between used ones
  WriteArchive(tools::EncodeIndex(records) + body);
  Unpack();
  EXPECT_EQ(sink.items, std::vector<std::string>{"ok.jpg"});
  EXPECT_EQ(ListFile(), "ok.jpg\r\n");
  EXPECT_EQ(Body("ok.jpg"), body);
  EXPECT_FALSE(target.Exists("x.jpg"));
  EXPECT_FALSE(target.Exists("y.jpg"));
  EXPECT_FALSE(Written("a.jpg"));
  EXPECT_FALSE(start.Exists("x.jpg"));
}

// The reserved names are recognised whatever their case: AVERZ.STM and Archiv.txt are refused
// although the program's own files are spelled in small letters. Refused entries reach neither the
// list nor the sink.
TEST_F(ArchiveTest, TheProgramsOwnFilesAreNeverReplaced) {
  // A damaged folder file carried in would hit every later start.
  std::filesystem::create_directories(target.Join("SHOW"));
  // The content has NUL bytes in it, so its length is given: 4 bytes and the 5 of "/home" make 9.
  target.Write("SHOW/averz.stm", std::string("\x05\0\0\0/home", 9));
  WriteArchive(tools::BuildArchive({
      {"AVERZ.STM", "", std::string("\xFF\xFF\xFF\x7F")},
      {"Archiv.txt", "", std::string("fremd.jpg")},
      {"bild1.jpg", "", std::string("JPG")},
  }));
  EXPECT_EQ(Unpack(), std::vector<std::string>{"bild1.jpg"});
  EXPECT_EQ(Body("averz.stm"), std::string("\x05\0\0\0/home", 9));
  EXPECT_EQ(ListFile(), "bild1.jpg\r\n");
  // Where the file system tells case apart, an extracted AVERZ.STM would stand beside averz.stm
  // and leave it unchanged, so the other spelling is looked for as well.
  EXPECT_FALSE(Written("AVERZ.STM"));
  EXPECT_FALSE(Written("Archiv.txt"));
  EXPECT_EQ(sink.items, std::vector<std::string>{"bild1.jpg"});
}

TEST_F(ArchiveTest, OverlongLengthBytesCountAsTheField) {
  std::string name32 = "abcdefghijklmnopqrstuvwxyz01.jpg";  // 32 characters
  std::string desc(184, 'd');
  // The length bytes claim 200 and 255 characters, more than the 32 and 184 that the fields hold.
  // The reader has to limit them to the field widths, or it would read beyond the text.
  RawRecord r{name32 + "IGNORED", desc + "IGNORED", 3, static_cast<std::int64_t>(tools::kArchiveIndexSize), 200, 255};
  // EncodeRecord cuts the texts to their fields but keeps the length bytes.
  WriteArchive(tools::EncodeIndex({r}) + "abc");
  Unpack();
  EXPECT_EQ(show::showArchive.ArchiveIoError, 0);
  EXPECT_EQ(ListFile(), name32 + "; " + desc + "\r\n");
  EXPECT_EQ(Body(name32), "abc");
}

// The second record fails, and the third has the same valid range as the first. That drei.jpg is
// missing from both list and folder therefore shows that the loop stopped, not that its body was
// bad.
TEST_F(ArchiveTest, BodyThatCannotBeCopiedStopsTheCopying) {
  std::string bodies = "AAAA";
  std::int64_t end = tools::kArchiveIndexSize + 4;
  WriteArchive(tools::EncodeIndex({
                   {"eins.jpg", "Eins", 4, static_cast<std::int64_t>(tools::kArchiveIndexSize)},
                   {"zwei.jpg", "Zwei", 10, end + 100},  // past the end of the file
                   {"drei.jpg", "Drei", 4, static_cast<std::int64_t>(tools::kArchiveIndexSize)},
               }) +
               bodies);
  std::vector<std::string> lines = Unpack();
  // A failed body is no archive error: the flag stays 0 and the lines found so far are returned.
  // The failure is reported by ArchiveFailedFiles and one message instead.
  EXPECT_EQ(show::showArchive.ArchiveIoError, 0);
  // The failing record's entry is kept; the show starts with what was found.
  EXPECT_EQ(lines, (std::vector<std::string>{"eins.jpg; Eins", "zwei.jpg; Zwei"}));
  EXPECT_EQ(Body("eins.jpg"), "AAAA");
  EXPECT_FALSE(Written("zwei.jpg"));
  EXPECT_FALSE(Written("drei.jpg"));
  EXPECT_EQ(show::showArchive.ArchiveFailedFiles, std::vector<std::string>{"zwei.jpg"});
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_NE(dialogs.Messages()[0].find("\"zwei.jpg\""), std::string::npos);
  EXPECT_TRUE(sink.hidden);
}

// The record promises 100 bytes but only 40 follow the index. The copy starts and comes up short,
// so the partial file must go, while the list line stays.
TEST_F(ArchiveTest, BodyRunningPastTheEndLeavesNoHalfFile) {
  WriteArchive(tools::EncodeIndex({{"kurz.jpg", "", 100, static_cast<std::int64_t>(tools::kArchiveIndexSize)}}) +
               std::string(40, 'x'));
  Unpack();
  EXPECT_FALSE(Written("kurz.jpg"));
  EXPECT_EQ(ListFile(), "kurz.jpg\r\n");
}

TEST_F(ArchiveTest, OnlyTheLowOffsetBitsCount) {
  // The high half of the offset is 5 and the low 32 bits equal the index size, which is where
  // "HHH" begins. A reader using all 64 bits would look more than 20 GiB past the end.
  std::int64_t offset = (std::int64_t{5} << 32) + static_cast<std::int64_t>(tools::kArchiveIndexSize);
  WriteArchive(tools::EncodeIndex({{"hoch.jpg", "", 3, offset}}) + "HHH");
  Unpack();
  EXPECT_EQ(Body("hoch.jpg"), "HHH");
}

TEST_F(ArchiveTest, ControlCharactersInDescriptionsAddNoLines) {
  WriteArchive(tools::BuildArchive({{"a.jpg", "Zeile 1\r\nbild9.jpg;x\tT", std::string("A")}}));
  Unpack();
  // CR, LF and tab each become one blank, hence two blanks after "Zeile 1". With the line break
  // kept, bild9.jpg would turn into a page of its own.
  EXPECT_EQ(ListFile(), "a.jpg; Zeile 1  bild9.jpg;x T\r\n");
}

TEST_F(ArchiveTest, ExtractedFilesAreNotExecutable) {
  WriteArchive(tools::BuildArchive({{"run.txt", "", std::string("#!/bin/sh\n")}}));
  Unpack();
  struct stat st {};
  // st starts zeroed and would pass the mode check even if stat failed, so a failure has to end
  // the test here.
  ASSERT_EQ(::stat(Shown("run.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0u);
}

// The name holds both ".mp4" and ".txt" and each rule adds its own entry, so one record gives two
// equal lines.
TEST_F(ArchiveTest, NameMatchingTwoRulesIsTwoEntries) {
  WriteArchive(tools::BuildArchive({{"clip.mp4.txt", "Text", std::string("T")}}));
  Unpack();
  EXPECT_EQ(show::showArchive.ArchiveEntryCount, 2);
  EXPECT_EQ(ListFile(), "clip.mp4.txt; Text\r\nclip.mp4.txt; Text\r\n");
}

TEST_F(ArchiveTest, ShowListThatCannotBeCreatedCancels) {
  WriteArchive(tools::BuildArchive({{"a.jpg", "", std::string("A")}}));
  // A folder in the place of the list file.
  ASSERT_EQ(::mkdir(target.Join("SHOW").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(Shown("archiv.txt").c_str(), 0700), 0);
  EXPECT_TRUE(Unpack().empty());
  EXPECT_EQ(show::showArchive.ArchiveIoError, 1);
}

// Links planted in the show folder, and the show folder itself as a link:
// the unpacking writes nothing outside it.
TEST_F(ArchiveTest, NothingIsWrittenThroughALink) {
  testsupport::TempDir outside;
  WriteArchive(tools::BuildArchive({{"bild1.jpg", "Eins", std::string("JPG-1")},
                                    {"bild2.jpg", "", std::string("JPG-2")}}));
  const std::vector<std::string> names = {"archiv.txt", "bild1.jpg", "bild2.jpg"};
  struct Case {
    const char* what;
    std::vector<const char*> links;  // in the show folder, each to a file outside
    bool folderIsLink;
  };
  const Case cases[] = {
      {"links at the show list, its old temporary name and an extracted name",
       {"archiv.txt", "archiv.txt.tmp~", "bild1.jpg"}, false},
      {"the show folder a link to another folder", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all deletes a link itself and not what it points to. Both folders are rebuilt so that
    // each case starts with brief.txt alone outside.
    std::filesystem::remove_all(target.Join("SHOW"));
    std::filesystem::remove_all(outside.path());
    std::filesystem::create_directory(outside.path());
    outside.Write("brief.txt", "privat");
    if (c.folderIsLink) {
      std::filesystem::create_directory_symlink(outside.path(), target.Join("SHOW"));
    } else {
      std::filesystem::create_directory(target.Join("SHOW"));
      // The links lead to an existing file, so opening one of these names for writing in the
      // ordinary way would overwrite brief.txt.
      for (const char* l : c.links) std::filesystem::create_symlink(outside.Join("brief.txt"), Shown(l));
    }
    std::vector<std::string> lines = Unpack();
    EXPECT_EQ(show::showArchive.ArchiveIoError, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"bild1.jpg; Eins", "bild2.jpg"}));
    EXPECT_EQ(outside.Read("brief.txt"), "privat");
    // The content check above notices a write through a file link. This listing notices new files
    // that came through the folder link.
    EXPECT_EQ(platform::ListFolder(outside.path()), std::vector<std::string>{"brief.txt"});
    EXPECT_FALSE(std::filesystem::is_symlink(target.Join("SHOW")));
    // Reading follows links, so the body checks below would pass on a link too. Each name is
    // tested for being a real file first.
    for (const std::string& n : names) EXPECT_FALSE(std::filesystem::is_symlink(Shown(n))) << n;
    EXPECT_EQ(Body("bild1.jpg"), "JPG-1");
    EXPECT_EQ(ListFile(), "bild1.jpg; Eins\r\nbild2.jpg\r\n");
    // No temporary file stays; a link at an old name goes with the earlier
    // show's files, its target untouched.
    std::vector<std::string> left = platform::ListFolder(target.Join("SHOW"));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, names);
  }
}

// Offsets reach 2 GiB at most: a larger archive is refused with a message
// instead of a show that lacks what lies beyond.
TEST_F(ArchiveTest, ArchiveOver2GiBIsRefused) {
  WriteArchive(tools::BuildArchive({{"bild1.jpg", "Eins", std::string("JPG-1")}}));
  // Growing the file with truncate leaves index and body at the front intact and adds zeros behind
  // them, so the size is the only reason to refuse it. The limit is 2147483648 bytes.
  ASSERT_EQ(::truncate(start.Join("show.rsd").c_str(), off_t{1} << 31), 0);
  EXPECT_TRUE(Unpack().empty());
  EXPECT_EQ(show::showArchive.ArchiveIoError, 1);
  EXPECT_FALSE(Written("bild1.jpg"));
  EXPECT_FALSE(Written("archiv.txt"));
  EXPECT_TRUE(sink.hidden);
  // The text is Latin-1. The literal is split after \xDF because the following "e" is a hex digit
  // and would be taken into the escape.
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Datei \"" + start.Join("show.rsd") +
                                                         "\" ist gr\xF6\xDF" "er als 2 GB und kann nicht entpackt werden !"});
  // One byte less is read.
  ASSERT_EQ(::truncate(start.Join("show.rsd").c_str(), (off_t{1} << 31) - 1), 0);
  dialogs.shown.clear();
  EXPECT_EQ(Unpack(), std::vector<std::string>{"bild1.jpg; Eins"});
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ArchiveIndex, RecordBeyondTheAreaReadsAsZero) {
  // Every record carries a nonzero size and offset, so a zero in the decoded result cannot come
  // from one of them.
  std::vector<RawRecord> records(tools::kArchiveMaxEntries, RawRecord{"x.jpg", "d", 1, 2});
  std::string index = tools::EncodeIndex(records);
  std::vector<show::ArchiveRecord> r = show::DecodeIndex(index);
  // A wrong size has to end the test here, because the checks below index up to 2873.
  ASSERT_EQ(r.size(), 3001u);
  EXPECT_EQ(r[2871].name, "x.jpg");
  EXPECT_EQ(r[2871].size, 1);
  EXPECT_EQ(r[2871].offset, 2);
  EXPECT_EQ(r[2872].name, "0");  // the cut record keeps its texts
  EXPECT_EQ(r[2872].size, 0);
  EXPECT_EQ(r[2873].name, "");
}

}  // namespace
