// The colour-pair edit popup's code: a deep copy of the pair to edit, the
// swatches and names shown from it, and the colour choice window opened for
// one colour at a time while all four buttons are off. Apply hands back the
// working copy; Cancel nothing. The layout is PopupView/ColorEditPopupView.qml.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "View/Services.h"
#include "ViewModel/ColorSet.h"

namespace Common {
enum class StartMode : std::int32_t {
    Add = 0,
    Edit = 1
};
}  // namespace Common

namespace View {

// What the colour choice page hands back: the item it accepted, or none.
class ColorChoice : public QObject {
    Q_OBJECT
    Q_PROPERTY(Common::ColorItem* SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(int ColorMode READ ColorMode CONSTANT)
    Q_PROPERTY(Common::ColorItem* Item READ Item CONSTANT)

  public:
    ColorChoice(int mode, Common::ColorItem* item, QObject* parent) : QObject(parent), mode_(mode), item_(item) {}
    Common::ColorItem* SelectedColor() const { return selected_; }
    void SetSelectedColor(Common::ColorItem* item) { selected_ = item; }
    int ColorMode() const { return mode_; }
    Common::ColorItem* Item() const { return item_; }

  private:
    int mode_;
    QPointer<Common::ColorItem> item_;
    QPointer<Common::ColorItem> selected_;
};

class ColorEditPopupView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString PaintColorName READ PaintColorName NOTIFY ColorsChanged)
    Q_PROPERTY(QString LineColorName READ LineColorName NOTIFY ColorsChanged)
    Q_PROPERTY(QVariant PaintColor READ PaintColor NOTIFY ColorsChanged)
    Q_PROPERTY(QVariant LineColor READ LineColor NOTIFY ColorsChanged)
    Q_PROPERTY(QString ApplyCaption READ ApplyCaption CONSTANT)
    Q_PROPERTY(bool ApplyEnabled READ ApplyEnabled NOTIFY EnabledChanged)
    Q_PROPERTY(bool PaintChangeEnabled READ PaintChangeEnabled NOTIFY EnabledChanged)
    Q_PROPERTY(bool LineChangeEnabled READ LineChangeEnabled NOTIFY EnabledChanged)
    Q_PROPERTY(bool CancelEnabled READ CancelEnabled NOTIFY EnabledChanged)

  public:
    // The colour choice window, by page name and size.
    static constexpr const char* SelectColorPageName = "SelectColorPage";
    static constexpr int ColorWindowWidth = 460;
    static constexpr int ColorWindowHeight = 600;
    // Between the popup's title and the colour window's own caption.
    static constexpr const char* TitleSeparator = " - ";

    ColorEditPopupView(const QString& title, Common::StartMode mode, const ViewModel::ColorSet& pair,
                       IWindowService& windows, QObject* parent = nullptr);

    ViewModel::ColorSet* WorkingPair() const { return pair_; }
    QString Title() const { return title_; }
    QString PaintColorName() const { return name_[0]; }
    QString LineColorName() const { return name_[1]; }
    QVariant PaintColor() const { return colour_[0]; }
    QVariant LineColor() const { return colour_[1]; }
    QString ApplyCaption() const { return applyCaption_; }
    bool ApplyEnabled() const { return enabled_[0]; }
    bool PaintChangeEnabled() const { return enabled_[1]; }
    bool LineChangeEnabled() const { return enabled_[2]; }
    bool CancelEnabled() const { return enabled_[3]; }

    void UpdateColor();
    void btnEnabledChange(bool state);
    Q_INVOKABLE void btnPaintColorEdit_Clicked();
    Q_INVOKABLE void btnLineColorEdit_Clicked();
    void ColorSelect(Common::ColorItem* item, bool paint);
    static int To255(float value) { return static_cast<int>(value * 255.0f); }

  signals:
    void ColorsChanged();
    void EnabledChanged();

  private:
    bool anyColour() const;
    void setEnabled(int which, bool value);

    QString title_;
    ViewModel::ColorSet* pair_;
    IWindowService& windows_;
    QPointer<QObject> colorWindow_;
    QString name_[2];
    QVariant colour_[2];
    QString applyCaption_;
    bool enabled_[4] = {true, true, true, true};  // apply, paint change, line change, cancel
};

}  // namespace View
