// The rules of the one-line name-entry popup: a name is refused when blank,
// longer than 100 UTF-16 units or already in use; the refusal stays in the
// popup, an accepted name (trailing white space removed) closes it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace ViewModel {

class NameEntryModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Prompt READ Prompt CONSTANT)
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY TextChanged)
    Q_PROPERTY(QString ErrorText READ ErrorText NOTIFY ErrorTextChanged)
    Q_PROPERTY(QString Accepted READ Accepted CONSTANT)

  public:
    static constexpr int MaxLength = 100;

    // Prompt lines are joined with the dictionary's line break.
    NameEntryModel(const QStringList& promptLines, const std::vector<std::string>& namesInUse,
                   const QString& initialText, QObject* parent = nullptr);

    QString Prompt() const { return prompt_; }
    QString Text() const { return text_; }
    void SetText(const QString& text);
    QString ErrorText() const { return errorText_; }

    // OK: true and `accepted` filled when the name passes, else the refusal is shown.
    Q_INVOKABLE bool btnOK_Clicked();
    QString Accepted() const { return accepted_; }
    bool checkErrNameList(const QString& name) const;

  signals:
    void TextChanged();
    void ErrorTextChanged();

  private:
    void refuse(const char* key);

    QString prompt_;
    QString text_;
    QString errorText_;
    QString accepted_;
    QStringList namesInUse_;
};

}  // namespace ViewModel
