// The name-entry rules: blank, over-long and already used names are refused in
// the popup; an accepted name loses its trailing white space only.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ViewModel/NameEntryModel.h"
#include "ViewModel/NewPopupViewModel.h"

namespace {

using ViewModel::NameEntryModel;

// Checks when a typed name is accepted. The main test runs a table of entries, each through a
// fresh model with the same names in use, and compares the result of OK, the accepted name, the
// error text and the untouched entry. The other tests cover how long a refusal lasts, who owns the
// list of names, and change signals that fire on real changes only.
QString repeat(const QString& piece, int times) {
    QString out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}
const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units

TEST(NameEntryModel, OkChecksTheRulesInOrder) {
    // The entry with a trailing blank can't match, because typed text is trimmed before the
    // comparison. The 101-character one shows that length is judged before use.
    const std::vector<std::string> inUse = {"Vinyl", "Trailing ", std::string(101, 'x'), "\xE6\x97\xA5"};
    struct Case {
        QString typed;
        const char* refusal;  // null: accepted
        // A null string means the accepted name is not compared, which differs from an empty one.
        QString accepted;
    };
    const Case cases[] = {
        {"New", nullptr, "New"},
        {"New  \t\n", nullptr, "New"},       // trailing blanks go
        {"  New", nullptr, "  New"},         // leading ones stay
        {"vinyl", nullptr, "vinyl"},         // other letter case is another name
        {"Trailing ", nullptr, "Trailing"},  // trimmed before the comparison
        {QString(100, 'a'), nullptr, QString(100, 'a')},
        {QString(100, 'a') + "   ", nullptr, QString(100, 'a')},
        {QString(101, 'a'), "M_OverLengthErr", {}},
        {QString(101, 'x'), "M_OverLengthErr", {}},                     // length first, even when also in use
        {QString(50, 'a') + repeat(Emoji, 25), nullptr, {}},            // 100 UTF-16 units
        {QString(49, 'a') + repeat(Emoji, 26), "M_OverLengthErr", {}},  // 101 units in 75 characters
        {"", "M_NoStringErr", {}},
        {"   ", "M_NoStringErr", {}},
        {QString(120, ' '), "M_NoStringErr", {}},  // blank before the length rule
        {"Vinyl", "M_AlreadyRegisteredErr", {}},
        {"Vinyl ", "M_AlreadyRegisteredErr", {}},
        {QString::fromUtf8("\xE6\x97\xA5"), "M_AlreadyRegisteredErr", {}},
    };
    for (const auto& c : cases) {
        // A new model for each case keeps an earlier refusal out of the error text.
        NameEntryModel model({"Name"}, inUse, c.typed);
        const bool ok = model.btnOK_Clicked();
        if (!c.refusal) {
            EXPECT_TRUE(ok) << c.typed.toStdString();
            if (!c.accepted.isNull()) {
                EXPECT_EQ(model.Accepted(), c.accepted) << c.typed.toStdString();
            }
            EXPECT_TRUE(model.ErrorText().isEmpty());
        } else {
            EXPECT_FALSE(ok) << c.typed.toStdString();
            EXPECT_EQ(model.ErrorText().toStdString(), c.refusal) << c.typed.toStdString();
        }
        EXPECT_EQ(model.Text(), c.typed) << "the entry keeps what was typed";
    }
}

TEST(NameEntryModel, RefusalStaysUntilTheNextOk) {
    NameEntryModel model({"Copy of", "Vinyl", "Name"}, {"Vinyl"}, "Vinyl");
    EXPECT_EQ(model.Prompt(), "Copy of\nVinyl\nName");
    QSignalSpy errors(&model, &NameEntryModel::ErrorTextChanged);
    EXPECT_FALSE(model.btnOK_Clicked()) << "the initial text counts like typed text";
    model.SetText("Vinyl 2");
    EXPECT_EQ(model.ErrorText(), "M_AlreadyRegisteredErr") << "editing does not clear the refusal";
    EXPECT_TRUE(model.btnOK_Clicked());
    EXPECT_EQ(model.Accepted(), "Vinyl 2");
    // Only the refusal signals; neither the edit nor the accepting OK adds a second signal.
    EXPECT_EQ(errors.count(), 1);
}

TEST(NameEntryModel, NamesInUseAreCopied) {
    std::vector<std::string> names = {"A"};
    NameEntryModel model({}, names, QString());
    // Added after construction, so B would be refused if the model looked at the caller's vector.
    names.push_back("B");
    model.SetText("B");
    EXPECT_TRUE(model.btnOK_Clicked());
    // True means the name is in use. A blank one is not in the list, so this check alone does not
    // refuse it; OK does.
    EXPECT_FALSE(model.checkErrNameList("  "));
    EXPECT_TRUE(model.checkErrNameList("A"));
}

TEST(NewPopupViewModel, NotifiesOnlyOnChange) {
    ViewModel::NewPopupViewModel model;
    QSignalSpy spy(&model, &ViewModel::NewPopupViewModel::EnabledColorModeChanged);
    // The mode starts as false, so this call is silent. The next one signals, the repeat does not,
    // and the last one signals again: two in all.
    model.SetEnabledColorMode(false);
    model.SetEnabledColorMode(true);
    model.SetEnabledColorMode(true);
    model.SetEnabledColorMode(false);
    EXPECT_EQ(spy.count(), 2);
}

}  // namespace
