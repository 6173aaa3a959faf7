// The observable base of the editor's tab models: every property announces the
// change it is about to make and the change it made, by name, besides its own
// Qt notification that QML bindings follow. A setter that gets the value the
// property already holds says nothing.
#pragma once

#include <QObject>
#include <QString>

#include <cmath>
#include <type_traits>

namespace ViewModel {

class ObservableModel : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Two NaNs count as the same length, so a NaN stored twice says nothing.
    template <class T>
    static bool SameValue(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a) && std::isnan(b)) return true;
        }
        return a == b;
    }

  signals:
    void PropertyChanging(const QString& name);
    void PropertyChanged(const QString& name);
};

}  // namespace ViewModel

// One observable property: Q_PROPERTY, getter, setter and its change signal.
#define RAVLIN_OBSERVABLE(Type, Name, Initial)                           \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name NOTIFY Name##Changed) \
  public:                                                                \
    Type Name() const { return m_##Name; }                               \
    void Set##Name(const Type& value) {                                  \
        if (SameValue(value, m_##Name)) return;                          \
        emit PropertyChanging(QStringLiteral(#Name));                    \
        m_##Name = value;                                                \
        emit Name##Changed();                                            \
        emit PropertyChanged(QStringLiteral(#Name));                     \
    }                                                                    \
    Q_SIGNAL void Name##Changed();                                       \
                                                                         \
  private:                                                               \
    Type m_##Name = Initial;
