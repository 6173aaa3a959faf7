// The settings of one output condition as a read-only table: row headers on
// the left stay in place while the cut columns scroll sideways. Close ends it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate

Popup {
    id: popup
    objectName: "InfoPopupView"
    signal finished(var result)
    required property var model
    readonly property int rowHeight: 18
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    anchors.centerIn: parent

    component Line: Rectangle { color: PaletteResources.buttonBorderColour }
    component Cell: Label {
        leftPadding: 10
        rightPadding: 10
        height: popup.rowHeight
        verticalAlignment: Text.AlignVCenter
        font.bold: false
    }

    background: Rectangle { color: "white"; border.width: 1; border.color: PaletteResources.fixedColour }
    contentItem: ColumnLayout {
        width: 600
        spacing: 0
        RowLayout {
            objectName: "TableArea"
            Layout.margins: 10
            Layout.leftMargin: 15
            Layout.rightMargin: 20
            Layout.preferredWidth: 600 - 15 - 20
            spacing: 0
            // Row headers: the corner caption, a line, one header per setting, an empty 15-high row.
            Row {
                objectName: "RowHeaderGrid"
                Layout.alignment: Qt.AlignTop
                Column {
                    Cell { objectName: "CornerCell"; width: 200; text: popup.model.CornerCaption }
                    Line { width: 201; height: 1 }
                    Repeater {
                        model: popup.model.RowHeaders
                        Cell { required property string modelData; width: 200; text: modelData; elide: Text.ElideRight }
                    }
                    Item { width: 1; height: 15 }
                }
                Line { width: 1; height: popup.rowHeight * (popup.model.RowHeaders.length + 1) + 1 }
            }
            Flickable {
                objectName: "DataScroll"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredHeight: dataGrid.height + 15
                contentWidth: dataGrid.width
                contentHeight: dataGrid.height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
                Row {
                    id: dataGrid
                    objectName: "DataGrid"
                    Repeater {
                        model: popup.model.Columns
                        Row {
                            required property var modelData
                            Column {
                                Cell {
                                    objectName: "ColumnNumber"
                                    width: 120
                                    horizontalAlignment: Text.AlignHCenter
                                    text: modelData.number
                                }
                                Line { width: 121; height: 1 }
                                Repeater {
                                    model: modelData.cells
                                    Cell {
                                        required property string modelData
                                        width: 120
                                        horizontalAlignment: Text.AlignHCenter
                                        elide: Text.ElideRight
                                        text: modelData
                                    }
                                }
                            }
                            Line { width: 1; height: popup.rowHeight * (popup.model.RowHeaders.length + 1) + 1 }
                        }
                    }
                }
            }
        }
        DialogButton {
            objectName: "btnClose"
            text: TranslateExtension.ProvideValue("Close")
            Layout.margins: 5
            Layout.bottomMargin: 10
            Layout.alignment: Qt.AlignHCenter
            onClicked: { popup.close(); popup.finished(undefined) }
        }
    }
}
