// Reading the settings from the host's preference store: factory values when
// nothing is stored, mistyped values, values of older versions and their keys.
#include "core/Preferences.h"

#include "core/Globals.h"
#include "core/HostSuites.h"
#include "support/TempDir.h"

#include "AIPreference.h"
#include "ArtHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// Gives each test its own host, preference store and settings block. SetUp points the globals
// sAIPreference and g at them, a test stores values through the host, and GetPreference then reads
// them into the block behind g. Tests that need a second program start call Restart, which
// replaces host and block but keeps the preference file.
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<arthost::Host>();
        // The suite comes from the host, so this pointer must not be used once that host is gone;
        // TearDown and Restart clear it first.
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        ASSERT_NE(sAIPreference, nullptr);
        block_ = std::make_unique<Globals>();
        InitGlobal(*block_);
        saved_ = g;
        g = block_.get();
    }
    // Runs before the members are destroyed, so neither global is left pointing into a host or
    // block that is about to go.
    void TearDown() override {
        sAIPreference = nullptr;
        g = saved_;
    }
    // The text carries the type: quotes make a string, true or false a boolean, a bare number an
    // integer or a real. The ASSERT ends this helper only; the calling test goes on.
    void Store(const char* key, const std::string& text) {
        ASSERT_EQ(host_->putPreferenceFromText(kPreferenceSection, key, text), kNoErr) << key;
    }
    // A new host over the same preference file and a fresh settings block.
    void Restart() {
        sAIPreference = nullptr;
        // Ends the old host before the new one is built. Assigning the new host directly would
        // construct it while the old one still lives on the same file.
        host_.reset();
        host_ = std::make_unique<arthost::Host>();
        sAIPreference = host_->suiteAs<AIPreferenceSuite>(kAIPreferenceSuite, kAIPreferenceSuiteVersion);
        ASSERT_NE(sAIPreference, nullptr);
        // The assignment frees the block g still points to, so nothing may read g until it is set
        // again below. saved_ stays untouched, and TearDown still restores the original pointer.
        block_ = std::make_unique<Globals>();
        InitGlobal(*block_);
        g = block_.get();
    }
    // Searches the write log of the current host, so after Restart it tells about the new host
    // alone.
    bool Removed(const std::string& key) const {
        for (const auto& w : host_->preferenceWrites())
            if (w.op == "remove" && w.key == key) return true;
        return false;
    }

    // Must stay the first member: it is constructed before the host and destroyed after it, so the
    // temporary home outlasts every use by the host.
    trvtest::TempHome home_;
    std::unique_ptr<arthost::Host> host_;
    std::unique_ptr<Globals> block_;
    Globals* saved_ = nullptr;
};

TEST_F(PreferencesTest, NothingStoredKeepsFactoryValues) {
    GetPreference();
    // A second block with factory values, never passed to GetPreference, serves as the reference.
    auto fresh = std::make_unique<Globals>();
    InitGlobal(*fresh);
    EXPECT_STREQ(g->Plotter, fresh->Plotter);
    EXPECT_STREQ(g->Baudrate, "9600bps");
    EXPECT_STREQ(g->Command, "<ZRL-IIc>");
    EXPECT_EQ(g->PlotSpeed, 30);
    EXPECT_FLOAT_EQ(g->PlotOffset, 0.3f);
    EXPECT_EQ(g->Tombo.TomboShape, 1);
    EXPECT_TRUE(g->OnlineInfoCheck);
    EXPECT_EQ(g->ShadowColor.red, 32768);
    EXPECT_EQ(std::memcmp(g->Tombo.TomboPastPatternID, fresh->Tombo.TomboPastPatternID,
                          sizeof fresh->Tombo.TomboPastPatternID),
              0);
    // Reading must not write defaults back into the store.
    for (const auto& w : host_->preferenceWrites()) EXPECT_NE(w.op, "put") << w.key;
}

// One stored value and the check on the block after reading. The check gets the whole block, so it
// can look at more than one field.
struct StoredCase {
    const char* key;
    const char* stored;  // as arthost --pref takes it
    std::function<bool(const Globals&)> check;
};

