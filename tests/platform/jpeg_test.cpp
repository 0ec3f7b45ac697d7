#include "platform/jpeg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "platform/files.h"
#include "support/memory_limit.h"
#include "support/temp_dir.h"

namespace {

// A picture with a smooth gradient and a few hard edges.
QImage Gradient(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < w; ++x) {
      row[3 * x] = static_cast<uchar>(x * 255 / std::max(1, w - 1));
      row[3 * x + 1] = static_cast<uchar>(y * 255 / std::max(1, h - 1));
      row[3 * x + 2] = (x / 16 + y / 16) % 2 ? 200 : 40;
    }
  }
  return img;
}

int MaxChannelDifference(const QImage& a, const QImage& b, int cx, int cy) {
  const uchar* pa = a.constScanLine(cy) + 3 * cx;
  const uchar* pb = b.constScanLine(cy) + 3 * cx;
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(pa[i] - pb[i]));
  return d;
}

// Raw samples of a colour space libjpeg is given directly (grey: 1 byte per
// pixel; CMYK: 4 bytes, stored inverted as Adobe writers do).
std::string EncodeRaw(int w, int h, J_COLOR_SPACE space, int components, const std::vector<uchar>& samples,
                      bool progressive = false) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buf, &size);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  if (space == JCS_CMYK) cinfo.write_Adobe_marker = TRUE;
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uchar*>(samples.data()) + cinfo.next_scanline * w * components;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(buf), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buf);
  return out;
}

TEST(Jpeg, RoundTripAtQuality90KeepsSizeAndColours) {
  QImage src = Gradient(97, 61);  // sizes that are no multiple of the block size
  std::string err;
  std::optional<std::string> bytes = platform::EncodeJpeg(src, 90, &err);
  ASSERT_TRUE(bytes) << err;
  EXPECT_EQ(static_cast<uchar>((*bytes)[0]), 0xFF);
  EXPECT_EQ(static_cast<uchar>((*bytes)[1]), 0xD8);
  QImage back = platform::DecodeJpeg(*bytes, &err);
  ASSERT_FALSE(back.isNull()) << err;
  EXPECT_EQ(back.format(), QImage::Format_RGB888);
  EXPECT_EQ(back.size(), src.size());
  // Inside flat-ish regions a quality-90 picture stays within a few steps.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{4, 4}, {50, 30}, {90, 55}})
    EXPECT_LE(MaxChannelDifference(src, back, x, y), 24) << x << "," << y;
  EXPECT_EQ(platform::JpegSize(*bytes), QSize(97, 61));

  // A higher quality gives a larger file: the quality really reaches the encoder.
  EXPECT_LT(platform::EncodeJpeg(src, 30)->size(), bytes->size());
}

TEST(Jpeg, DecodingIsRepeatable) {
  const QImage src = Gradient(40, 30);
  const std::string bytes = *platform::EncodeJpeg(src, 90);
  std::string err;
  const QImage first = platform::DecodeJpeg(bytes, &err);
  ASSERT_FALSE(first.isNull()) << err;
  ASSERT_EQ(first.size(), src.size());
  for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {26, 24}})
    EXPECT_LE(MaxChannelDifference(src, first, x, y), 24) << x << "," << y;
  // Another picture in between leaves nothing behind for the next decode.
  const QImage other = platform::DecodeJpeg(*platform::EncodeJpeg(Gradient(17, 9), 50));
  ASSERT_EQ(other.size(), QSize(17, 9));
  const std::string copy(bytes.begin(), bytes.end());
  const QImage again = platform::DecodeJpeg(copy);
  EXPECT_EQ(again.format(), first.format());
  EXPECT_EQ(again, first);
}

