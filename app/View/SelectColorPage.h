// The colour choice window's code: OK hands the selected palette entry back
// to the colour-pair popup (refusing no selection and a spot colour with an
// empty or over-long name); Cancel and closing hand back nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include "View/ColorEditPopupView.h"
#include "View/Services.h"
#include "ViewModel/SelectionColorPageModel.h"

namespace View {

class SelectColorPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(ViewModel::SelectionColorPageModel* ViewModel READ ViewModel CONSTANT)

  public:
    static constexpr int MaxNameLength = 100;

    // `result` (the opener's) receives the accepted entry, which moves to it so
    // that it outlives this window.
    SelectColorPage(Common::ColorMode mode, const Common::ColorItem& current, ColorChoice* result,
                    IPopupService& popups, IWindowService& windows, QObject* parent = nullptr);

    ViewModel::SelectionColorPageModel* ViewModel() const { return model_; }
    Common::ColorItem* SelectedColor() const { return selected_; }
    void SetView(QQuickItem* view) { view_ = view; }

    Q_INVOKABLE void btnOK_Clicked();
    Q_INVOKABLE void btnCancel_Clicked();
    void Close();

  private:
    ViewModel::SelectionColorPageModel* model_;
    Common::ColorMode mode_;
    QPointer<ColorChoice> result_;
    IPopupService& popups_;
    IWindowService& windows_;
    QPointer<QQuickItem> view_;
    QPointer<Common::ColorItem> selected_;
};

class SelectColorPageFactory : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Nothing when `choice` is not a colour choice with its colour.
    Q_INVOKABLE QObject* Create(QQuickItem* view, QObject* choice);
};

}  // namespace View
