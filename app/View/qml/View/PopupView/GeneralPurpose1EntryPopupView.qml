// Asks for one name; refusals stay in the popup, OK closes it with the name and
// Cancel with the empty text. The field has the keyboard from the start; Return
// is OK and Escape is Cancel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate

PopupFrame {
    id: popup
    objectName: "GeneralPurpose1EntryPopupView"
    required property var model
    stackSpacing: 0

    function ok() { if (popup.model.btnOK_Clicked()) popup.finish(popup.model.Accepted) }
    function cancel() { popup.finish("") }
    onOpened: entry.forceActiveFocus()

    Label {
        objectName: "PromptLabel"
        text: popup.model.Prompt
        Layout.maximumWidth: 400
        wrapMode: Text.Wrap
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredWidth: 260
        implicitHeight: entry.implicitHeight + 2
        color: "transparent"
        border.color: "gray"
        border.width: 1
        TextField {
            id: entry
            objectName: "NameEntry"
            x: 1; y: 1
            width: parent.width - 2
            text: popup.model.Text
            onTextEdited: popup.model.Text = text
            onAccepted: popup.ok()
            Keys.onEscapePressed: popup.cancel()
        }
    }
    Label {
        objectName: "ErrorLabel"
        text: popup.model.ErrorText
        textColor: PaletteResources.alertColour
        Layout.maximumWidth: 400
        wrapMode: Text.Wrap
    }
    GridLayout {
        columns: 2
        columnSpacing: 30
        Layout.fillWidth: true
        Layout.topMargin: 20
        Layout.bottomMargin: 20
        DialogButton {
            objectName: "btnCancel"
            text: TranslateExtension.ProvideValue("Cancel")
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.cancel()
        }
        DialogButton {
            objectName: "btnOK"
            text: TranslateExtension.ProvideValue("OK")
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.ok()
        }
    }
}
