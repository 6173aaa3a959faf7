// The name-entry popup's check of a name: blank, too long or already in use.
#include "ViewModel/NameEntryModel.h"

#include "Common/TextLookup.h"

namespace ViewModel {

namespace {
// Checks a typed name against the names in use when OK is pressed, then either keeps it as
// accepted or shows one refusal text. The tests run in a fixed order, blank, length, duplicate,
// and the first that fails ends the check. They work on a copy cut free of trailing white space,
// so the typed text itself stays as entered.
bool blank(const QString& text) {
    for (const QChar c : text)
        if (!c.isSpace()) return false;
    return true;
}
}  // namespace

NameEntryModel::NameEntryModel(const QStringList& promptLines, const std::vector<std::string>& namesInUse,
                               const QString& initialText, QObject* parent)
    : QObject(parent),
      prompt_(promptLines.join(QString::fromStdString(Common::TextLookup::LineBreak()))),
      text_(initialText) {
    for (const auto& name : namesInUse) namesInUse_.append(QString::fromStdString(name));
}

void NameEntryModel::SetText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    emit TextChanged();
}

void NameEntryModel::refuse(const char* key) {
    errorText_ = QString::fromStdString(Common::TextLookup::GetString(key));
    emit ErrorTextChanged();
}

bool NameEntryModel::btnOK_Clicked() {
    QString name = text_;
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1).isSpace()) --end;
    name.truncate(end);
    if (blank(name)) {
        refuse("M_NoStringErr");
        return false;
    }
    // The length is taken after trimming: 100 units followed by spaces pass, 101 are refused.
    if (name.size() > MaxLength) {
        refuse("M_OverLengthErr");
        return false;
    }
    if (checkErrNameList(name)) {
        refuse("M_AlreadyRegisteredErr");
        return false;
    }
    accepted_ = name;
    return true;
}

bool NameEntryModel::checkErrNameList(const QString& name) const {
    if (blank(name)) return false;
    // The match is exact, with case and leading spaces counted, so "a" and "A" are two names.
    for (const QString& used : namesInUse_)
        if (used == name) return true;
    return false;
}

}  // namespace ViewModel
