// The copy of an EPS into the hot folder with the comment block: where the
// block goes, the title line, line ends of every kind, the DOS EPS header,
// and what stays in the folder when something fails.
#include "export/InsertPSComment.h"

#include "core/ErrorCodes.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Feeds EPS and PDF data through the functions that insert a comment block, first as strings in
// memory and then as files moved into a hot folder. The byte tests compare the whole output, so a
// line end that changes by accident shows up. The DOS EPS tests build a binary header by hand and
// read the moved sections back through it. The file tests share a fixture with a temporary EPS, an
// empty hot folder and a final name. They check the return code, what is in the hot folder, and
// that the temporary file is gone after success and failure alike.
const std::string kBlock = "%TavoroCommentVersion: 2.0\r%TavoroCommentEnd\r";

// The title line is rewritten with a CR at its end whatever the input used, while other lines keep
// their own ends. With CRLF input the header line is taken to end at its CR, so the block lands
// between that CR and its LF, and the LF then stands before the body. Without a line end after
// %%EndComments the block follows directly on the same line.
TEST(InsertPSComment, TheBlockFollowsTheHeaderAndTheTitleNamesTheDocument) {
    const struct {
        const char* name;
        std::string input, expected;
    } cases[] = {
        {"LF lines", "%!PS-Adobe-3.0 EPSF-3.0\n%%Title: tmp.eps\n%%BoundingBox: 0 0 1 1\n%%EndComments\nbody\n",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Title: Sign.ai\r%%BoundingBox: 0 0 1 1\n%%EndComments\n" + kBlock + "body\n"},
        {"CR lines", "%!PS-Adobe-3.0 EPSF-3.0\r%%Title: tmp.eps\r%%EndComments\rbody\r",
         "%!PS-Adobe-3.0 EPSF-3.0\r%%Title: Sign.ai\r%%EndComments\r" + kBlock + "body\r"},
        // The LF of a CRLF title line stays as a line of its own.
        {"CRLF lines", "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Title: tmp.eps\r\n%%EndComments\r\nbody\r\n",
         "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Title: Sign.ai\r\n%%EndComments\r" + kBlock + "\nbody\r\n"},
        {"no title line", "%!PS-Adobe-3.0\n%%EndComments\n", "%!PS-Adobe-3.0\n%%EndComments\n" + kBlock},
        {"a header line longer than 255 bytes", "%!PS\n%%X: " + std::string(600, 'x') + "\n%%EndComments\nb\n",
         "%!PS\n%%X: " + std::string(600, 'x') + "\n%%EndComments\n" + kBlock + "b\n"},
        {"the last line without a line end", "%!PS\n%%EndComments", "%!PS\n%%EndComments" + kBlock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        ASSERT_EQ(InsertPSCommentBytes(c.input, kBlock, "Sign.ai", out), kQVNoErr);
        EXPECT_EQ(out, c.expected);
    }
}

// Each line break in the name becomes one space, so a document name cannot start a new header
// line. The block is empty here to leave only the title to compare.
TEST(InsertPSComment, ATitleHoldsNoLineBreakAndAtMost127BytesOfWholeCharacters) {
    std::string out;
    ASSERT_EQ(InsertPSCommentBytes("%!PS\n%%Title: x\n%%EndComments\n", "", "a\rb\nc", out), kQVNoErr);
    EXPECT_EQ(out, "%!PS\n%%Title: a b c\r%%EndComments\n");
    // 126 ASCII bytes, then a two-byte character that would end at byte 128.
    const std::string name = std::string(126, 'n') + "\xC3\xA9";
    // 126 + 2 bytes would be 128, one over the limit. The whole character is dropped and 126 bytes
    // remain, because cutting at 127 would leave half of a UTF-8 sequence.
    ASSERT_EQ(InsertPSCommentBytes("%!PS\n%%Title: x\n%%EndComments\n", "", name.c_str(), out), kQVNoErr);
    EXPECT_EQ(out, "%!PS\n%%Title: " + std::string(126, 'n') + "\r%%EndComments\n");
}

// Without a %%EndComments line there is no place for the block, so the call fails instead of
// guessing one. The last input is longer than the 30 bytes of a DOS EPS header, so it is not
// refused merely for being short.
TEST(InsertPSComment, HeaderCommentsThatDoNotEndAreRefused) {
    std::string out;
    EXPECT_EQ(InsertPSCommentBytes("%!PS\n%%Title: x\n", kBlock, "d", out), kQVUnknownErr);
    EXPECT_EQ(InsertPSCommentBytes("", kBlock, "d", out), kQVUnknownErr);
    EXPECT_EQ(InsertPSCommentBytes("garbage that is no EPS at all, 32 bytes and more", kBlock, "d", out),
              kQVUnknownErr);
}

// Writes the lowest byte first, as the DOS EPS header needs on any machine: 30 becomes 1E 00 00
// 00.
std::string LE32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
// Starts at the highest byte and shifts down to the lowest. The cast to unsigned char keeps bytes
// from 0x80 up from being sign-extended into the rest of the value.
uint32_t ReadLE32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}
// The header is 4 marker bytes, six 32-bit fields and a 2-byte checksum, 30 in all. With 43 bytes
// of PostScript and 12 of TIFF, the sections start at 30 and 73, or with the preview first at 42
// (PostScript) and 30 (TIFF). An empty preview gets start 0, not an offset.
std::string DosEps(const std::string& ps, const std::string& tiff, bool previewFirst) {
    const uint32_t psStart = previewFirst ? 30 + static_cast<uint32_t>(tiff.size()) : 30;
    const uint32_t tiffStart = tiff.empty() ? 0 : previewFirst ? 30 : 30 + static_cast<uint32_t>(ps.size());
    std::string h = std::string("\xC5\xD0\xD3\xC6") + LE32(psStart) + LE32(static_cast<uint32_t>(ps.size())) + LE32(0) +
                    LE32(0) + LE32(tiffStart) + LE32(static_cast<uint32_t>(tiff.size())) + "\x12\x34";
    return previewFirst ? h + tiff + ps : h + ps + tiff;
}

TEST(InsertPSComment, ADosEpsKeepsItsHeaderWithTheSectionsMoved) {
    const std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\r%%EndComments\rbody\r";
    // The length is given explicitly because the fourth byte is a NUL, where a plain C string
    // would end.
    const std::string tiff("II*\0TIFFDATA", 12);
    const struct {
        const char* name;
        std::string tiff;
        bool previewFirst;
    } cases[] = {{"preview after the PostScript", tiff, false},
                 {"preview before the PostScript", tiff, true},
                 {"no preview", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = DosEps(ps, c.tiff, c.previewFirst);
        std::string out;
        ASSERT_EQ(InsertPSCommentBytes(in, kBlock, "d", out), kQVNoErr);
        ASSERT_EQ(out.size(), in.size() + kBlock.size());
        const uint32_t psStart = ReadLE32(out, 4), psLength = ReadLE32(out, 8);
        // The PostScript start holds in both orders, since only its length grows, here from 43 to
        // 88 with the 45-byte block. A preview behind it moves from 73 to 118, and one in front
        // stays at 30.
        EXPECT_EQ(psStart, ReadLE32(in, 4));
        EXPECT_EQ(out.substr(psStart, psLength), "%!PS-Adobe-3.0 EPSF-3.0\r%%EndComments\r" + kBlock + "body\r");
        const uint32_t tiffStart = ReadLE32(out, 20);
        if (c.tiff.empty()) {
            // A start of 0 means the section is absent. Adding the block's length to it would
            // point at a preview that does not exist.
            EXPECT_EQ(tiffStart, 0u) << "no preview stays no preview";
        } else {
            EXPECT_EQ(out.substr(tiffStart, ReadLE32(out, 24)), c.tiff);
        }
        EXPECT_EQ(ReadLE32(out, 12), 0u);
        // FF FF in the checksum field tells readers to ignore the checksum, which the test header
        // had set to other bytes. The casts matter where char is signed, as the byte would
        // otherwise compare as -1.
        EXPECT_EQ(static_cast<unsigned char>(out[28]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(out[29]), 0xFF);
    }
}

// A trailer is accepted when its %%EOF line ends in CR or CR LF, and it is written back with a CR
// alone. One ending in a bare LF is refused, and the output string then stays empty.
TEST(InsertPDFComment, TheBlockTakesThePlaceOfTheLastEofLine) {
    const struct {
        const char* name;
        std::string input;
        bool ok;
        std::string expected;
    } cases[] = {
        {"CR LF trailer", "%PDF-1.4\r\nxref\r\n%%EOF\r\n", true, "%PDF-1.4\r\nxref\r\n" + kBlock + "%%EOF\r"},
        {"CR trailer", "%PDF-1.4\rxref\r%%EOF\r", true, "%PDF-1.4\rxref\r" + kBlock + "%%EOF\r"},
        // An earlier update's trailer stays; only the last one moves.
        {"two trailers", "%PDF\n%%EOF\r\nupdate\n%%EOF\r\n", true, "%PDF\n%%EOF\r\nupdate\n" + kBlock + "%%EOF\r"},
        {"LF trailer", "%PDF-1.4\nxref\n%%EOF\n", false, ""},
        {"no trailer", "%PDF-1.4\nxref\n", false, ""},
        {"empty", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(InsertPDFCommentBytes(c.input, kBlock, out), c.ok ? kQVNoErr : kQVUnknownErr);
        EXPECT_EQ(out, c.expected);
    }
}

class InsertIntoFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(hot_);
        std::ofstream(temp_, std::ios::binary) << "%!PS\n%%EndComments\nbody\n";
    }
    trvtest::TempDir dir_;
    // These paths are built from the members above them, so the order of declaration has to stay
    // as it is.
    fs::path hot_ = dir_ / "hot";
    fs::path temp_ = dir_ / "1217093015123.tvrpps";
    fs::path final_ = hot_ / "HWB_PR_02_1217093015123.tvrpps";
};

// The count of one shows that no working file is left beside the final one in the hot folder.
TEST_F(InsertIntoFolder, TheFinalFileArrivesWholeAndTheTemporaryGoes) {
    ASSERT_EQ(InsertPSComment(temp_.c_str(), final_.c_str(), kBlock, "d"), kQVNoErr);
    EXPECT_EQ(trvtest::ReadFile(final_), "%!PS\n%%EndComments\n" + kBlock + "body\n");
    EXPECT_FALSE(fs::exists(temp_));
    EXPECT_EQ(std::distance(fs::directory_iterator(hot_), fs::directory_iterator()), 1);
}

// The temporary file is removed although the call fails, so a refused job leaves nothing behind
// for the caller to clean up.
TEST_F(InsertIntoFolder, AnotherJobsFileOfTheSameNameStays) {
    std::ofstream(final_) << "another job";
    EXPECT_EQ(InsertPSComment(temp_.c_str(), final_.c_str(), kBlock, "d"), kQVUnknownErr);
    EXPECT_EQ(trvtest::ReadFile(final_), "another job");
    EXPECT_FALSE(fs::exists(temp_));
}

// A link planted at the predictable name, pointing where no file is yet:
// neither followed nor replaced, for the EPS and for the PDF.
TEST_F(InsertIntoFolder, ALinkAtTheNameIsNeitherFollowedNorReplaced) {
    // The target folder exists, so a write that followed the link would succeed and leave a file
    // there. Without the folder the test would pass for the wrong reason.
    fs::create_directory(dir_ / "outside");
    const struct {
        const char* name;
        fs::path link;  // where the planted link points
        bool pdf;
    } cases[] = {
        {"eps, absolute link", dir_ / "outside" / "stolen", false},
        {"eps, relative link", "../outside/stolen", false},
        {"pdf, absolute link", dir_ / "outside" / "stolen", true},
        {"pdf, link to itself", final_.filename(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.link, final_);
        int32_t code = kQVNoErr;
        if (c.pdf) {
            std::ofstream(temp_, std::ios::binary) << "%PDF-1.4\r\n%%EOF\r\n";
            code = InsertPDFComment(temp_.c_str(), final_.c_str(), kBlock);
        } else {
            // Each case writes the temporary file anew because the previous call has removed it.
            std::ofstream(temp_, std::ios::binary) << "%!PS\n%%EndComments\nbody\n";
            code = InsertPSComment(temp_.c_str(), final_.c_str(), kBlock, "d");
        }
        EXPECT_EQ(code, kQVUnknownErr);
        EXPECT_TRUE(fs::is_symlink(final_));
        EXPECT_EQ(fs::read_symlink(final_), c.link);
        EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
        // The one entry is the link itself.
        EXPECT_EQ(std::distance(fs::directory_iterator(hot_), fs::directory_iterator()), 1);
        EXPECT_FALSE(fs::exists(temp_));
        fs::remove(final_);
    }
}

TEST_F(InsertIntoFolder, NothingHalfWrittenStaysInTheFolder) {
    // A full disk: the write fails part way.
    std::ofstream(temp_, std::ios::binary) << "%!PS\n%%EndComments\n" << std::string(8192, 'x');
    // The input is a little over 8192 bytes and the limit 4096, so the write begins and then
    // breaks off. The input was written in full before the limit applies.
    EXPECT_TRUE(trvtest::HoldsWithFileSizeLimit(
        4096, [&] { return InsertPSComment(temp_.c_str(), final_.c_str(), kBlock, "d") == kQVUnknownErr; }));
    EXPECT_TRUE(fs::is_empty(hot_));
    EXPECT_FALSE(fs::exists(temp_));
    // A temporary file that is no EPS.
    std::ofstream(temp_, std::ios::binary) << "%!PS\n";
    // This input has no %%EndComments line, so the call fails on the content and not on the disk.
    EXPECT_EQ(InsertPSComment(temp_.c_str(), final_.c_str(), kBlock, "d"), kQVUnknownErr);
    EXPECT_TRUE(fs::is_empty(hot_));
    EXPECT_FALSE(fs::exists(temp_));
    // A missing temporary file.
    EXPECT_EQ(InsertPSComment(temp_.c_str(), final_.c_str(), kBlock, "d"), kQVUnknownErr);
    EXPECT_TRUE(fs::is_empty(hot_));
}

}  // namespace

namespace {

TEST_F(InsertIntoFolder, APdfArrivesWholeOrNotAtAll) {
    const fs::path pdf = dir_ / "1217093015123.pdf", target = hot_ / "HWB_PR_01_1217093015123.tvrpdf";
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.4\r\n%%EOF\r\n";
    ASSERT_EQ(InsertPDFComment(pdf.c_str(), target.c_str(), kBlock), kQVNoErr);
    EXPECT_EQ(trvtest::ReadFile(target), "%PDF-1.4\r\n" + kBlock + "%%EOF\r");
    EXPECT_FALSE(fs::exists(pdf));
    // The same name again: the first job's file stays as it was.
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.7\r\n%%EOF\r\n";
    // The second job's version line differs (1.7 against 1.4), so the next check can tell which
    // job's bytes are in the folder.
    EXPECT_EQ(InsertPDFComment(pdf.c_str(), target.c_str(), kBlock), kQVUnknownErr);
    EXPECT_EQ(trvtest::ReadFile(target), "%PDF-1.4\r\n" + kBlock + "%%EOF\r");
    EXPECT_FALSE(fs::exists(pdf));
    // A trailer the workflow does not read: nothing in the folder, the temporary gone.
    fs::remove(target);
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.4\n%%EOF\n";
    EXPECT_EQ(InsertPDFComment(pdf.c_str(), target.c_str(), kBlock), kQVUnknownErr);
    EXPECT_TRUE(fs::is_empty(hot_));
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
