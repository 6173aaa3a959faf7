/*
 * Keeps a number and its entry text in step while the user types, steps or leaves the entry. The
 * step buttons and the end of editing go through SetValue, which clamps and hands over to
 * StoreValue; a stored change then rewrites the text through OnValueChanged. The editing_ flag,
 * set on focus and cleared on completion or loss of focus, holds that rewrite back so that typed
 * text is not replaced.
 */
#include "ExControl/NumericUpDownView.h"

#include <QLocale>

#include <cmath>

namespace ExControl {

NumericUpDownView::NumericUpDownView(QQuickItem* parent) : QQuickItem(parent) {}

void NumericUpDownView::StoreValue(double v) {
    // NaN never equals itself; compare bit-wise enough to stay silent on repeats.
    if (v == value_ || (std::isnan(v) && std::isnan(value_))) return;
    value_ = v;
    emit ValueChanged();
    OnValueChanged(v);
}

// Moves the bound alone; the stored value is not clamped again until the next SetValue.
void NumericUpDownView::SetMinimum(double v) {
    if (v == minimum_) return;
    minimum_ = v;
    emit MinimumChanged();
}

void NumericUpDownView::SetMaximum(double v) {
    if (v == maximum_) return;
    maximum_ = v;
    emit MaximumChanged();
}

void NumericUpDownView::SetStep(double v) {
    if (v == step_) return;
    step_ = v;
    emit StepChanged();
}

void NumericUpDownView::SetDecimalPlaces(int v) {
    if (v == decimalPlaces_) return;
    decimalPlaces_ = v;
    emit DecimalPlacesChanged();
}

void NumericUpDownView::SetEntryText(const QString& text) {
    if (text == entryText_) return;
    entryText_ = text;
    emit EntryTextChanged();
}

// With the default range 0 to 1000, -1 gives 0 and 1500 gives 1000. NaN fails both comparisons and
// comes back unchanged.
double NumericUpDownView::CoerceValue(double v) const {
    if (v < minimum_) return minimum_;
    if (v > maximum_) return maximum_;
    return v;
}

QString NumericUpDownView::FormatValue(double v) const {
    QLocale locale;
    // Without this option 1000 would show as 1,000 in an English locale. A negative decimal count
    // is treated as 0.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', decimalPlaces_ < 0 ? 0 : decimalPlaces_);
}

std::optional<double> NumericUpDownView::ParseNumber(const QString& text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || std::isnan(v)) return std::nullopt;
    return v;
}

void NumericUpDownView::componentComplete() {
    QQuickItem::componentComplete();
    if (!editing_) SetEntryText(FormatValue(value_));
}

void NumericUpDownView::OnIncreaseClicked() { SetValue(value_ + step_); }
void NumericUpDownView::OnDecreaseClicked() { SetValue(value_ - step_); }
void NumericUpDownView::OnEntryFocused() { editing_ = true; }

// Typing changes neither the value nor the text; both settle when editing ends.
void NumericUpDownView::OnNumberEntryTextChanged(const QString& text) { SetEntryText(text); }

void NumericUpDownView::OnEntryCompleted() {
    // Cleared first, so that the value change below may rewrite the text.
    editing_ = false;
    if (entryText_.isEmpty()) return;
    const auto parsed = ParseNumber(entryText_);
    if (!parsed) return;  // left as typed until the entry loses focus
    const double v = CoerceValue(*parsed);
    SetValue(v);
    // Needed when the value does not change: at 1000, typing 1500 clamps to 1000, StoreValue
    // returns early, and the entry would still read 1500.
    SetEntryText(FormatValue(v));
}

void NumericUpDownView::OnEntryUnfocused() {
    editing_ = false;
    if (entryText_.isEmpty()) return;
    // Unreadable text falls back to the stored value, so "abc" over 5 shows 5 again. The fallback
    // is clamped too, since a binding may have stored a value outside the range.
    const double v = CoerceValue(ParseNumber(entryText_).value_or(value_));
    SetValue(v);
    SetEntryText(FormatValue(v));
}

void NumericUpDownView::OnValueChanged(double v) {
    if (!editing_) SetEntryText(FormatValue(v));
}

}  // namespace ExControl
