// Asks for one name; refusals stay in the popup, OK closes it with the name and
// Cancel with the empty text.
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
            onClicked: popup.finish("")
        }
        DialogButton {
            objectName: "btnOK"
            text: TranslateExtension.ProvideValue("OK")
            Layout.alignment: Qt.AlignHCenter
            onClicked: if (popup.model.btnOK_Clicked()) popup.finish(popup.model.Accepted)
        }
    }
}
