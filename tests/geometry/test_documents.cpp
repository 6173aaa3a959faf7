// Documents of the data access: indices, activation, rectangles, versions.
#include "GeoTestSupport.h"

namespace {
using geotest::Code;

// Documents live in the library rather than in the fixture, so they are deleted both before and
// after a test. The index checks rely on this: numbering starts at 0 only from an empty list.
class Documents : public ::testing::Test {
  protected:
    void SetUp() override { ZrGiDeleteAllDocuments(); }
    void TearDown() override { ZrGiDeleteAllDocuments(); }
    int16_t Active() {
        // -1 is a real answer, meaning no active document, so the start value is -99 to show a
        // call that succeeds without writing.
        int16_t index = -99;
        EXPECT_EQ(ZrGiGetActiveDocumentIndex(&index), 0u);
        return index;
    }
};

TEST_F(Documents, ModeOtherThanZeroCreatesNothing) {
    // The 7 must survive: a refused creation leaves the caller's index alone.
    int16_t index = 7;
    EXPECT_EQ(ZrGiCreateDocument(1, &index), Code(2, 28));
    EXPECT_EQ(index, 7);
    EXPECT_EQ(Active(), -1);
}

TEST_F(Documents, IndicesAreNeverReusedUntilAllAreDeleted) {
    int16_t index = -1;
    for (int16_t expected = 0; expected < 3; ++expected) {
        ASSERT_EQ(ZrGiCreateDocument(0, &index), 0u);
        EXPECT_EQ(index, expected);
    }
    EXPECT_EQ(Active(), 2);
    // Deleting the active document makes a remaining one active, here 2, then 1, then 0.
    ZrGiDeleteActiveDocument();
    EXPECT_EQ(Active(), 1);
    ZrGiDeleteActiveDocument();
    EXPECT_EQ(Active(), 0);
    // Only document 0 is left, yet the new one gets 3, because the numbers of the deleted
    // documents 1 and 2 stay used up.
    ASSERT_EQ(ZrGiCreateDocument(0, &index), 0u);
    EXPECT_EQ(index, 3);
    // A refused activation keeps the current document, so 3 is still active afterwards.
    EXPECT_EQ(ZrGiSetActiveDocument(2), Code(9, 29));
    EXPECT_EQ(Active(), 3);
    EXPECT_EQ(ZrGiSetActiveDocument(0), 0u);
    EXPECT_EQ(Active(), 0);
    for (int16_t bad : {-1, 4, 100}) EXPECT_EQ(ZrGiSetActiveDocument(bad), Code(9, 29)) << bad;

    ZrGiDeleteAllDocuments();
    EXPECT_EQ(Active(), -1);
    ZrGiDeleteActiveDocument();  // nothing active: nothing happens
    ASSERT_EQ(ZrGiCreateDocument(0, &index), 0u);
    EXPECT_EQ(index, 0);
}

TEST_F(Documents, RectanglesNeedAnActiveDocument) {
    ZRRECT r{1, 2, 3, 4};
    EXPECT_EQ(ZrGiSetDocBoundingBox(&r), Code(9, 29));
    EXPECT_EQ(ZrGiGetDocBoundBox(&r), Code(9, 29));
    int16_t index = -1, count = 5;
    // Unlike the rectangle calls, counting layers without a document succeeds and writes 0 over
    // the 5.
    EXPECT_EQ(ZrGiGetLayerCount(&count), 0u);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(ZrGiCreateDocument(0, &index), 0u);
    EXPECT_EQ(ZrGiSetDocBoundingBox(&r), 0u);
    ZRRECT back{};
    EXPECT_EQ(ZrGiGetDocBoundBox(&back), 0u);
    EXPECT_EQ(back, r);
}

TEST_F(Documents, ArtCommandsNeedADocumentWithALayer) {
    void* art = nullptr;
    EXPECT_EQ(ZrGiCreateArt(4, 0, nullptr, &art), Code(9, 29));
    int16_t index = -1;
    ASSERT_EQ(ZrGiCreateDocument(0, &index), 0u);
    EXPECT_EQ(ZrGiCreateArt(4, 9, nullptr, &art), Code(3, 6));
    EXPECT_EQ(art, nullptr);
    void* layer = nullptr;
    ASSERT_EQ(ZrGiCreateLayer(1, nullptr, &layer), 0u);
    ASSERT_EQ(ZrGiCreateArt(4, 9, nullptr, &art), 0u);
    ASSERT_NE(art, nullptr);
    // The source path is still valid in the first document, so the refusals below come from the
    // active document having no layer.
    ZrGiCreateDocument(0, &index);  // a second, empty document becomes active
    void* copy = nullptr;
    EXPECT_EQ(ZrGiCopyPath(art, 9, nullptr, &copy), Code(5, 6));
    EXPECT_EQ(ZrGiCopyArt(4, 9, nullptr, art, &copy), Code(3, 6));
    EXPECT_EQ(copy, nullptr);
}

TEST(Version, LibraryAndUsedVersions) {
    // The revision starts at 9 because the expected value is 0, which an unwritten variable would
    // otherwise match.
    int16_t major = 0, minor = 0, revision = 9;
    ZrGiGetLibVersion(&major, &minor, &revision);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 3);
    EXPECT_EQ(revision, 0);
}

}  // namespace
