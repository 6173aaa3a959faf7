// Asks whether one colour pair is to be deleted; Yes closes with true, No with false.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import Ravlin.ExControl as Ex

PopupFrame {
    id: popup
    objectName: "ColorDeletePopupView"
    // Read once when the popup is made.
    property var paintColor
    property string paintName
    property var lineColor
    property string lineName
    stackSpacing: 20

    component ColourRow: RowLayout {
        id: colourRow
        property string caption
        property var cellColor
        property string colourName
        property string prefix
        spacing: 5
        Label {
            text: colourRow.caption
            Layout.preferredWidth: 30
            Layout.alignment: Qt.AlignVCenter
        }
        Ex.SlashCellView {
            objectName: colourRow.prefix + "Swatch"
            cellColor: colourRow.cellColor
            Layout.preferredWidth: 25
            Layout.preferredHeight: 20
            Layout.alignment: Qt.AlignVCenter
        }
        Label {
            objectName: colourRow.prefix + "NameLabel"
            text: colourRow.colourName
            wrapMode: Text.Wrap
            Layout.preferredWidth: 180
            Layout.maximumWidth: 180
            Layout.alignment: Qt.AlignVCenter
        }
    }

    ColumnLayout {
        spacing: 6
        ColourRow {
            prefix: "Paint"
            caption: TranslateExtension.ProvideValue("Color_Paint")
            cellColor: popup.paintColor
            colourName: popup.paintName
        }
        ColourRow {
            prefix: "Line"
            caption: TranslateExtension.ProvideValue("Color_Line")
            cellColor: popup.lineColor
            colourName: popup.lineName
        }
        Label {
            objectName: "QuestionLabel"
            text: TranslateExtension.ProvideValue("Color_DeleteColor")
            wrapMode: Text.Wrap
            Layout.maximumWidth: 320
        }
    }
    GridLayout {
        columns: 2
        columnSpacing: 80
        Layout.fillWidth: true
        DialogButton {
            objectName: "btnNo"
            text: TranslateExtension.ProvideValue("No")
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.finish(false)
        }
        DialogButton {
            objectName: "btnYes"
            text: TranslateExtension.ProvideValue("Yes")
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.finish(true)
        }
    }
}
