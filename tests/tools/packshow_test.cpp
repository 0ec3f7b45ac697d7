/*
 * Checks the archive writer byte by byte and then end to end. The first two tests pass entries
 * straight to BuildArchive and look at record positions, bodies and length limits; the last one
 * works on files in a temporary folder, first through PackShow and then through the pack-show
 * program. Int64At and TextAt decode fields without the writer's own helpers, so an encoding
 * mistake there cannot cancel itself out.
 */
#include "tools/packshow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "support/temp_dir.h"

namespace {

// Starts at the highest byte, b[at + 7], since the field is little-endian; the unsigned cast keeps
// a byte such as 0xE0 from being sign-extended.
std::int64_t Int64At(const std::string& b, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return static_cast<std::int64_t>(v);
}

std::string TextAt(const std::string& b, std::size_t at, std::size_t field) {
  std::size_t n = static_cast<unsigned char>(b[at]);
  return b.substr(at + 1, std::min(n, field));
}

TEST(PackShow, LayoutOfIndexAndBodies) {
  std::vector<tools::PackEntry> entries = {
      {"Titel1.jpg", "0,24", std::string("ignored")},
      {"bild1.jpg", "Der Hafen", std::string("JPEGDATA")},
      {"bild1.mp3", "", std::string("MP3")},
  };
  std::string a = tools::BuildArchive(entries);
  ASSERT_EQ(a.size(), tools::kArchiveIndexSize + 224 + 8 + 3);
  // Record 0: a title picture is only a placeholder; names are lower case.
  EXPECT_EQ(TextAt(a, 0, 32), "titel1.jpg");
  EXPECT_EQ(TextAt(a, 33, 184), "0,24");
  // A record has 1 + 32 name bytes and 1 + 184 description bytes, which puts the size at 218, the
  // offset at 226 and the next record at 234.
  EXPECT_EQ(Int64At(a, 218), 224);
  EXPECT_EQ(Int64At(a, 226), 672224);
  EXPECT_EQ(a.substr(672224, 224), std::string(1, '\xE0') + std::string(223, '1'));
  // Record 1 follows back to back, its body after the placeholder.
  EXPECT_EQ(TextAt(a, 234, 32), "bild1.jpg");
  EXPECT_EQ(Int64At(a, 234 + 226), 672224 + 224);
  EXPECT_EQ(a.substr(672224 + 224, 8), "JPEGDATA");
  // Free records carry "0", "0", 0, 0.
  std::size_t r3 = 3 * 234;
  EXPECT_EQ(TextAt(a, r3, 32), "0");
  EXPECT_EQ(TextAt(a, r3 + 33, 184), "0");
  EXPECT_EQ(Int64At(a, r3 + 218), 0);
}

TEST(PackShow, RejectsWhatDoesNotFit) {
  // 33 letters plus ".jpg" make 37 bytes, over the 32 of the name field; the accepted case below
  // has 28 + 4 = 32.
  EXPECT_THROW(tools::BuildArchive({{std::string(33, 'a') + ".jpg", "", std::string()}}),
               std::runtime_error);
  EXPECT_THROW(tools::BuildArchive({{"a.jpg", std::string(185, 'x'), std::string()}}),
               std::runtime_error);
  EXPECT_NO_THROW(tools::BuildArchive({{std::string(28, 'a') + ".jpg", std::string(184, 'x'), std::string()}}));
}

TEST(PackShow, ListFileAndCommandLine) {
  auto list = tools::ReadPackList("bild1.jpg; Der Hafen \r\n\r\nnotiz.txt\r\nfilm.wmv;Film;mit Ton\n");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "bild1.jpg");
  EXPECT_EQ(list[0].description, "Der Hafen");
  EXPECT_EQ(list[1].description, "");
  EXPECT_EQ(list[2].description, "Film;mit Ton");

  testsupport::TempDir dir;
  dir.Write("src/bild1.jpg", "J");
  dir.Write("list.txt", "bild1.jpg;Bild\r\nfehlt.jpg\r\n");
  std::string error;
  // The failure comes while the bodies are read, before show.rsd is opened.
  EXPECT_FALSE(tools::PackShow(dir.Join("src"), tools::ReadPackList(dir.Read("list.txt")),
                               dir.Join("show.rsd"), error));
  EXPECT_NE(error.find("fehlt.jpg"), std::string::npos);

  dir.Write("list.txt", "bild1.jpg;Bild\r\n");
  std::string cmd = std::string(PACK_SHOW_EXE) + " " + dir.Join("show.rsd") + " " + dir.Join("src") + " " +
                    dir.Join("list.txt");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string a = dir.Read("show.rsd");
  ASSERT_EQ(a.size(), tools::kArchiveIndexSize + 1);
  EXPECT_EQ(a.back(), 'J');
}

}  // namespace