TEST_F(PreferencesTest, MistypedValuesReadAsTheirDefault) {
    // Each value has the wrong type for its field, and the check expects the factory value. 2.5 is
    // not rounded for an integer, 5 does not count as true, and 19200 without quotes is not text.
    // 3000000000 is a whole number but exceeds the 32-bit maximum of 2147483647, so it also falls
    // back.
    const StoredCase cases[] = {
        {"PortType", "\"two\"", [](const Globals& b) { return b.PortType == 0; }},
        {"PlotSpeed", "2.5", [](const Globals& b) { return b.PlotSpeed == 30; }},
        {"Setup", "5", [](const Globals& b) { return b.Setup == false; }},
        {"OnlineInfoCheck", "\"no\"", [](const Globals& b) { return b.OnlineInfoCheck; }},
        {"InitSheetWidth", "\"wide\"", [](const Globals& b) { return b.InitSheetWidth == 3685.0393f; }},
        {"Baudrate", "19200", [](const Globals& b) { return !std::strcmp(b.Baudrate, "9600bps"); }},
        {"TomboShape", "\"square\"", [](const Globals& b) { return b.Tombo.TomboShape == 1; }},
        {"MicroJointNumber", "3000000000", [](const Globals& b) { return b.MicroJointNumber == 1; }},
    };
    for (const StoredCase& c : cases) Store(c.key, c.stored);
    GetPreference();
    for (const StoredCase& c : cases) EXPECT_TRUE(c.check(*g)) << c.key << " = " << c.stored;
}

TEST_F(PreferencesTest, WellTypedValuesAreRead) {
    // A whole number is accepted for a real field: 1000 becomes 1000.0. The boolean stored for
    // TomboShape gives 1, which is the factory value too, so MarkTypeStoredAsInteger uses 4 to
    // show that the key is really read.
    const StoredCase cases[] = {
        {"PortType", "2", [](const Globals& b) { return b.PortType == 2; }},
        {"PlotOffset", "0.5", [](const Globals& b) { return b.PlotOffset == 0.5f; }},
        {"InitSheetWidth", "1000", [](const Globals& b) { return b.InitSheetWidth == 1000.0f; }},
        {"Setup", "true", [](const Globals& b) { return b.Setup; }},
        {"Baudrate", "\"19200bps\"", [](const Globals& b) { return !std::strcmp(b.Baudrate, "19200bps"); }},
        {"LXOutputPathHistory9", "\"/hot/nine\"",
         [](const Globals& b) {
             // One key fills the same slot in two histories, LX and TL.
             return !std::strcmp(b.LXOutputPathHistory[9], "/hot/nine") &&
                    !std::strcmp(b.TLOutputPathHistory[9], "/hot/nine");
         }},
        {"TLUniDriveFolderPathHistory0", "\"/uni\"",
         [](const Globals& b) { return !std::strcmp(b.TLUniDriveFolderPathHistory[0], "/uni"); }},
        {"LastSelectedPresetName", "\"Banner\"",
         [](const Globals& b) { return !std::strcmp(b.Preset.lastSelectedPresetName, "Banner"); }},
        // Older versions stored a boolean; the mark type is an integer now.
        {"TomboShape", "true", [](const Globals& b) { return b.Tombo.TomboShape == 1; }},
        {"TomboRepeatType", "2", [](const Globals& b) { return b.TomboRepeatType == 2; }},
        {"Separation", "2", [](const Globals& b) { return b.Separation == 2; }},
    };
    for (const StoredCase& c : cases) Store(c.key, c.stored);
    GetPreference();
    for (const StoredCase& c : cases) EXPECT_TRUE(c.check(*g)) << c.key << " = " << c.stored;
}

TEST_F(PreferencesTest, MarkTypeStoredAsInteger) {
    Store("TomboShape", "4");
    GetPreference();
    EXPECT_EQ(g->Tombo.TomboShape, 4);
}

TEST_F(PreferencesTest, PlainDialectNamesBecomeTags) {
    // Three plain names gain their angle brackets, and a name that already has them stays as it
    // is. Plain ZRL-IIIc is not converted and arrives unchanged.
    const std::pair<const char*, const char*> cases[] = {{"\"ZRL-IIc\"", "<ZRL-IIc>"},
                                                         {"\"ZRL-Ic\"", "<ZRL-Ic>"},
                                                         {"\"HP-GL\"", "<HP-GL>"},
                                                         {"\"<ZRL-IIIc>\"", "<ZRL-IIIc>"},
                                                         {"\"ZRL-IIIc\"", "ZRL-IIIc"}};
    for (const auto& [stored, expected] : cases) {
        Store("Command", stored);
        GetPreference();
        EXPECT_STREQ(g->Command, expected) << stored;
    }
}

