// The open picker: a file of the folder shown, clicked or typed, or a typed
// whole path.
import QtQuick

PickerFrame {
    objectName: "FilePicker"
}
