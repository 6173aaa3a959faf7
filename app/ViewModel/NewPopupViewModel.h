// Binding context of the new-preset popup: the colour-mode choices are enabled
// while the colour kind is chosen.
#pragma once

#include <QObject>

namespace ViewModel {

class NewPopupViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool EnabledColorMode READ EnabledColorMode WRITE SetEnabledColorMode NOTIFY EnabledColorModeChanged)

  public:
    explicit NewPopupViewModel(QObject* parent = nullptr) : QObject(parent) {}

    bool EnabledColorMode() const { return enabledColorMode_; }
    void SetEnabledColorMode(bool value) {
        if (enabledColorMode_ == value) return;
        enabledColorMode_ = value;
        emit EnabledColorModeChanged();
    }

  signals:
    void EnabledColorModeChanged();

  private:
    bool enabledColorMode_ = false;
};

}  // namespace ViewModel
