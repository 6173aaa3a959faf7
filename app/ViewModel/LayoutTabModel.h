// The layout tab's state as its controls show it: offsets, magnifications with
// their ratio lock, copy counts and intervals, rotation and mirror codes, the
// origin lock, the frame with its margins and marks. Numbers travel as texts in
// the user's number format, lengths in the display unit. Besides the values: the
// frame group's visibility (from the plotter model), the enabling flags and the
// field limits, all set by the editor.
#pragma once

#include <QString>

#include <optional>

#include "ViewModel/ObservableModel.h"

namespace ViewModel {

class LayoutTabModel : public ObservableModel {
    Q_OBJECT

    RAVLIN_OBSERVABLE(QString, WidthOffset, InitialText())
    RAVLIN_OBSERVABLE(QString, HeightOffset, InitialText())
    RAVLIN_OBSERVABLE(QString, WidthMagnification, InitialText())
    RAVLIN_OBSERVABLE(QString, HeightMagnification, InitialText())
    RAVLIN_OBSERVABLE(bool, UnLockRatioCheck, false)
    RAVLIN_OBSERVABLE(QString, WidthCopyCount, InitialText())
    RAVLIN_OBSERVABLE(QString, HeightCopyCount, InitialText())
    RAVLIN_OBSERVABLE(QString, WidthCopyMargin, InitialText())
    RAVLIN_OBSERVABLE(QString, HeightCopyMargin, InitialText())
    RAVLIN_OBSERVABLE(int, Rotation, 0)
    RAVLIN_OBSERVABLE(int, Mirror, 0)
    RAVLIN_OBSERVABLE(bool, OriginLock, false)
    RAVLIN_OBSERVABLE(bool, Frame, false)
    RAVLIN_OBSERVABLE(QString, WidthFrameMargin, InitialText())
    RAVLIN_OBSERVABLE(QString, HeightFrameMargin, InitialText())
    RAVLIN_OBSERVABLE(bool, CenterMark, true)
    RAVLIN_OBSERVABLE(QString, MarkSize, InitialText())
    RAVLIN_OBSERVABLE(bool, CornerMark, false)

    RAVLIN_OBSERVABLE(bool, VisibleFrame, true)

    RAVLIN_OBSERVABLE(bool, EnabledOffset, true)
    RAVLIN_OBSERVABLE(bool, EnabledMagnification, true)
    RAVLIN_OBSERVABLE(bool, EnabledMagnificationY, true)
    RAVLIN_OBSERVABLE(bool, EnabledRatioCheck, true)
    RAVLIN_OBSERVABLE(bool, EnabledCopyCountX, true)
    RAVLIN_OBSERVABLE(bool, EnabledCopyCountY, true)
    RAVLIN_OBSERVABLE(bool, EnabledCopyMargin, true)
    RAVLIN_OBSERVABLE(bool, EnabledRotation, true)
    RAVLIN_OBSERVABLE(bool, EnabledMirror, true)
    RAVLIN_OBSERVABLE(bool, EnabledOriginLock, true)
    RAVLIN_OBSERVABLE(bool, EnabledFrame, true)
    RAVLIN_OBSERVABLE(bool, EnabledFrameMargin, true)
    RAVLIN_OBSERVABLE(bool, EnabledCenterMark, true)
    RAVLIN_OBSERVABLE(bool, EnabledCornerMark, true)
    RAVLIN_OBSERVABLE(bool, EnabledMarkSize, true)

    RAVLIN_OBSERVABLE(int, WidthCopyCountMaximum, 5100)
    RAVLIN_OBSERVABLE(int, HeightCopyCountMaximum, 5100)
    RAVLIN_OBSERVABLE(int, MarkSizeMaximum, 30)

  public:
    // The frame group's visibility from the machine information the data manager holds.
    explicit LayoutTabModel(QObject* parent = nullptr);

    // The texts' number form: the shortest text that reads back to the same
    // double, in the user's number format, no separator for whole numbers.
    Q_INVOKABLE static QString NumberToText(double value);
    // For the fields: a text that is no number shows as 0.
    Q_INVOKABLE static double TextToNumber(const QString& text);
    // Nothing for a text that is no number.
    static std::optional<double> ReadNumber(const QString& text);
    // A count text as the whole number its field shows: a fraction is rounded
    // (the count fields show no decimals); nothing for a text that is no number.
    static std::optional<int> ReadWholeNumber(const QString& text);

  private:
    static QString InitialText() { return QStringLiteral("10"); }
};

}  // namespace ViewModel