TEST(Jpeg, BrokenInputGivesAnErrorText) {
  std::string good = *platform::EncodeJpeg(Gradient(64, 64), 90);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"png header", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0')},
      {"text", "this is no picture at all"},
      {"header only", good.substr(0, 20)},
      {"truncated in the data", good.substr(0, good.size() / 2)},
  };
  for (const Case& c : cases) {
    std::string err;
    QImage img = platform::DecodeJpeg(c.bytes, &err);
    EXPECT_TRUE(img.isNull()) << c.name;
    EXPECT_FALSE(err.empty()) << c.name;
  }
  std::string err;
  platform::DecodeJpeg(cases[1].bytes, &err);
  EXPECT_NE(err.find("Not a JPEG"), std::string::npos) << err;
  EXPECT_FALSE(platform::JpegSize("nothing"));
}

TEST(Jpeg, ProgressiveFilesDecodeAndTruncatedOnesFail) {
  const int w = 64, h = 48;
  std::vector<uchar> rgb(w * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uchar>((i * 37) % 251);
  const std::string file = EncodeRaw(w, h, JCS_RGB, 3, rgb, true);
  std::string err;
  EXPECT_EQ(platform::DecodeJpeg(file, &err).size(), QSize(w, h)) << err;
  // Cut inside the later scans: the first scans alone would show a blurred picture.
  for (size_t cut : {file.size() * 3 / 4, file.size() / 3}) {
    EXPECT_TRUE(platform::DecodeJpeg(file.substr(0, cut), &err).isNull()) << cut;
    EXPECT_FALSE(err.empty());
  }
}

TEST(Jpeg, GreyAndCmykFilesComeOutAsRgb) {
  const int w = 24, h = 16;
  std::vector<uchar> grey(w * h);
  for (int i = 0; i < w * h; ++i) grey[i] = static_cast<uchar>(i % w * 10);
  std::string err;
  QImage g = platform::DecodeJpeg(EncodeRaw(w, h, JCS_GRAYSCALE, 1, grey), &err);
  ASSERT_FALSE(g.isNull()) << err;
  EXPECT_EQ(g.format(), QImage::Format_RGB888);
  for (int x : {0, 11, 23}) {
    const uchar* p = g.constScanLine(8) + 3 * x;
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_NEAR(p[0], x * 10, 6);
  }

  // Pure red in inverted (Adobe) CMYK: C=0 M=255 Y=255 K=0 stored as 255-v.
  std::vector<uchar> cmyk(w * h * 4);
  for (int i = 0; i < w * h; ++i) {
    cmyk[4 * i + 0] = 255;
    cmyk[4 * i + 1] = 0;
    cmyk[4 * i + 2] = 0;
    cmyk[4 * i + 3] = 255;
  }
  QImage c = platform::DecodeJpeg(EncodeRaw(w, h, JCS_CMYK, 4, cmyk), &err);
  ASSERT_FALSE(c.isNull()) << err;
  const uchar* p = c.constScanLine(5) + 3 * 5;
  EXPECT_GE(p[0], 245);
  EXPECT_LE(p[1], 10);
  EXPECT_LE(p[2], 10);
}

TEST(Jpeg, SavingGoesThroughATemporaryFile) {
  testsupport::TempDir dir;
  const std::string path = dir.Join("bild.jpg");
  std::string err;
  ASSERT_TRUE(platform::SaveJpegFile(Gradient(30, 20), path, 90, &err)) << err;
  EXPECT_EQ(platform::DecodeJpegFile(path).size(), QSize(30, 20));
  EXPECT_TRUE(platform::ListFolder(dir.path()) == std::vector<std::string>{"bild.jpg"});

  // A picture that cannot be encoded leaves the file as it was.
  const std::string before = dir.Read("bild.jpg");
  EXPECT_FALSE(platform::SaveJpegFile(QImage(), path, 90, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(dir.Read("bild.jpg"), before);
  // A folder that does not exist: nothing written, an error.
  EXPECT_FALSE(platform::SaveJpegFile(Gradient(8, 8), dir.Join("nicht/da.jpg"), 90, &err));
}

TEST(Jpeg, CodecKeepsTheLastFileAndSavesWhatWasAssigned) {
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::SaveJpegFile(Gradient(32, 24), dir.Join("a.jpg"), 90));
  dir.Write("kaputt.jpg", "JFIF but not really");
  platform::JpegCodec codec;
  EXPECT_EQ(codec.compressionQuality, 90);
  ASSERT_TRUE(codec.LoadFromFile(dir.Join("a.jpg")));
  EXPECT_EQ(codec.Width(), 32);
  EXPECT_EQ(codec.Height(), 24);
  EXPECT_EQ(codec.FileName(), dir.Join("a.jpg"));

  EXPECT_FALSE(codec.LoadFromFile(dir.Join("kaputt.jpg")));
  EXPECT_TRUE(codec.Picture().isNull());
  EXPECT_FALSE(codec.Error().empty());
  EXPECT_FALSE(codec.LoadFromFile(dir.Join("fehlt.jpg")));

  QImage argb(10, 5, QImage::Format_ARGB32);
  argb.fill(Qt::blue);
  codec.Assign(argb);
  EXPECT_EQ(codec.Picture().format(), QImage::Format_RGB888);
  ASSERT_TRUE(codec.SaveToFile(dir.Join("b.jpg")));
  QImage b = platform::DecodeJpegFile(dir.Join("b.jpg"));
  ASSERT_EQ(b.size(), QSize(10, 5));
  EXPECT_GE(b.constScanLine(2)[3 * 4 + 2], 240);
}

TEST(Jpeg, ScaledDecodeTakesTheSmallestEighthsNotBelowTheShownSize) {
  struct Case {
    QSize natural, atLeast;
    int eighths;
  } cases[] = {
      {{4000, 3000}, {1420, 1060}, 3},  // 1500 x 1125
      {{4000, 3000}, {1500, 1125}, 3},
      {{4000, 3000}, {1501, 1125}, 4},
      {{4000, 3000}, {1500, 1126}, 4},
      {{801, 601}, {101, 76}, 1},       // sides rounded up: 101 x 76
      {{801, 601}, {101, 77}, 2},
      {{1281, 1024}, {1260, 1003}, 8},  // a shrink by 2 % needs every pixel
      {{800, 600}, {800, 600}, 8},      // natural size
      {{800, 600}, {1600, 1200}, 8},    // enlarged
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::JpegEighthsFor(c.natural, c.atLeast), c.eighths)
        << c.natural.width() << "x" << c.natural.height() << " for " << c.atLeast.width() << "x"
        << c.atLeast.height();

  const std::string bytes = *platform::EncodeJpeg(Gradient(300, 180), 95);
  const QImage full = platform::DecodeJpeg(bytes);
  for (int eighths : {1, 3, 5, 8}) {
    const QImage part = platform::DecodeJpegScaled(bytes, eighths);
    ASSERT_EQ(part.size(), QSize((300 * eighths + 7) / 8, (180 * eighths + 7) / 8)) << eighths;
    EXPECT_EQ(part.format(), QImage::Format_RGB888);
    // The same picture, only smaller: the gradient's middle matches the full one's.
    EXPECT_LE(MaxChannelDifference(part, full.scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                   part.width() / 2, part.height() / 2),
              12)
        << eighths;
  }
  EXPECT_TRUE(platform::DecodeJpegScaled("JFIF but not really", 3).isNull());
}

TEST(Jpeg, CodecDecodesAPictureShownSmallerOnlyAsFarAsNeeded) {
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::SaveJpegFile(Gradient(320, 240), dir.Join("a.jpg"), 90));
  platform::JpegCodec codec;
  QSize asked;
  ASSERT_TRUE(codec.LoadFromFile(dir.Join("a.jpg"), [&](QSize natural) {
    asked = natural;
    return QSize(100, 70);
  }));
  EXPECT_EQ(asked, QSize(320, 240));
  // 3/8: 120 x 90, the smallest not below 100 x 70.
  const QImage shown = codec.ShownPicture();
  EXPECT_EQ(shown.size(), QSize(120, 90));
  EXPECT_TRUE(codec.IsReduced(shown));
  EXPECT_EQ(codec.Width(), 320);
  EXPECT_EQ(codec.Height(), 240);
  EXPECT_EQ(codec.FileName(), dir.Join("a.jpg"));
  // The whole picture when it is asked for, decoded from the kept file.
  dir.Write("a.jpg", "overwritten meanwhile");
  EXPECT_EQ(codec.Picture().size(), QSize(320, 240));
  EXPECT_FALSE(codec.IsReduced(codec.Picture()));
  EXPECT_TRUE(codec.IsReduced(shown));  // still the stand-in for copies that hold it
  EXPECT_FALSE(codec.IsReduced(shown.copy()));

  // Shown at its natural size or larger: decoded whole as before.
  ASSERT_TRUE(platform::SaveJpegFile(Gradient(320, 240), dir.Join("b.jpg"), 90));
  ASSERT_TRUE(codec.LoadFromFile(dir.Join("b.jpg"), [](QSize n) { return n; }));
  EXPECT_EQ(codec.ShownPicture().size(), QSize(320, 240));
  EXPECT_FALSE(codec.IsReduced(codec.ShownPicture()));

  // A broken file fails with its reason either way; an assigned picture
  // replaces the reduced one and keeps the file name.
  dir.Write("kaputt.jpg", "JFIF but not really");
  EXPECT_FALSE(codec.LoadFromFile(dir.Join("kaputt.jpg"), [](QSize) { return QSize(1, 1); }));
  EXPECT_FALSE(codec.Error().empty());
  EXPECT_TRUE(codec.ShownPicture().isNull());
  ASSERT_TRUE(codec.LoadFromFile(dir.Join("b.jpg"), [](QSize) { return QSize(10, 10); }));
  ASSERT_TRUE(codec.IsReduced(codec.ShownPicture()));
  codec.Assign(Gradient(16, 8));
  EXPECT_EQ(codec.Width(), 16);
  EXPECT_FALSE(codec.IsReduced(codec.ShownPicture()));
  EXPECT_EQ(codec.FileName(), dir.Join("b.jpg"));
}

}  // namespace