TEST_F(PreferencesTest, LegacyMarkKeyOfTheModelsShapeIsReadOnceAndRemoved) {
    // Set before reading because the model's mark type decides which of the two old keys is looked
    // at.
    g->Model.TomboType.SquareTombo = true;
    // The new key says false and the old one true, so a true result can only come from the old
    // key.
    Store("TomboAddMark", "false");
    Store("TomboAddMarkSquare", "true");
    Store("TomboAddMarkInOut", "false");
    GetPreference();
    EXPECT_TRUE(g->Tombo.TomboAddMark);
    EXPECT_TRUE(Removed("TomboAddMarkSquare"));
    EXPECT_FALSE(Removed("TomboAddMarkInOut"));
}

// The migrated value must still hold at the next start, read from the new key
// by a new host over the same preference file.
TEST_F(PreferencesTest, MigratedLegacyValuesHoldAtTheNextStart) {
    const struct {
        const char* name;
        const char* key;
        const char* stored;
        const char* legacyKey;
        const char* legacy;
        // Sets the model fields that select the old key. It has to run after every Restart,
        // because the fresh block has lost them.
        std::function<void(Globals&)> model;
        std::function<bool(const Globals&)> migrated;
    } cases[] = {
        {"square marks", "TomboAddMark", "false", "TomboAddMarkSquare", "true",
         [](Globals& b) { b.Model.TomboType.SquareTombo = true; },
         [](const Globals& b) { return b.Tombo.TomboAddMark; }},
        {"in/out marks", "TomboAddMark", "false", "TomboAddMarkInOut", "true", [](Globals&) {},
         [](const Globals& b) { return b.Tombo.TomboAddMark; }},
        {"fat lines", "TomboLineWidth", "1.5", "TomboFatLineWidth", "3",
         [](Globals& b) { b.Tombo.LineWidthMax = 8.5f; },
         [](const Globals& b) { return b.Tombo.TomboLineWidth == 3.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case stored, so that each case begins with an empty store.
        std::filesystem::remove(host_->preferencesFile());
        Restart();
        Store(c.key, c.stored);
        Store(c.legacyKey, c.legacy);
        c.model(*g);
        GetPreference();
        ASSERT_TRUE(c.migrated(*g));
        // Stored under its own key before the old key went.
        const auto& writes = host_->preferenceWrites();
        // Guards the index size() - 2 below.
        ASSERT_GE(writes.size(), 2u);
        // The order matters: were the old key removed first, a stop between the two writes would
        // lose the value.
        EXPECT_EQ(writes[writes.size() - 2].op, "put");
        EXPECT_EQ(writes[writes.size() - 2].key, c.key);
        EXPECT_EQ(writes.back().op, "remove");
        EXPECT_EQ(writes.back().key, c.legacyKey);

        Restart();
        c.model(*g);
        GetPreference();
        // The new key held the other value at first, false or 1.5, so this passes only if the
        // migrated value was really saved.
        EXPECT_TRUE(c.migrated(*g));
        EXPECT_FALSE(Removed(c.legacyKey));  // nothing left to migrate
    }
}

// Without SquareTombo the in/out key is the one migrated. The square key stays in the store
// although it also holds true.
TEST_F(PreferencesTest, LegacyMarkKeyOfOtherShapes) {
    Store("TomboAddMarkSquare", "true");
    Store("TomboAddMarkInOut", "true");
    GetPreference();
    EXPECT_TRUE(g->Tombo.TomboAddMark);
    EXPECT_TRUE(Removed("TomboAddMarkInOut"));
    EXPECT_FALSE(Removed("TomboAddMarkSquare"));
}

// The old width is used only when the model's maximum line width makes it a fat line model. The
// first read leaves the old key in place, which is why the second read, with the maximum raised to
// 8.5, can still migrate it.
TEST_F(PreferencesTest, FatLineWidthOnlyForFatLineModels) {
    Store("TomboLineWidth", "1.5");
    Store("TomboFatLineWidth", "3");
    GetPreference();
    EXPECT_FLOAT_EQ(g->Tombo.TomboLineWidth, 1.5f);
    EXPECT_FALSE(Removed("TomboFatLineWidth"));

    g->Tombo.LineWidthMax = 8.5f;
    GetPreference();
    EXPECT_FLOAT_EQ(g->Tombo.TomboLineWidth, 3.0f);
    EXPECT_TRUE(Removed("TomboFatLineWidth"));
}

TEST_F(PreferencesTest, LongTextIsCutToTheField) {
    const std::string longName(200, 'x');
    Store("Plotter", "\"" + longName + "\"");
    Store("CutConditionName", "\"" + longName + "\"");
    GetPreference();
    // One byte of the field is kept for the terminating null, so sizeof - 1 characters remain. The
    // comparison also shows that the terminator is there.
    EXPECT_EQ(std::string(g->Plotter), longName.substr(0, sizeof g->Plotter - 1));
    EXPECT_EQ(std::string(g->CutConditionName), longName.substr(0, sizeof g->CutConditionName - 1));
}

TEST_F(PreferencesTest, PerTypeKeysOfTheCurrentTypeOnly) {
    std::strcpy(g->ModelTypeTable[0].TypeName, "KTType");
    std::strcpy(g->ModelTypeTable[0].ConditionName, "KT");
    std::strcpy(g->ModelTypeTable[1].TypeName, "VRType");
    std::strcpy(g->ModelTypeTable[1].ConditionName, "VR");
    // The type number is not the table index: 0 belongs to the entry in slot 1. Its ConditionName,
    // VR, is the prefix of the keys that are read, and the values land at index 0 of the default
    // arrays.
    g->Model.CurrentConditionType = 0;  // VRType
    Store("VRDefaultTool", "\"CB15\"");
    Store("VRDefaultSpeed", "12");
    Store("VRDefaultPress", "80");
    Store("VRDefaultOffset", "0.45");
    Store("KTDefaultTool", "\"KT-1\"");
    GetPreference();
    EXPECT_STREQ(g->DefaultToolName[0], "CB15");
    EXPECT_EQ(g->DefaultToolSpeed[0], 12);
    EXPECT_EQ(g->DefaultToolPress[0], 80);
    EXPECT_FLOAT_EQ(g->DefaultToolOffset[0], 0.45f);
    EXPECT_STREQ(g->DefaultToolName[1], "");

    // Decimal-speed models keep the speed as a real.
    g->Model.OutputCondition.DecimalSpeed = true;
    // Replaces the 12 stored under the same key. The real goes to another array,
    // DefaultKTJToolSpeed, because DefaultToolSpeed holds integers.
    Store("VRDefaultSpeed", "12.5");
    GetPreference();
    EXPECT_FLOAT_EQ(g->DefaultKTJToolSpeed[0], 12.5f);
}

// A round trip: each value is written with the Put function for its kind and read back by
// GetPreference, so both sides must agree on key and type.
TEST_F(PreferencesTest, PutAndGetEveryKind) {
    ASSERT_EQ(PutRectPreference("DialogBounds", PrefRect{1, 2, 300, 400}), kNoErr);
    ASSERT_EQ(PutColorPreference("ShadowColor", PrefColor{1, 2, 3}), kNoErr);
    // The whole array of 20 is written, 80 bytes, with zeros after the third entry. A shorter
    // block would not be taken over, as the next test shows for a colour.
    int32_t ids[20] = {7, 6, 5};
    ASSERT_EQ(PutBlockPreference("TomboPastPatternID", ids, sizeof ids), kNoErr);
    ASSERT_EQ(PutFloatPreference("TrapSize", 7.25f), kNoErr);
    ASSERT_EQ(PutIntegerPreference("WeedType", 3), kNoErr);
    ASSERT_EQ(PutBooleanPreference("Mirror", true), kNoErr);
    ASSERT_EQ(PutStringPreference("Unit", "<kUnitInch>"), kNoErr);
    GetPreference();
    EXPECT_EQ(g->DialogBounds.right, 300);
    EXPECT_EQ(g->DialogBounds.bottom, 400);
    EXPECT_EQ(g->ShadowColor.blue, 3);
    EXPECT_EQ(g->Tombo.TomboPastPatternID[2], 5);
    EXPECT_FLOAT_EQ(g->TrapSize, 7.25f);
    EXPECT_EQ(g->WeedType, 3);
    EXPECT_TRUE(g->Mirror);
    EXPECT_STREQ(g->Unit, "<kUnitInch>");
}

TEST_F(PreferencesTest, BlockOfAnotherLengthKeepsTheField) {
    // Two 16-bit values are 4 bytes, which is not the length of the field. The block is refused as
    // a whole; a partial copy would leave 9 in red and green.
    const uint16_t shortColor[2] = {9, 9};
    ASSERT_EQ(PutBlockPreference("PVCWColor", shortColor, sizeof shortColor), kNoErr);
    GetPreference();
    EXPECT_EQ(g->PVCWColor.red, 65535);
    EXPECT_EQ(g->PVCWColor.green, 0);
}

}  // namespace
