// What the open and save pickers share: a popup over the window with the
// folder browser, a name field (a name in the folder shown, or a whole path),
// Cancel and OK. Finishes once with the chosen path, or with nothing.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate

Popup {
    id: dialog
    signal finished(var result)
    property var parentWindow: null
    property var files: null
    property var nameFilters: []
    property string folder: files ? files.home() : ""
    property bool done: false
    property alias nameText: nameField.text
    readonly property var extensions: {
        const found = []
        for (const filter of nameFilters) {
            const patterns = filter.match(/\*\.[^ )]+/g) || []
            for (const p of patterns) found.push(p.substring(1))
        }
        return found
    }

    parent: parentWindow ? parentWindow.contentItem : null
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 20, 560) : 440
    padding: 14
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
    // The typed name: a folder opens; anything else is the chosen path.
    function accept() {
        const name = nameField.text.trim()
        if (name === "" || !files) return
        const path = files.join(dialog.folder, name)
        if (browser.open(path)) {
            nameField.text = ""
            return
        }
        finishOnce(path)
    }
    function reject() { finishOnce(undefined) }

    onOpened: {
        nameField.forceActiveFocus()
        nameField.selectAll()
    }

    contentItem: ColumnLayout {
        spacing: 10
        Keys.onEscapePressed: dialog.reject()
        FileBrowser {
            id: browser
            Layout.fillWidth: true
            files: dialog.files
            folder: dialog.folder
            extensions: dialog.extensions
            onFolderOpened: (path) => dialog.folder = path
            onFileClicked: (name) => nameField.text = name
            onFileDoubleClicked: (name) => {
                nameField.text = name
                dialog.accept()
            }
        }
        RowLayout {
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: nameField.implicitHeight + 2
                color: "transparent"
                border.color: PaletteResources.neutralColour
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
            Label { text: dialog.extensions.map(e => "*" + e).join(" ") }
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
}
