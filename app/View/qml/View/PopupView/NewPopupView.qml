// The first question for a new preset: by layer or by colour, and for colour
// CMYK or RGB. OK reads the radio buttons themselves.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate

PopupFrame {
    id: popup
    objectName: "NewPopupView"
    required property var model
    stackSpacing: 2

    ButtonGroup { id: favoriteType }
    ButtonGroup { id: colorMode }

    Label { text: TranslateExtension.ProvideValue("CreateNewPreset") }
    Label { text: TranslateExtension.ProvideValue("PresetConditionApplicationType") }
    RadioCircleTemplate {
        id: rbLayer
        objectName: "rbLayer"
        text: TranslateExtension.ProvideValue("Layer")
        ButtonGroup.group: favoriteType
        checked: true
    }
    RadioCircleTemplate {
        id: rbColor
        objectName: "rbColor"
        text: TranslateExtension.ProvideValue("Color")
        ButtonGroup.group: favoriteType
        checked: popup.model.EnabledColorMode
        onCheckedChanged: popup.model.EnabledColorMode = checked
    }
    Label {
        text: TranslateExtension.ProvideValue("ColorMode")
        Layout.leftMargin: 30
    }
    RadioCircleTemplate {
        id: rbCmyk
        objectName: "rbCmyk"
        text: TranslateExtension.ProvideValue("Color_CMYK")
        ButtonGroup.group: colorMode
        checked: true
        enabled: popup.model.EnabledColorMode
        Layout.leftMargin: 30
    }
    RadioCircleTemplate {
        id: rbRgb
        objectName: "rbRgb"
        text: TranslateExtension.ProvideValue("Color_RGB")
        ButtonGroup.group: colorMode
        enabled: popup.model.EnabledColorMode
        Layout.leftMargin: 30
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
            onClicked: popup.finish({ "ok": false, "presetType": 0, "colorMode": 0 })
        }
        DialogButton {
            objectName: "btnOK"
            text: TranslateExtension.ProvideValue("OK")
            Layout.alignment: Qt.AlignHCenter
            onClicked: {
                var type = 2
                var mode = 0
                if (rbColor.checked) {
                    type = 1
                    mode = rbCmyk.checked ? 0 : 1
                }
                popup.finish({ "ok": true, "presetType": type, "colorMode": mode })
            }
        }
    }
}
