// Sets the paint and line colours of one colour pair; Apply closes with true
// (the opener takes the popup's working pair), Cancel with false.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import Ravlin.ExControl as Ex

PopupFrame {
    id: popup
    objectName: "ColorEditPopupView"
    required property var model
    stackSpacing: 0

    component ColourRow: RowLayout {
        id: colourRow
        property string caption
        property var cellColor
        property string colourName
        property bool changeEnabled
        property alias button: changeButton
        property string prefix
        signal changeClicked()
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
            elide: Text.ElideRight
            Layout.preferredWidth: 180
            Layout.maximumWidth: 180
            Layout.alignment: Qt.AlignVCenter
        }
        DialogButton {
            id: changeButton
            objectName: "btn" + colourRow.prefix + "ColorEdit"
            text: TranslateExtension.ProvideValue("Color_Change")
            enabled: colourRow.changeEnabled
            implicitWidth: 60
            Layout.alignment: Qt.AlignVCenter
            onClicked: colourRow.changeClicked()
        }
    }

    ColumnLayout {
        spacing: 6
        ColourRow {
            prefix: "Paint"
            caption: TranslateExtension.ProvideValue("Color_Paint")
            cellColor: popup.model.PaintColor
            colourName: popup.model.PaintColorName
            changeEnabled: popup.model.PaintChangeEnabled
            button.Layout.preferredWidth: 60
            button.Layout.maximumWidth: 60
            onChangeClicked: popup.model.btnPaintColorEdit_Clicked()
        }
        ColourRow {
            prefix: "Line"
            caption: TranslateExtension.ProvideValue("Color_Line")
            cellColor: popup.model.LineColor
            colourName: popup.model.LineColorName
            changeEnabled: popup.model.LineChangeEnabled
            button.Layout.minimumWidth: 60
            onChangeClicked: popup.model.btnLineColorEdit_Clicked()
        }
    }
    GridLayout {
        columns: 2
        columnSpacing: 80
        Layout.fillWidth: true
        // The frame's padding is the space below the buttons; a margin there too left an empty band.
        Layout.topMargin: 20
        DialogButton {
            objectName: "btnCancel"
            text: TranslateExtension.ProvideValue("Cancel")
            enabled: popup.model.CancelEnabled
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.finish(false)
        }
        DialogButton {
            objectName: "btnApplicable"
            text: popup.model.ApplyCaption
            enabled: popup.model.ApplyEnabled
            Layout.alignment: Qt.AlignHCenter
            onClicked: popup.finish(true)
        }
    }
}
