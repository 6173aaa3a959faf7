// The one-button message popup; closes with no value.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ravlin.Translate

PopupFrame {
    id: popup
    objectName: "CheckMessagePopupView"
    // Appended to every message given by the caller.
    readonly property string suffix: "\n"
    // Set by the caller that gives a message; otherwise the popup's own text shows.
    property var message: undefined
    stackSpacing: 20
    minimumContentWidth: 200

    Label {
        id: messageLabel
        objectName: "MessageLabel"
        text: TranslateExtension.ProvideValue("CreateLayerList")
        Layout.alignment: Qt.AlignVCenter
        Layout.maximumWidth: 400
        wrapMode: Text.Wrap
    }
    GridLayout {
        columns: 2
        columnSpacing: 0
        Layout.fillWidth: true
        Item { Layout.fillWidth: true; Layout.preferredWidth: 100 }
        DialogButton {
            objectName: "btnOK"
            text: TranslateExtension.ProvideValue("OK")
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.finish(undefined)
        }
    }
    Component.onCompleted: if (message !== undefined) messageLabel.text = message + suffix
}
