// The save picker: a folder and a typed file name over the window; finishes
// once with the new file's URL, or with nothing on Cancel. Our own popup, as
// Qt's non-native file dialog cannot take a new file name.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate

Popup {
    id: dialog
    objectName: "SaveFilePicker"
    signal finished(var result)
    property var parentWindow: null
    property var nameFilters: []
    property url currentFolder
    property url selectedFile
    property bool done: false

    parent: parentWindow ? parentWindow.contentItem : null
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    padding: 20
    focus: true
    background: Rectangle {
        color: PaletteResources.lightBase
        border.width: 5
        border.color: PaletteResources.pick(PaletteResources.greyLight, PaletteResources.greyDeepest)
    }

    function finishOnce(result) {
        if (done) return
        done = true
        close()
        finished(result)
    }
    function folderText() {
        return decodeURIComponent(currentFolder.toString().replace(/^file:\/\//, ""))
    }
    function accept() {
        const name = nameField.text.trim()
        if (name === "") return
        finishOnce(currentFolder.toString().replace(/\/$/, "") + "/" + encodeURIComponent(name))
    }
    function reject() { finishOnce(undefined) }

    onSelectedFileChanged: {
        const url = selectedFile.toString()
        const slash = url.lastIndexOf("/")
        if (slash < 0) return
        currentFolder = url.substring(0, slash)
        nameField.text = decodeURIComponent(url.substring(slash + 1))
    }
    onOpened: {
        nameField.forceActiveFocus()
        nameField.selectAll()
    }

    contentItem: ColumnLayout {
        spacing: 10
        Keys.onEscapePressed: dialog.reject()
        Button {
            objectName: "btnFolder"
            text: dialog.folderText() + " \u2026"
            Layout.preferredWidth: 360
            onClicked: folderDialog.open()
        }
        RowLayout {
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredWidth: 280
                implicitHeight: nameField.implicitHeight + 2
                color: "transparent"
                border.color: "gray"
                border.width: 1
                TextField {
                    id: nameField
                    objectName: "fileNameField"
                    x: 1; y: 1
                    width: parent.width - 2
                    onAccepted: dialog.accept()
                    Keys.onEscapePressed: dialog.reject()
                }
            }
            Label { text: dialog.nameFilters.join(" ") }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 30
            Button {
                objectName: "btnCancel"
                text: TranslateExtension.ProvideValue("Cancel")
                onClicked: dialog.reject()
            }
            Button {
                objectName: "btnOK"
                text: TranslateExtension.ProvideValue("OK")
                enabled: nameField.text.trim() !== ""
                onClicked: dialog.accept()
            }
        }
    }

    FolderDialog {
        id: folderDialog
        currentFolder: dialog.currentFolder
        onAccepted: dialog.currentFolder = selectedFolder
    }
}
