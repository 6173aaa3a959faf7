// The folder dialog behind the folder picker; finishes once with the folder's
// URL, or with nothing on Cancel.
import QtQuick
import QtQuick.Dialogs

FolderDialog {
    id: dialog
    objectName: "FolderPicker"
    signal finished(var result)
    property bool done: false
    function finishOnce(result) {
        if (done) return
        done = true
        finished(result)
    }
    onAccepted: finishOnce(dialog.selectedFolder.toString())
    onRejected: finishOnce(undefined)
}