namespace {

// A file of the given size whose bytes are head, then zeros the file system
// stores as a hole, so a gigabyte costs nothing on disk.
void WriteSparse(const std::string& path, const std::string& head, off_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(head.data(), 1, head.size(), f);
  std::fclose(f);
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

}  // namespace

TEST(Jpeg, LargeFilesCostOnlyWhatTheDecoderReads) {
  // Each once was read whole before decoding: a gigabyte under a limit of
  // 64 MB ended the program with an uncaught allocation failure.
  testsupport::TempDir dir;
  const auto small = platform::EncodeJpeg(Gradient(64, 48), 90);
  ASSERT_TRUE(small);
  WriteSparse(dir.Join("riesig.jpg"), "", 1LL << 30);
  WriteSparse(dir.Join("null.jpg"), "", 200LL << 20);
  WriteSparse(dir.Join("lang.jpg"), *small, 200LL << 20);
  struct Case {
    const char* name;
    bool ok;
    const char* error;
  };
  const Case cases[] = {
      {"riesig.jpg", false, "Picture file too large to show"},  // refused by its size
      {"null.jpg", false, nullptr},                             // not a JPEG: its first bytes tell
      {"lang.jpg", true, nullptr},                              // a picture followed by junk
  };
  for (const Case& c : cases) {
    for (const bool shownSmaller : {false, true}) {
      const testsupport::LimitedRun run = testsupport::RunWithMemoryLimit(64 << 20, [&] {
        platform::JpegCodec codec;
        const bool ok = shownSmaller ? codec.LoadFromFile(dir.Join(c.name), [](QSize n) { return n; })
                                     : codec.LoadFromFile(dir.Join(c.name));
        std::string error;
        const QImage plain = platform::DecodeJpegFile(dir.Join(c.name), &error);
        if (ok != c.ok || plain.isNull() == c.ok || error != codec.Error()) return false;
        if (c.error && codec.Error() != c.error) return false;
        return ok ? codec.Picture().size() == QSize(64, 48) : !codec.Error().empty();
      });
      EXPECT_TRUE(run.exited && run.code == 0) << c.name << " " << shownSmaller << ": " << run.Describe();
    }
  }
}
