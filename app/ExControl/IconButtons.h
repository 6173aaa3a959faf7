// QML names of the properties are lower camel case (markup cannot assign a
// capitalised name). Picture controls for the editor's tabs: a button that steps through states,
// one image per state (and one while disabled), and the icon state of a radio
// button drawn as a picture. Layouts: ExControl/CyclingIconButton.qml and
// ExControl/IconRadioButton.qml.
#pragma once

#include <QObject>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QUrl>

#include <vector>

namespace ExControl {

// The two images of one state.
class IconPair : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl normal READ Normal WRITE SetNormal)
    Q_PROPERTY(QUrl disabled READ Disabled WRITE SetDisabled)

  public:
    explicit IconPair(QObject* parent = nullptr) : QObject(parent) {}
    QUrl Normal() const { return normal_; }
    void SetNormal(const QUrl& url) { normal_ = url; }
    QUrl Disabled() const { return disabled_; }
    void SetDisabled(const QUrl& url) { disabled_ = url; }

  private:
    QUrl normal_, disabled_;
};

class CyclingIconButton : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<ExControl::IconPair> iconPairs READ IconPairsList)
    Q_PROPERTY(int currentIndex READ CurrentIndex WRITE SetCurrentIndex NOTIFY CurrentIndexChanged)
    // The image shown now.
    Q_PROPERTY(QUrl source READ Source NOTIFY SourceChanged)

  public:
    explicit CyclingIconButton(QQuickItem* parent = nullptr);

    std::vector<IconPair*>& IconPairs() { return pairs_; }
    int CurrentIndex() const { return currentIndex_; }
    void SetCurrentIndex(int index);
    QUrl Source() const { return source_; }

    Q_INVOKABLE void OnButtonClicked();
    void UpdateIcon();

  signals:
    void CurrentIndexChanged();
    void SourceChanged();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

  private:
    QQmlListProperty<IconPair> IconPairsList();
    void OnParentSet();
    void setSource(const QUrl& url);

    std::vector<IconPair*> pairs_;
    int currentIndex_ = 0;
    QUrl source_;
};

// The icon of a picture radio button: while disabled it shows DisabledIcon and
// remembers the icon it had, which comes back when the button is enabled again.
class IconRadioButton : public QObject {  // registered as IconRadioButtonState
    Q_OBJECT
    Q_PROPERTY(QUrl icon READ Icon WRITE SetIcon NOTIFY IconChanged)
    Q_PROPERTY(QUrl disabledIcon READ DisabledIcon WRITE SetDisabledIcon NOTIFY DisabledIconChanged)
    Q_PROPERTY(bool enabled READ Enabled WRITE SetEnabled NOTIFY EnabledChanged)

  public:
    explicit IconRadioButton(QObject* parent = nullptr) : QObject(parent) {}
    QUrl Icon() const { return icon_; }
    void SetIcon(const QUrl& url);
    QUrl DisabledIcon() const { return disabledIcon_; }
    void SetDisabledIcon(const QUrl& url);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void UpdateIcon();

  signals:
    void IconChanged();
    void DisabledIconChanged();
    void EnabledChanged();

  private:
    QUrl icon_, disabledIcon_, remembered_;
    bool enabled_ = true;
};

}  // namespace ExControl
