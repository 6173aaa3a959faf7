/*
 * Works out which image two picture controls show. CyclingIconButton picks its source from the
 * pair list and the current index, and UpdateIcon also weighs the enabled state; setSource
 * announces the result only when it differs. With an empty list the source stays as it was.
 * IconRadioButton instead swaps its own icon property and keeps the earlier icon aside while
 * disabled.
 */
#include "ExControl/IconButtons.h"

#include <cstdint>

namespace ExControl {

CyclingIconButton::CyclingIconButton(QQuickItem* parent) : QQuickItem(parent) {
    connect(this, &QQuickItem::enabledChanged, this, &CyclingIconButton::UpdateIcon);
}

QQmlListProperty<IconPair> CyclingIconButton::IconPairsList() {
    // The list works directly on pairs_, whose address the callbacks get back through p->data.
    // Adding or clearing pairs does not refresh the shown image by itself.
    return QQmlListProperty<IconPair>(
        this, &pairs_,
        [](QQmlListProperty<IconPair>* p, IconPair* pair) {
            static_cast<std::vector<IconPair*>*>(p->data)->push_back(pair);
        },
        [](QQmlListProperty<IconPair>* p) -> qsizetype {
            return static_cast<qsizetype>(static_cast<std::vector<IconPair*>*>(p->data)->size());
        },
        [](QQmlListProperty<IconPair>* p, qsizetype i) { return static_cast<std::vector<IconPair*>*>(p->data)->at(i); },
        [](QQmlListProperty<IconPair>* p) { static_cast<std::vector<IconPair*>*>(p->data)->clear(); });
}

// Any index is stored as given; the range is applied where an image is picked.
void CyclingIconButton::SetCurrentIndex(int index) {
    if (index == currentIndex_) return;
    currentIndex_ = index;
    emit CurrentIndexChanged();
    UpdateIcon();
}

void CyclingIconButton::setSource(const QUrl& url) {
    if (url == source_) return;
    source_ = url;
    emit SourceChanged();
}

void CyclingIconButton::OnButtonClicked() {
    // The empty test also keeps the modulo below from dividing by zero. With 3 pairs, index 2
    // steps to 3 % 3 = 0.
    if (!isEnabled() || pairs_.empty()) return;
    // In 64 bits, so that the largest index steps to 0 rather than overflowing.
    const auto count = static_cast<std::int64_t>(pairs_.size());
    SetCurrentIndex(static_cast<int>((static_cast<std::int64_t>(currentIndex_) + 1) % count));
}

void CyclingIconButton::UpdateIcon() {
    if (pairs_.empty()) return;
    const int last = static_cast<int>(pairs_.size()) - 1;
    // Clamped for the picture only: with 3 pairs, index 7 shows pair 2 and -1 shows pair 0, while
    // currentIndex_ keeps its value.
    const int i = currentIndex_ < 0 ? 0 : currentIndex_ > last ? last : currentIndex_;
    const IconPair* pair = pairs_[static_cast<std::size_t>(i)];
    setSource(!isEnabled() && !pair->Disabled().isEmpty() ? pair->Disabled() : pair->Normal());
}

void CyclingIconButton::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemParentHasChanged && data.item) OnParentSet();
}

void CyclingIconButton::OnParentSet() {
    if (pairs_.empty()) return;
    const auto count = static_cast<std::int64_t>(pairs_.size());
    // The remainder keeps the sign of the index: with 3 pairs, -1 % 3 is -1, and adding 3 gives
    // pair 2.
    std::int64_t i = static_cast<std::int64_t>(currentIndex_) % count;
    if (i < 0) i += count;  // outside the model; kept in the list rather than read past it
    setSource(pairs_[static_cast<std::size_t>(i)]->Normal());
}

void IconRadioButton::SetIcon(const QUrl& url) {
    if (url == icon_) return;
    icon_ = url;
    emit IconChanged();
}

void IconRadioButton::SetDisabledIcon(const QUrl& url) {
    if (url == disabledIcon_) return;
    disabledIcon_ = url;
    emit DisabledIconChanged();
}

void IconRadioButton::SetEnabled(bool enabled) {
    // A repeated disable must stop here; otherwise UpdateIcon would remember the disabled image as
    // the one to restore.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    emit EnabledChanged();
    UpdateIcon();
}

void IconRadioButton::UpdateIcon() {
    if (enabled_) {
        SetIcon(remembered_);
        return;
    }
    // Saved before SetIcon overwrites icon_. Without a disabled image the same icon is set again,
    // which emits nothing.
    remembered_ = icon_;
    SetIcon(!disabledIcon_.isEmpty() ? disabledIcon_ : remembered_);
}

}  // namespace ExControl
