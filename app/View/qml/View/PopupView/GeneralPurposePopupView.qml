// The OK/Cancel question; closes with true for OK, false for Cancel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ravlin.Translate

PopupFrame {
    id: popup
    objectName: "GeneralPurposePopupView"
    property bool titleVisible: false
    property string titleText
    property string message
    stackSpacing: 20

    Label {
        objectName: "TitleLabel"
        text: popup.titleText
        visible: popup.titleVisible
        Layout.maximumWidth: 400
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "MessageLabel"
        text: popup.message
        Layout.maximumWidth: 400
        wrapMode: Text.Wrap
    }
    GridLayout {
        columns: 2
        columnSpacing: 30
        Layout.fillWidth: true
        DialogButton {
            objectName: "btnCancel"
            text: TranslateExtension.ProvideValue("Cancel")
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.finish(false)
        }
        DialogButton {
            objectName: "btnOK"
            text: TranslateExtension.ProvideValue("OK")
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.finish(true)
        }
    }
}
