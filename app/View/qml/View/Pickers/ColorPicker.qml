// The colour dialog behind the colour picker; finishes once, however it is
// closed, with the colour selected at that moment.
import QtQuick
import QtQuick.Dialogs

ColorDialog {
    id: dialog
    objectName: "ColorPicker"
    signal finished(var result)
    property bool done: false
    options: ColorDialog.ShowAlphaChannel
    function finishOnce() {
        if (done) return
        done = true
        finished(dialog.selectedColor)
    }
    onAccepted: finishOnce()
    onRejected: finishOnce()
}
