// The file dialog behind the open picker; finishes once with the
// chosen file's URL, or with nothing on Cancel.
import QtQuick
import QtQuick.Dialogs

FileDialog {
    id: dialog
    objectName: "FilePicker"
    signal finished(var result)
    property bool done: false
    function finishOnce(result) {
        if (done) return
        done = true
        finished(result)
    }
    onAccepted: finishOnce(dialog.selectedFile.toString())
    onRejected: finishOnce(undefined)
}
