// The colour-pair edit popup's handlers: the working copy and what it shows,
// which buttons are usable, and the colour choice window for one colour.
// The layout is PopupView/ColorEditPopupView.qml.
#include "View/ColorEditPopupView.h"

#include <QColor>

#include <exception>

#include "Common/LogOut.h"
#include "Common/TextLookup.h"
#include "Translate/Resouce.h"

namespace View {

namespace {

// A missing item or an item without a colour gives an invalid QVariant, which sets "no colour"
// apart from a real one such as black.
QVariant graphicsColour(const Common::ColorItem* item) {
    if (!item || !item->Color()) return {};
    const auto& c = *item->Color();
    return QColor::fromRgbF(c.Red, c.Green, c.Blue, c.Alpha);
}

}  // namespace

// The clone gets this popup as its parent, so it is freed with the popup and edits do not reach
// the caller's pair.
ColorEditPopupView::ColorEditPopupView(const QString& title, Common::StartMode mode, const ViewModel::ColorSet& pair,
                                       IWindowService& windows, QObject* parent)
    : QObject(parent),
      title_(title),
      pair_(pair.Clone(this)),
      windows_(windows),
      applyCaption_(QString::fromStdString(Common::TextLookup::GetString("Applicable"))) {
    if (mode == Common::StartMode::Add) {
        applyCaption_ = QString::fromStdString(Translate::Resouce::Texts().Add);
        setEnabled(0, false);
    }
    UpdateColor();
}

bool ColorEditPopupView::anyColour() const {
    return (pair_->Paint() && pair_->Paint()->HasColor()) || (pair_->Line() && pair_->Line()->HasColor());
}

// The signal is sent only on a real change, so callers may set the same state repeatedly without
// making the bindings run again.
void ColorEditPopupView::setEnabled(int which, bool value) {
    if (enabled_[which] == value) return;
    enabled_[which] = value;
    emit EnabledChanged();
}

// Names and colours are all refreshed before the one signal, so QML does not read a half-updated
// pair. Apply then follows from whether either side has a colour.
void ColorEditPopupView::UpdateColor() {
    name_[0] = QString::fromStdString(pair_->PaintColorName());
    colour_[0] = graphicsColour(pair_->Paint());
    name_[1] = QString::fromStdString(pair_->LineColorName());
    colour_[1] = graphicsColour(pair_->Line());
    emit ColorsChanged();
    setEnabled(0, anyColour());
}

void ColorEditPopupView::btnEnabledChange(bool state) {
    setEnabled(0, state);
    setEnabled(1, state);
    setEnabled(2, state);
    setEnabled(3, state);
    // Apply has a condition of its own: switching everything back on must not enable it for a pair
    // with no colour on either side.
    if (!anyColour()) setEnabled(0, false);
}

void ColorEditPopupView::btnPaintColorEdit_Clicked() {
    try {
        ColorSelect(pair_->Paint(), true);
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
        // ColorSelect switches the buttons off first, so an exception after that would leave the
        // popup locked, Cancel included.
        btnEnabledChange(true);
    }
}

void ColorEditPopupView::btnLineColorEdit_Clicked() {
    try {
        ColorSelect(pair_->Line(), false);
    } catch (const std::exception& e) {
        Common::LogOut::Instance().LogError(e);
        btnEnabledChange(true);
    }
}

// Returns as soon as the window is requested; the result arrives in the callback. The buttons stay
// off in between, so a second choice cannot be started from them.
void ColorEditPopupView::ColorSelect(Common::ColorItem* item, bool paint) {
    btnEnabledChange(false);
    auto* choice = new ColorChoice(Common::ToInt(pair_->Mode()), item, this);
    const QString title = title_ + TitleSeparator + QString::fromStdString(Translate::Resouce::Texts().SelectColor);
    // The callback can outlive both objects. A QPointer turns null when its object is destroyed,
    // where a plain captured pointer would dangle.
    QPointer<ColorEditPopupView> self(this);
    QPointer<ColorChoice> result(choice);
    colorWindow_ =
        windows_.OpenSizedWindow(SelectColorPageName, {{"colorChoice", QVariant::fromValue<QObject*>(choice)}}, title,
                                 ColorWindowWidth, ColorWindowHeight, [self, result, paint]() {
                                     // The popup may be gone by the time its window is.
                                     if (!self) return;
                                     Common::ColorItem* selected = result ? result->SelectedColor() : nullptr;
                                     // deleteLater postpones the deletion to the event loop, so
                                     // the selected item, still a child of the choice, survives
                                     // until it is given its new parent below.
                                     if (result) result->deleteLater();
                                     if (!selected) {
                                         self->btnEnabledChange(true);
                                         return;
                                     }
                                     // The page moved the entry to the choice, which goes now: the pair keeps it.
                                     selected->setParent(self->pair_);
                                     if (paint) self->pair_->SetPaint(selected);
                                     else self->pair_->SetLine(selected);
                                     self->btnEnabledChange(true);
                                     // Runs after the buttons are back on and sets Apply again
                                     // from the pair as it now stands.
                                     self->UpdateColor();
                                 });
    // With no window, the choice is disposed of and the buttons are freed here.
    if (!colorWindow_) {
        choice->deleteLater();
        Common::LogOut::Instance().LogError("The colour choice window could not be opened.");
        btnEnabledChange(true);
    }
}

}  // namespace View
