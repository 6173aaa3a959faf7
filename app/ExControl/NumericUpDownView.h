// The numeric input control's rules: a number shown with a fixed count of
// decimals in the user's number format, two step buttons, and clamping into
// Minimum..Maximum of every value that the control itself produces. A value
// that a binding writes into Value is stored as it comes. The layout (entry and
// step buttons) is ExControl/NumericUpDownView.qml, which calls these handlers.
#pragma once

#include <QQuickItem>
#include <QString>

#include <optional>

namespace ExControl {

class NumericUpDownView : public QQuickItem {
    Q_OBJECT
    // QML spells the properties in lower camel case: markup cannot assign a
    // name that begins with a capital (it would read as an attached property).
    Q_PROPERTY(double value READ Value WRITE StoreValue NOTIFY ValueChanged)
    Q_PROPERTY(double minimum READ Minimum WRITE SetMinimum NOTIFY MinimumChanged)
    Q_PROPERTY(double maximum READ Maximum WRITE SetMaximum NOTIFY MaximumChanged)
    Q_PROPERTY(double step READ Step WRITE SetStep NOTIFY StepChanged)
    Q_PROPERTY(int decimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces NOTIFY DecimalPlacesChanged)
    // The entry's text; the layout mirrors it both ways.
    Q_PROPERTY(QString entryText READ EntryText WRITE SetEntryText NOTIFY EntryTextChanged)

  public:
    explicit NumericUpDownView(QQuickItem* parent = nullptr);

    double Value() const { return value_; }
    // The control's own setter: clamps, then stores.
    Q_INVOKABLE void SetValue(double v) { StoreValue(CoerceValue(v)); }
    // What a binding writes: stored unclamped.
    void StoreValue(double v);
    double Minimum() const { return minimum_; }
    void SetMinimum(double v);
    double Maximum() const { return maximum_; }
    void SetMaximum(double v);
    double Step() const { return step_; }
    void SetStep(double v);
    int DecimalPlaces() const { return decimalPlaces_; }
    void SetDecimalPlaces(int v);
    QString EntryText() const { return entryText_; }
    void SetEntryText(const QString& text);
    bool Editing() const { return editing_; }

    Q_INVOKABLE double CoerceValue(double v) const;
    Q_INVOKABLE QString FormatValue(double v) const;
    // A number typed in the user's format; nothing when unreadable (NaN included:
    // no file can hold it).
    static std::optional<double> ParseNumber(const QString& text);

    Q_INVOKABLE void OnIncreaseClicked();
    Q_INVOKABLE void OnDecreaseClicked();
    Q_INVOKABLE void OnEntryFocused();
    Q_INVOKABLE void OnNumberEntryTextChanged(const QString& text);
    Q_INVOKABLE void OnEntryCompleted();
    Q_INVOKABLE void OnEntryUnfocused();

  signals:
    void ValueChanged();
    void MinimumChanged();
    void MaximumChanged();
    void StepChanged();
    void DecimalPlacesChanged();
    void EntryTextChanged();

  protected:
    // QML sets the markup's properties in no fixed order, so the value may have
    // been formatted before the decimal count arrived: format it once more.
    void componentComplete() override;

  private:
    void OnValueChanged(double v);

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1000;
    double step_ = 1;
    int decimalPlaces_ = 0;
    QString entryText_ = QStringLiteral("0");
    bool editing_ = false;
};

}  // namespace ExControl
