// The save picker: the folder to save in and the new file's name, offered as
// `selectedFile`; a typed whole path is saved where it points.
import QtQuick

PickerFrame {
    id: dialog
    objectName: "SaveFilePicker"
    property url selectedFile

    onSelectedFileChanged: {
        const path = decodeURIComponent(selectedFile.toString().replace(/^file:\/\//, ""))
        const slash = path.lastIndexOf("/")
        if (slash < 0) return
        folder = slash === 0 ? "/" : path.substring(0, slash)
        nameText = path.substring(slash + 1)
    }
}
